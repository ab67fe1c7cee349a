#pragma once
// Where the locale helper's answers come from (see LocaleHelper.h), as plain values. Internal to
// the platform library.

#include <optional>
#include <string>
#include <vector>

class LocaleSource final {
public:
    // The country code, upper case; empty when unknown.
    static std::string CountryCode();
    // The language codes, lower case, most preferred first, no repeats.
    static std::vector<std::string> Languages();

    // Test override; a set override replaces every other source.
    static void SetOverride(const std::string& country, const std::vector<std::string>& languages);
    static void ClearOverride();

    // "fr_FR.UTF-8"-style and "en-GB" forms are cut to their language; anything that is not two
    // or three letters gives "".
    static std::string LanguageOf(const std::string& code);
    // A VANTORELLE_COUNTRY value: two letters, upper-cased; "" for anything else.
    static std::string CountryFromSetting(const std::string& setting);
    // A VANTORELLE_LANGUAGES value: comma-separated codes, each cut by LanguageOf; unusable ones
    // and repeats are left out.
    static std::vector<std::string> LanguagesFromSetting(const std::string& setting);
};
