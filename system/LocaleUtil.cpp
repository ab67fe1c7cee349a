/*
 * Maps the platform's country code to a locale text, and that text to a board number, through two
 * linear table searches, and matches the player's languages against the game's. The locale text is
 * the key that joins the two tables, so both must spell it alike. Both caches fill on first use
 * and have no lock.
 */
#include "system/LocaleUtil.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "platform/LocaleHelper.h"

namespace {

struct IsoLocale {
    const char* code;
    const char* locale;
};

const IsoLocale iso_locales[] = {
    {"AU", "AUSTRALIA"},
    {"AT", "AUSTRIA"},
    {"BE", "BELGIUM"},
    {"BR", "BRAZIL"},
    {"CA", "CANADA"},
    {"CL", "CHILE"},
    {"CN", "CHINA"},
    {"CO", "COLOMBIA"},
    {"CZ", "CZECH_REPUBLIC"},
    {"DK", "DENMARK"},
    {"FI", "FINLAND"},
    {"FR", "FRANCE"},
    {"DE", "GERMANY"},
    {"GR", "GREECE"},
    {"HK", "HONG_KONG"},
    {"HU", "HUNGARY"},
    {"IN", "INDIA"},
    {"IE", "IRELAND"},
    {"IT", "ITALY"},
    {"JP", "JAPAN"},
    {"KR", "KOREA"},
    {"MX", "MEXICO"},
    {"NL", "NETHERLANDS"},
    {"NZ", "NEW_ZEALAND"},
    {"NO", "NORWAY"},
    {"PL", "POLAND"},
    {"PT", "PORTUGAL"},
    {"SG", "SINGAPORE"},
    {"SK", "SLOVAK_REPUBLIC"},
    {"ZA", "SOUTH_AFRICA"},
    {"ES", "SPAIN"},
    {"SE", "SWEDEN"},
    {"CH", "SWITZERLAND"},
    {"TW", "TAIWAN"},
    {"GB", "GREAT_BRITAIN"},
    {"US", "UNITED_STATES"},
    {"RU", "RUSSIAN_FEDERATION"},
};

struct LocaleBoard {
    const char* locale;
    int board;
};

// Needs a row for every text in iso_locales. UNKNOWN has its own row, so a failed country lookup
// gives 8 without the error line.
const LocaleBoard locales[] = {
    {"UNKNOWN", 8},       {"AUSTRALIA", 1},
    {"AUSTRIA", 5},       {"BELGIUM", 5},
    {"BRAZIL", 8},        {"CANADA", 4},
    {"CHILE", 8},         {"CHINA", 8},
    {"COLOMBIA", 8},      {"CZECH_REPUBLIC", 5},
    {"DENMARK", 5},       {"FINLAND", 5},
    {"FRANCE", 5},        {"GERMANY", 2},
    {"GREECE", 5},        {"HONG_KONG", 8},
    {"HUNGARY", 5},       {"INDIA", 8},
    {"IRELAND", 3},       {"ITALY", 5},
    {"JAPAN", 6},         {"KOREA", 7},
    {"MEXICO", 8},        {"NETHERLANDS", 5},
    {"NEW_ZEALAND", 1},   {"NORWAY", 5},
    {"POLAND", 5},        {"PORTUGAL", 5},
    {"SINGAPORE", 8},     {"SLOVAK_REPUBLIC", 5},
    {"SOUTH_AFRICA", 8},  {"SPAIN", 5},
    {"SWEDEN", 5},        {"SWITZERLAND", 5},
    {"TAIWAN", 8},        {"GREAT_BRITAIN", 3},
    {"UNITED_STATES", 4}, {"RUSSIAN_FEDERATION", 8},
};

std::string our_locale;
// 0 means not looked up yet, which works because no row holds board 0.
int our_ratings_board = 0;

// Empty marks the cache as unfilled. DetermineOurLocale returns UNKNOWN rather than an empty text,
// so a failed lookup is cached too.
const std::string& CachedLocale() {
    if (our_locale.empty()) {
        our_locale = DetermineOurLocale();
    }
    return our_locale;
}

void FreeLanguageList(char** list) {
    for (char** entry = list; *entry != nullptr; ++entry) {
        SDL_free(*entry);
    }
    SDL_free(list);
}

}  // namespace

std::string DetermineOurLocale() {
    std::string result = "UNKNOWN";
    char* code = LOC_GetCountryCode();
    if (code != nullptr) {
        // The length test comes first because comparing two characters alone would let "USA" match
        // "US". Case counts: "us" stays UNKNOWN.
        if (std::strlen(code) == 2) {
            for (const IsoLocale& row : iso_locales) {
                if (std::strncmp(row.code, code, 2) == 0) {
                    result = row.locale;
                    break;
                }
            }
        }
        SDL_free(code);
    }
    return result;
}

// The pointer goes into our_locale, which is not changed again once filled.
const char* GetOurLocale() {
    return CachedLocale().c_str();
}

// IRELAND finds 3 and returns 5; JAPAN finds 6 and returns 6.
int RatingsBoardForLocale(const std::string& locale) {
    for (const LocaleBoard& row : locales) {
        if (locale == row.locale) {
            // Boards 2 and 3 stand in the table but the start-up screen knows no notice for them.
            return row.board == 2 || row.board == 3 ? 5 : row.board;
        }
    }
    std::fputs("Couldn't determine our locale!\n", stderr);
    return 8;
}

int GetSuggestedRatingsBoard() {
    if (our_ratings_board == 0) {
        our_ratings_board = RatingsBoardForLocale(CachedLocale());
    }
    return our_ratings_board;
}

int DetermineOurRatingsBoard() {
    return RatingsBoardForLocale(CachedLocale());
}

// With preferences fr, en and supported en, fr, the outer loop tries fr first and returns
// supported[1]. The scan needs the list's closing null entry.
const char* PickBestLanguage(const char** supported, int count) {
    char** list = LOC_GetLanguageList();
    if (list == nullptr) {
        return nullptr;
    }
    const char* best = nullptr;
    for (char** entry = list; best == nullptr && *entry != nullptr; ++entry) {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(*entry, supported[i]) == 0) {
                // Keeps the caller's pointer, since the platform's own string is freed before the
                // return.
                best = supported[i];
                break;
            }
        }
    }
    FreeLanguageList(list);
    return best;
}
