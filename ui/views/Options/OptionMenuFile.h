#pragma once
// The option-menu file format: plain text under "temp/UI/Common/Options/", one statement a line
// ("TopText:", "Option:", "Type:", "Text:", "Choice:", "DefaultChoice:", "Keyword:", ...), "#"
// starting a comment. Parsing appends entries; a bad "Type:" value is reported and leaves the
// entry as it was, a keyword that is no valid action becomes "ACT_INVALID", and anything else
// unknown is ignored, so a damaged file never stops the menu. Filtering then removes the entries
// the running game cannot offer. Pure functions, main thread only.

#include <functional>
#include <string>
#include <vector>

#include "ui/views/Options/Option.h"

class OptionMenuFile final {
public:
    // What the running game offers, for the filters.
    struct Offers {
        bool jpCharacterVoices = false;
        bool jpStoryVoices = false;
        bool voicePackage = false;
        bool betaMode = false;
        bool extraOfflineDelay = false;
        // Replay playback, or offline local versus sparring: no training-mode switch.
        bool hideTrainingModeSwitch = false;
        // Matches are saved as replays ("-enablereplays"): the end menu can show the last one.
        bool replays = false;
        // A move-list character by display name: -1 unplayable, 0 playable, 1 beta-only.
        std::function<int(const std::string&)> character;
    };

    // Appends the entries of `text` (the file `fileName`) to *options; the title goes to
    // *topText and a Confirm entry sets *hasConfirm. Each problem is traced and added to
    // *messages (may be null).
    static void Parse(const std::string& fileName, const std::string& text, const Offers& offers,
                      std::vector<Option>* options, std::string* topText, bool* hasConfirm,
                      std::vector<std::string>* messages);
    // Removes and adjusts entries the running game cannot offer, in the fixed order.
    static void Filter(const Offers& offers, std::vector<Option>* options,
                       std::vector<std::string>* messages);
    // Adds the closing entry: "LastMenuOption" with "ACT_BACK" when `addLastEntry`, else (unless
    // the menu has a Confirm entry or `backKeyword` is "donotinclude") "ResumeGame" first for the
    // pause menu or "BackOption" last; then every Confirm entry starts on its last choice with its
    // choice slots.
    static void Complete(const std::string& backKeyword, bool pauseMenu, bool addLastEntry,
                         bool hasConfirm, std::vector<Option>* options);

    static bool IsValidAction(const std::string& keyword);
};
