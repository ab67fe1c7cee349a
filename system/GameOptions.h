#pragma once
// Key-driven access to the game options: the key's name chooses integer or text handling. A key
// containing "OPT_INT" anywhere is an integer key; otherwise one containing "OPT_STR" or
// "OPT_LOBBY" is a text key; any other key is unclassified and ignored. A container with no
// entries counts as not yet loaded: every call then gives its fallback.

#include <cstdint>
#include <string>

class OptionsContainer;

class GameOptions final {
public:
    // The integer for integer keys; strtol of the text for "OPT_STR" keys; -1 for "OPT_LOBBY" and
    // unclassified keys, absent entries and an empty container.
    static int32_t GetAsInt(const OptionsContainer& options, const std::string& key);
    // Integer keys as "%d", text keys as stored; `fallback` for an empty container, an
    // unclassified key or an absent entry.
    static std::string GetAsString(const OptionsContainer& options, const std::string& key,
                                   const std::string& fallback);
    // Integer keys store strtol(text); text keys store the text; nothing for an empty container or
    // an unclassified key.
    static void Set(OptionsContainer* options, const std::string& key, const std::string& text);
    // When the current text (GetAsString with "") equals `expected`, sets `replacement` as Set
    // would; returns whether it was equal.
    static bool CheckAndReset(OptionsContainer* options, const std::string& key,
                              const std::string& expected, const std::string& replacement);
};
