/*
 * Stores typed options in a key-ordered map and converts them to and from prefixed save strings.
 * Both setters go through Entry, which gives the container a new generation number and works out
 * the save flag. Reads convert between the two types on demand without changing the entry. Loading
 * goes back through the setters, so loaded values meet the same cutting and flag rules as values
 * set by the game.
 */
#include "system/OptionsContainer.h"

#include <atomic>
#include <climits>
#include <cstdlib>

namespace {

// Cuts to the value field's size without splitting a UTF-8 sequence, so a menu never shows half a
// character.
std::string CutText(const std::string& text) {
    if (text.size() <= OptionsContainer::kMaxTextBytes) {
        return text;
    }
    // text[end] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut
    // would split a character. With 62 ASCII bytes and a two-byte character, text[63] is its
    // second byte, so end drops to 62 and the whole character goes.
    size_t end = OptionsContainer::kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// Shared by every container, so that two contents never have the same number.
std::atomic<uint64_t> gNextGeneration{1};

}  // namespace

void OptionsContainer::Changed() {
    // Relaxed order is enough: only the uniqueness of the number matters, and no other data is
    // published through it.
    mGeneration = gNextGeneration.fetch_add(1, std::memory_order_relaxed);
}

OptionsContainer::OptionsContainer() {
    SetOptionString("FirstOption", "for init purposes only");
}

void OptionsContainer::ResetOptions() {
    mOptions.clear();
    Changed();
}

OptionsContainer::OptionData& OptionsContainer::Entry(const std::string& key) {
    // Every writer goes through here and changes the entry it gets.
    Changed();
    OptionData& entry = mOptions[key];
    // The marker counts anywhere in the key, not just at its end.
    entry.save = key.find("_NO_SAVE") == std::string::npos;
    return entry;
}

void OptionsContainer::SetOptionString(const std::string& key, const std::string& text) {
    OptionData& entry = Entry(key);
    entry.type = OptionType::Text;
    // Text ends at its first NUL, as a C string would; without one, find gives npos and substr
    // keeps everything.
    entry.text = CutText(text.substr(0, text.find('\0')));
    entry.number = 0;
}

void OptionsContainer::SetOptionInt(const std::string& key, int32_t value) {
    OptionData& entry = Entry(key);
    entry.type = OptionType::Integer;
    entry.number = value;
    entry.text.clear();
}

bool OptionsContainer::GetOptionString(const std::string& key, std::string* text) const {
    return GetOptionAsString(key, text);
}

bool OptionsContainer::GetOptionInt(const std::string& key, int32_t* value) const {
    return GetOptionAsInt(key, value);
}

bool OptionsContainer::GetOptionAsString(const std::string& key, std::string* text) const {
    const auto it = mOptions.find(key);
    if (it == mOptions.end()) {
        return false;
    }
    *text = it->second.type == OptionType::Integer ? std::to_string(it->second.number)
                                                   : it->second.text;
    return true;
}

bool OptionsContainer::GetOptionAsInt(const std::string& key, int32_t* value) const {
    const auto it = mOptions.find(key);
    if (it == mOptions.end()) {
        return false;
    }
    *value =
        it->second.type == OptionType::Integer ? it->second.number : TextToInt(it->second.text);
    return true;
}

void OptionsContainer::ForEachSavedValue(
    const std::function<void(const std::string& key, const std::string& value)>& store) const {
    for (const auto& [key, entry] : mOptions) {
        if (!entry.save) {
            continue;
        }
        // The prefix preserves the type: integer 5 becomes "I_5", text "5" becomes "S_5".
        store(key, entry.type == OptionType::Integer ? "I_" + std::to_string(entry.number)
                                                     : "S_" + entry.text);
    }
}

bool OptionsContainer::ApplySavedValue(const std::string& key, const std::string& value) {
    // "FirstOption" is handed out by ForEachSavedValue but refused here, since it lacks the
    // prefix. A bare "S_" is accepted as empty text and a bare "I_" as 0.
    if (key.compare(0, 3, "OPT") != 0 || value.size() < 2) {
        return false;
    }
    if (value.compare(0, 2, "S_") == 0) {
        SetOptionString(key, value.substr(2));
        return true;
    }
    if (value.compare(0, 2, "I_") == 0) {
        SetOptionInt(key, TextToInt(value.substr(2)));
        return true;
    }
    return false;
}

int32_t OptionsContainer::TextToInt(const std::string& text) {
    // Parsing stops at the first non-digit, so "12abc" gives 12. Where long has 64 bits,
    // "3000000000" parses whole and is clamped to 2147483647 below; where it has 32, strtol itself
    // saturates.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}
