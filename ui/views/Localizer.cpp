#include "ui/views/Localizer.h"

#include <cstring>

#include <SDL.h>

std::string Localizer::sDefaultLocale;
std::string Localizer::sOverrideLocale;

std::string Localizer::GetLocale() {
    return sOverrideLocale.empty() ? sDefaultLocale : sOverrideLocale;
}

void Localizer::SetDefaultLocale() {
    static const char* const kSupported[] = {"en", "de", "es", "it", "fr", "ja", "pt"};
    sDefaultLocale = "en";
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return;
    }
    bool found = false;
    for (const SDL_Locale* locale = locales; !found && locale->language != nullptr; ++locale) {
        for (const char* supported : kSupported) {
            if (std::strcmp(locale->language, supported) == 0) {
                // The game's own code for Japanese.
                sDefaultLocale = std::strcmp(supported, "ja") == 0 ? "jp" : supported;
                found = true;
                break;
            }
        }
    }
    SDL_free(locales);
}

void Localizer::LoadLocalization() {}
