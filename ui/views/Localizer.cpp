/*
 * Keeps the process-wide locale as two strings, where a non-empty override wins over the default,
 * and picks the default from the system's languages.
 */
#include "ui/views/Localizer.h"

#include <cstring>

#include "system/LocaleUtil.h"

std::string Localizer::sDefaultLocale;
std::string Localizer::sOverrideLocale;

std::string Localizer::GetLocale() {
    return sOverrideLocale.empty() ? sDefaultLocale : sOverrideLocale;
}

void Localizer::SetDefaultLocale() {
    static const char* kSupported[] = {"en", "de", "es", "it", "fr", "ja", "pt"};
    const char* best = PickBestLanguage(kSupported, 7);
    // With no match the locale is "en", so it isn't left empty.
    if (best == nullptr) {
        sDefaultLocale = "en";
    } else {
        // The game's own code for Japanese.
        sDefaultLocale = std::strcmp(best, "ja") == 0 ? "jp" : best;
    }
}

void Localizer::LoadLocalization() {}
