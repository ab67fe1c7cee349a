#pragma once
// Where and in which language the player lives: the country from the platform's locale helper
// becomes a locale text (an upper-case country name such as UNITED_STATES, or UNKNOWN), the locale
// text an age-ratings board (4 ESRB, 6 CERO, 5 PEGI, 1, 7, 8 others), and the player's language
// preferences pick the game's default language. The locale and the board are asked of the
// platform once per run and cached. Main thread only.

#include <string>

// The locale text of the player's country, asked afresh; "UNKNOWN" when there is no country, it
// is not two letters, or not in the table.
std::string DetermineOurLocale();
// The cached locale text (determined on the first call).
const char* GetOurLocale();
// The ratings board, cached after the first call.
int GetSuggestedRatingsBoard();
// The ratings board of the cached locale text, looked up on every call.
int DetermineOurRatingsBoard();
// The board of one locale text (boards 2 and 3 are reported as 5); 8, with a line on standard
// error, for a text not in the table.
int RatingsBoardForLocale(const std::string& locale);
// The first of the player's preferred languages that is among the `count` codes of `supported`,
// as the pointer from `supported`; null when none is (or no preference is known). The player's
// order decides, and a regional variant ("en-GB") does not match its language ("en").
const char* PickBestLanguage(const char** supported, int count);
