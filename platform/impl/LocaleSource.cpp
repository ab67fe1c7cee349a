#include "platform/impl/LocaleSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include <SDL.h>

namespace {

struct Override {
    bool set = false;
    std::string country;
    std::vector<std::string> languages;
};

std::mutex& OverrideLock() {
    static std::mutex lock;
    return lock;
}

Override& TheOverride() {
    static Override value;
    return value;
}

bool IsLetters(const std::string& text, size_t minimum, size_t maximum) {
    return text.size() >= minimum && text.size() <= maximum &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

struct SystemLocale {
    std::string language;
    std::string country;
};

std::vector<SystemLocale> SystemLocales() {
    std::vector<SystemLocale> result;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    for (const SDL_Locale* locale = locales; locale && locale->language; ++locale) {
        result.push_back({locale->language, locale->country ? locale->country : ""});
    }
    SDL_free(locales);
    return result;
}

void AddOnce(std::vector<std::string>* list, const std::string& code) {
    if (!code.empty() && std::find(list->begin(), list->end(), code) == list->end()) {
        list->push_back(code);
    }
}

}  // namespace

std::string LocaleSource::LanguageOf(const std::string& code) {
    const std::string language = code.substr(0, code.find_first_of("_-.@"));
    return IsLetters(language, 2, 3) ? Lower(language) : std::string();
}

std::string LocaleSource::CountryFromSetting(const std::string& setting) {
    return IsLetters(setting, 2, 2) ? Upper(setting) : std::string();
}

std::vector<std::string> LocaleSource::LanguagesFromSetting(const std::string& setting) {
    std::vector<std::string> languages;
    size_t start = 0;
    while (start <= setting.size()) {
        const size_t comma = std::min(setting.find(',', start), setting.size());
        AddOnce(&languages, LanguageOf(setting.substr(start, comma - start)));
        start = comma + 1;
    }
    return languages;
}

std::string LocaleSource::CountryCode() {
    {
        std::lock_guard<std::mutex> lock(OverrideLock());
        if (TheOverride().set) {
            return TheOverride().country;
        }
    }
    const char* setting = std::getenv("VANTORELLE_COUNTRY");
    if (setting != nullptr && *setting != '\0') {
        return CountryFromSetting(setting);
    }
    for (const SystemLocale& locale : SystemLocales()) {
        if (IsLetters(locale.country, 2, 2)) {
            return Upper(locale.country);
        }
    }
    return {};
}

std::vector<std::string> LocaleSource::Languages() {
    std::vector<std::string> languages;
    {
        std::lock_guard<std::mutex> lock(OverrideLock());
        if (TheOverride().set) {
            return TheOverride().languages;
        }
    }
    const char* setting = std::getenv("VANTORELLE_LANGUAGES");
    if (setting != nullptr && *setting != '\0') {
        return LanguagesFromSetting(setting);
    }
    for (const SystemLocale& locale : SystemLocales()) {
        AddOnce(&languages, LanguageOf(locale.language));
    }
    return languages;
}

void LocaleSource::SetOverride(const std::string& country,
                               const std::vector<std::string>& languages) {
    std::lock_guard<std::mutex> lock(OverrideLock());
    TheOverride() = {true, country, languages};
}

void LocaleSource::ClearOverride() {
    std::lock_guard<std::mutex> lock(OverrideLock());
    TheOverride() = {};
}
