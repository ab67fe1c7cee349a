#pragma once
// A string-keyed option store: each entry is a short text (at most 63 bytes) or a 32-bit integer,
// with a save flag that is set unless the key contains "_NO_SAVE" (recomputed on every set, never
// stored). A new container holds the single entry "FirstOption". Values travel to and from a save
// table as "S_" + text or "I_" + decimal integer; only keys beginning with "OPT" are loaded back.
// Plain value type, main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class OptionsContainer final {
public:
    enum class OptionType : int32_t {
        Text = 0,
        Integer = 1,
    };
    // Longest text a value holds; longer texts are cut at a character boundary.
    static constexpr size_t kMaxTextBytes = 63;

    struct OptionData {
        OptionType type = OptionType::Text;
        bool save = true;
        int32_t number = 0;
        std::string text;
    };

    OptionsContainer();

    // Removes every entry, "FirstOption" included.
    void ResetOptions();

    void SetOptionString(const std::string& key, const std::string& text);
    void SetOptionInt(const std::string& key, int32_t value);

    // False when absent. Both read any entry: a text entry read as integer goes through strtol
    // (0 when it holds no number), an integer entry read as text is its "%d" form.
    bool GetOptionString(const std::string& key, std::string* text) const;
    bool GetOptionInt(const std::string& key, int32_t* value) const;
    bool GetOptionAsString(const std::string& key, std::string* text) const;
    bool GetOptionAsInt(const std::string& key, int32_t* value) const;

    size_t EntryCount() const { return mOptions.size(); }
    // Names the entries as they are now: every change gives a number never given before, and a
    // copy carries its source's. A reader that asks often keeps what it read with this number.
    uint64_t Generation() const { return mGeneration; }
    const std::map<std::string, OptionData>& Entries() const { return mOptions; }

    // Hands every savable entry, in key order, to `store` as (key, encoded value).
    void ForEachSavedValue(
        const std::function<void(const std::string& key, const std::string& value)>& store) const;
    // Applies one save-table entry: keys beginning with "OPT" whose value begins with "S_" or
    // "I_". Returns false (and changes nothing) for any other entry.
    bool ApplySavedValue(const std::string& key, const std::string& value);

    // base-10 strtol of `text`, held to the 32-bit range; 0 when it holds no number.
    static int32_t TextToInt(const std::string& text);

private:
    OptionData& Entry(const std::string& key);
    void Changed();

    std::map<std::string, OptionData> mOptions;
    uint64_t mGeneration = 0;
};
