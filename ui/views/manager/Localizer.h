#pragma once
// The localisation table: every visible text by key, for one locale. Keys are matched without
// regard to ASCII case, by their 32-bit DJB2Hash and then by their text, so two keys whose hashes
// collide keep both texts. It is also the UI runtime's localisation interface: labels and scenes
// translate their text keys through it. The locale is process-wide: the override (the player's
// language option) when set, else the default ("en" until SetDefaultLocale picks the system's).
// One instance (GameState::pLocalizer, also Localizer::Instance()) lives from start-up, before
// the UI loads any scene, to shutdown. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/runtime/ILocalization.h"

class Localizer final : public Dodov::ILocalization {
public:
    Localizer();
    ~Localizer() override;
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    // The live instance, or null.
    static Localizer* Instance();
    // The live instance's text for `key` (GetString); the key itself without an instance.
    static std::string TextOf(const std::string& key);
    // The live instance's FormatString of `key`; the key itself without an instance.
    static std::string FormatOf(const std::string& key, const std::vector<std::string>& args);

    // The effective locale: the override when set, else the default.
    static std::string GetLocale();
    // The best of "en", "de", "es", "it", "fr", "ja" ("jp"), "pt" among the system's languages;
    // "en" when none.
    static void SetDefaultLocale();
    // Both switch the UI's Japanese fonts by the effective locale; neither reloads the table.
    static void SetLocale(const std::string& locale);
    static void SetOverrideLocaleOption(const std::string& locale);

    // Replaces the table with "localization/<locale>_loc.json" of the data packages; an absent
    // or unreadable file leaves it empty, a member that is not a text is skipped (both logged).
    void LoadLocalization();
    // A key registered again (letter case aside) logs and takes the new text.
    void RegisterString(const std::string& key, const std::string& text);
    void Clear() { mTable.clear(); }

    // "" for an empty key; the key itself when the table does not hold it.
    std::string GetString(const std::string& key) const;
    // The key's "_LINUX" variant when the table holds it, else GetString.
    std::string GetPlatSpecificString(const std::string& key) const;
    // The key's text with "{n}" replaced by argument n (from 1), "[n]" by the text of argument n
    // as a key, "{key}" by that key's text, "{{" and "[[" by one brace or bracket. The platform
    // form reads variants and keeps "{key}" and out-of-range "{n}" as written.
    std::string FormatString(const std::string& key, const std::vector<std::string>& args) const;
    std::string FormatPlatSpecificString(const std::string& key,
                                         const std::vector<std::string>& args) const;

    Dodov::UTF8String GetUTF8String(Dodov::UTF8String key) override;
    Dodov::UTF8String GetFormattedUTF8String(const char* key, int argc, char** argv) override;

private:
    struct Entry {
        // The key upper-cased, to tell colliding keys apart.
        std::string key;
        std::string text;
    };

    // The text stored under the key with `suffix` appended, or null.
    const std::string* Find(const std::string& key, const char* suffix) const;
    std::string Format(const std::string& templateText, const std::vector<std::string>& args,
                       bool platform) const;

    std::map<uint32_t, std::vector<Entry>> mTable;

    static std::string mLocale;
    static std::string mOverrideLocaleOption;
};
