#pragma once
// The locale helper: the player's country and preferred languages. Sources, first found wins:
// a test override (PlatformTestApi.h; its answers come back unchecked), the settings
// VANTORELLE_COUNTRY (two letters) and VANTORELLE_LANGUAGES (codes separated by commas), then the
// system's preferred locales (SDL_GetPreferredLocales, which reads the LANG and LANGUAGE
// environment). Results are allocated with SDL_malloc; the caller releases them with SDL_free. Any
// thread.

// The country as an upper-case ISO 3166 two-letter code, or null when unknown.
char* LOC_GetCountryCode();
// The preferred language codes, most preferred first, lower case and without region ("fr", "ja"),
// each once; a null-terminated array whose texts and the array itself are released with SDL_free.
// Null when none is known.
char** LOC_GetLanguageList();
