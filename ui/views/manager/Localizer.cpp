/*
 * Turns text keys into visible text for one locale and fills the placeholders in it.
 * LoadLocalization reads the locale's JSON file and hands its texts to RegisterString, which files
 * them by hash and upper-cased key. The getters look them up through Find and fall back to the
 * key, so a missing text shows up as its own key on screen. The locale settings are static and
 * outlive the table, so after a change LoadLocalization has to run again before the texts match.
 * The static helpers work through the instance constructed last.
 */
#include "ui/views/manager/Localizer.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <memory>

#include <boost/shared_ptr.hpp>
#include <nlohmann/json.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "system/DJB2Hash.h"
#include "system/LocaleUtil.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"

std::string Localizer::mLocale = "en";
std::string Localizer::mOverrideLocaleOption;

namespace {

Localizer* gInstance = nullptr;

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // toupper is defined for unsigned char values only; without the inner cast a UTF-8 byte
        // above 127 could reach it as a negative number.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Locale codes name a file: only letters may go into its path.
bool IsLocaleCode(const std::string& locale) {
    // An empty locale has to be caught here: the loop below would accept it, and the path would
    // become "localization/_loc.json".
    if (locale.empty() || locale.size() > 8) {
        return false;
    }
    for (const char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The decimal number starting at `at`; false when there is none or it has more than 9 digits
// (no argument list is that long, so it counts as out of range).
bool ReadNumber(const std::string& text, size_t at, size_t* number) {
    size_t value = 0;
    size_t digits = 0;
    while (at + digits < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at + digits]))) {
        // The cap makes 999999999 the greatest result, so the value cannot overflow even a 32-bit
        // size_t. A tenth digit returns before `number` is written, and the caller's own value
        // stays.
        if (digits == 9) {
            return false;
        }
        value = value * 10 + static_cast<size_t>(text[at + digits] - '0');
        ++digits;
    }
    *number = value;
    return digits > 0;
}

// Asks for the effective locale, not the one just set: while the override is "de", SetLocale("jp")
// leaves the Japanese fonts off.
void ApplyJapaneseFonts() {
    Dodov::Scene::SetIsJPLocale(Localizer::GetLocale() == "jp");
}

}  // namespace

