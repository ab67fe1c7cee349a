#pragma once
// The localisation table: key to UTF-8 text of the active locale. One instance,
// GameState::pLocalizer; the locale itself is process-wide.

#include <string>

// TODO: minimal localizer: picks the locale; the UI framework adds the text tables.
class Localizer final {
public:
    // The override locale when set, else the default one; "" until SetDefaultLocale ran.
    static std::string GetLocale();
    // The best supported language of the system (en, de, es, it, fr, jp, pt); English otherwise.
    static void SetDefaultLocale();
    // Loads the text tables of the locale.
    void LoadLocalization();

private:
    static std::string sDefaultLocale;
    static std::string sOverrideLocale;
};
