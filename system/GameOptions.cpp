/*
 * Routes each option access through Classify, which picks the container call from the key's name.
 * CheckAndReset is built from GetAsString and Set and so follows their rules for empty containers
 * and unknown keys.
 */
#include "system/GameOptions.h"

#include "system/OptionsContainer.h"

namespace {

// Lobby is kept apart from Text because GetAsInt refuses it, while GetAsString and Set accept
// both.
enum class KeyKind {
    Integer,
    Text,
    Lobby,
    Unclassified,
};

// The order decides for a key that holds several markers: one with both "OPT_INT" and "OPT_STR" is
// Integer.
KeyKind Classify(const std::string& key) {
    if (key.find("OPT_INT") != std::string::npos) {
        return KeyKind::Integer;
    }
    if (key.find("OPT_STR") != std::string::npos) {
        return KeyKind::Text;
    }
    if (key.find("OPT_LOBBY") != std::string::npos) {
        return KeyKind::Lobby;
    }
    return KeyKind::Unclassified;
}

}  // namespace

int32_t GameOptions::GetAsInt(const OptionsContainer& options, const std::string& key) {
    const KeyKind kind = Classify(key);
    int32_t value = -1;
    // A stored -1 cannot be told from a refused or absent key.
    if (options.EntryCount() == 0 || (kind != KeyKind::Integer && kind != KeyKind::Text) ||
        !options.GetOptionAsInt(key, &value)) {
        return -1;
    }
    return value;
}

std::string GameOptions::GetAsString(const OptionsContainer& options, const std::string& key,
                                     const std::string& fallback) {
    std::string text;
    if (options.EntryCount() == 0 || Classify(key) == KeyKind::Unclassified ||
        !options.GetOptionAsString(key, &text)) {
        return fallback;
    }
    return text;
}

void GameOptions::Set(OptionsContainer* options, const std::string& key, const std::string& text) {
    if (options->EntryCount() == 0) {
        return;
    }
    switch (Classify(key)) {
        case KeyKind::Integer:
            options->SetOptionInt(key, OptionsContainer::TextToInt(text));
            break;
        case KeyKind::Text:
        case KeyKind::Lobby:
            options->SetOptionString(key, text);
            break;
        case KeyKind::Unclassified:
            break;
    }
}

bool GameOptions::CheckAndReset(OptionsContainer* options, const std::string& key,
                                const std::string& expected, const std::string& replacement) {
    // The result reports only the comparison; Set may still store nothing, for instance in an
    // empty container.
    const bool equal = GetAsString(*options, key, "") == expected;
    if (equal) {
        Set(options, key, replacement);
    }
    return equal;
}