Localizer::Localizer() {
    ZOutputFunc("Localizer created at 0x%0X\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    gInstance = this;
}

Localizer::~Localizer() {
    ZOutputFunc("Localizer destroyed at 0x%0X\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    // A newer instance may have taken the pointer over; destroying the older one must not clear
    // it.
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

std::string Localizer::TextOf(const std::string& key) {
    const Localizer* loc = Instance();
    return loc != nullptr ? loc->GetString(key) : key;
}

std::string Localizer::FormatOf(const std::string& key, const std::vector<std::string>& args) {
    const Localizer* loc = Instance();
    return loc != nullptr ? loc->FormatString(key, args) : key;
}

Localizer* Localizer::Instance() {
    return gInstance;
}

std::string Localizer::GetLocale() {
    // An empty override counts as none, so setting it to "" brings the default locale back.
    return mOverrideLocaleOption.empty() ? mLocale : mOverrideLocaleOption;
}

void Localizer::SetDefaultLocale() {
    static const char* kPreferences[] = {"en", "de", "es", "it", "fr", "ja", "pt"};
    const char* best = PickBestLanguage(kPreferences, 7);
    if (best == nullptr) {
        SetLocale("en");
    } else {
        // The game's own code for Japanese.
        SetLocale(std::string(best) == "ja" ? "jp" : best);
    }
}

void Localizer::SetLocale(const std::string& locale) {
    mLocale = locale;
    ApplyJapaneseFonts();
}

void Localizer::SetOverrideLocaleOption(const std::string& locale) {
    mOverrideLocaleOption = locale;
    ApplyJapaneseFonts();
}

void Localizer::LoadLocalization() {
    const std::string locale = GetLocale();
    gLogManager.Log("\nLoading L10N: %s!", locale.c_str());
    // Emptied before loading, so that a key the new locale lacks shows as the key and not as the
    // previous locale's text.
    mTable.clear();
    const std::string path = "localization/" + locale + "_loc.json";
    boost::shared_ptr<mv::input_file> file;
    if (IsLocaleCode(locale)) {
        file = ShellDataHooks::Get().BindFile(path);
    } else {
        theRefusalLog.Note("a locale that is no locale code", "\"%s\"", locale.c_str());
    }
    if (file) {
        std::string text;
        try {
            const uint64_t size = file->size();
            boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
            text.resize(static_cast<size_t>(size));
            size_t got = 0;
            // One read may return fewer bytes than asked for, so each continues at `got`; a read
            // of 0 bytes ends the loop early. The resize afterwards cuts off the tail that no read
            // has filled.
            while (reader && got < text.size()) {
                const size_t n = reader->read(&text[got], text.size() - got);
                if (n == 0) {
                    break;
                }
                got += n;
            }
            text.resize(got);
        } catch (const std::exception& e) {
            theRefusalLog.Note("a text table that cannot be read", "%s: %s", path.c_str(),
                               e.what());
            // Drops whatever was read before the exception. The empty text then fails the object
            // test below, so a read error leaves two notes in the log.
            text.clear();
        }
        // The last argument turns parse exceptions off: malformed JSON yields a discarded value,
        // which the object test below rejects.
        const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
        if (!table.is_object()) {
            theRefusalLog.Note("a text table that is no JSON object", "%s", path.c_str());
        } else {
            for (auto it = table.begin(); it != table.end(); ++it) {
                // Tested first because get<std::string>() throws on a value of another type, which
                // would abandon the rest of the table.
                if (!it.value().is_string()) {
                    theRefusalLog.Note("a text table entry that is not a text", "%s: \"%s\"",
                                       path.c_str(), it.key().c_str());
                    continue;
                }
                RegisterString(it.key(), it.value().get<std::string>());
            }
        }
    }
    gLogManager.Log("L10N Load Complete!");
}

void Localizer::RegisterString(const std::string& key, const std::string& text) {
    // The hash is taken of the key as spelled while entries are compared upper-cased, so "Ok" and
    // "OK" meet only if DJB2Hash gives both the same value.
    std::vector<Entry>& bucket = mTable[DJB2Hash(key.c_str())];
    const std::string upper = Upper(key);
    for (Entry& entry : bucket) {
        if (entry.key == upper) {
            ZOutputFunc("Localization: key %s registered multiple times\n", key.c_str());
            entry.text = text;
            return;
        }
    }
    bucket.push_back(Entry{upper, text});
}

// The result points into the table. Registering another key in the same bucket can move the
// entries and Clear removes them, so callers copy the text at once.
const std::string* Localizer::Find(const std::string& key, const char* suffix) const {
    // The hash continues over the suffix, as the hash of the whole key would.
    const uint32_t hash = DJB2Hash(suffix, DJB2Hash(key.c_str()));
    const auto it = mTable.find(hash);
    if (it == mTable.end()) {
        return nullptr;
    }
    const std::string upper = Upper(key + suffix);
    for (const Entry& entry : it->second) {
        if (entry.key == upper) {
            return &entry.text;
        }
    }
    return nullptr;
}

std::string Localizer::GetString(const std::string& key) const {
    if (key.empty()) {
        return std::string();
    }
    const std::string* text = Find(key, "");
    return text != nullptr ? *text : key;
}

std::string Localizer::GetPlatSpecificString(const std::string& key) const {
    if (key.empty()) {
        return std::string();
    }
    // For "QUIT" this tries "QUIT_LINUX", then "QUIT"; when neither is held the result is "QUIT",
    // without the suffix.
    const std::string* text = Find(key, "_LINUX");
    return text != nullptr ? *text : GetString(key);
}

std::string Localizer::FormatString(const std::string& key,
                                    const std::vector<std::string>& args) const {
    return Format(GetString(key), args, false);
}

std::string Localizer::FormatPlatSpecificString(const std::string& key,
                                                const std::vector<std::string>& args) const {
    return Format(GetPlatSpecificString(key), args, true);
}

// One pass from left to right. Inserted texts go straight to `out` and are not scanned again, so a
// "{1}" inside an argument stays literal. With the arguments "Ann" and "MENU_OK", "{1}: [2]"
// becomes "Ann: " followed by the text of MENU_OK.
std::string Localizer::Format(const std::string& templateText, const std::vector<std::string>& args,
                              bool platform) const {
    std::string out;
    const std::string& t = templateText;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        // Doubled openers are handled before placeholders. Closing characters have no such rule:
        // "{{1}}" comes out as "{1}}".
        if ((c == '{' || c == '[') && i + 1 < t.size() && t[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{' || c == '[') {
            const char closing = c == '{' ? '}' : ']';
            size_t number = 0;
            const bool numbered = ReadNumber(t, i + 1, &number);
            // Looks at the next character instead of `numbered`, so "[1234567890]", too long for
            // ReadNumber, still counts as a placeholder and is copied whole further down. "[OK]"
            // loses just its opening bracket and gives "OK]".
            if (c == '[' &&
                !(i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])))) {
                // A bracket that opens no placeholder is dropped.
                ++i;
                continue;
            }
            const size_t close = t.find(closing, i + 1);
            if (close == std::string::npos) {
                // No closing character: the rest is copied as written.
                out.append(t, i, std::string::npos);
                break;
            }
            const std::string written = t.substr(i, close - i + 1);
            // Numbers start at 1, so with two arguments 0 and 3 are both out of range; without the
            // lower bound, number - 1 would wrap around for 0. Characters between the digits and
            // the closing one are ignored: "{1x}" means argument 1.
            const bool inRange = numbered && number >= 1 && number <= args.size();
            if (c == '{' && numbered) {
                out += inRange ? args[number - 1] : written;
            } else if (c == '{') {
                // A key the table lacks comes out as its bare name without the braces, and "{}"
                // comes out as nothing.
                out += platform ? written : GetString(t.substr(i + 1, close - i - 1));
            } else if (inRange) {
                out += platform ? GetPlatSpecificString(args[number - 1])
                                : GetString(args[number - 1]);
            } else {
                out += written;
            }
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

Dodov::UTF8String Localizer::GetUTF8String(Dodov::UTF8String key) {
    return Dodov::UTF8String(GetString(key.CStr() != nullptr ? key.CStr() : "").c_str());
}

Dodov::UTF8String Localizer::GetFormattedUTF8String(const char* key, int argc, char** argv) {
    std::vector<std::string> args;
    // A null `argv` gives no arguments whatever `argc` says. A null element becomes an empty text
    // instead of being skipped, so the arguments after it keep their numbers.
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return Dodov::UTF8String(FormatString(key != nullptr ? key : "", args).c_str());
}
