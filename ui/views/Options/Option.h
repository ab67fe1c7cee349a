#pragma once
// One entry of an option menu and the choice slots of a confirmation entry. Plain value types:
// copying an Option copies every field. An entry's choices are at once the values stored for them
// and the localisation keys shown for them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum OptionType : int32_t {
    OPTION_TYPE_ADVANCE = 0,
    OPTION_TYPE_SETTING = 1,
    OPTION_TYPE_CONFIRM = 2,
    OPTION_TYPE_SUBMENU = 3,
    OPTION_TYPE_LISTENTRY = 4,
    OPTION_TYPE_VIDEOSETTING = 5,
};

// One choice slot of a Confirm entry: the label showing the choice and the animations marking it.
struct ConfirmData {
    std::string label;
    std::string selectAnimation;
    std::string deselectAnimation;
};

struct Option {
    int32_t type = OPTION_TYPE_ADVANCE;
    // A localisation key; "_RAW_ " + text is shown unlocalised.
    std::string text;
    std::array<std::string, 5> columns;
    // "gamertag" and "raw" change how the entry's value is shown.
    std::string description;
    int32_t listEntryNumber = 0;
    uint64_t listEntryId = 0;
    // Action name, option key, or (Submenu) the submenu's file name.
    std::string keyword = "ACT_NOTHING";
    std::vector<std::string> choices;
    std::vector<ConfirmData> choiceData;
    int32_t choiceIndex = -1;
    int32_t highlightAnimId = -1;
    bool restart = false;
    bool betaOnly = false;

    bool IsChoiceRow() const {
        return type == OPTION_TYPE_SETTING || type == OPTION_TYPE_VIDEOSETTING;
    }
    // The choice at choiceIndex, or "" when there is none.
    const std::string& CurrentChoice() const;
};

// The slots a Confirm entry's choices take: three choices use slots 1-3, two use 1 and 3, one
// uses 2; none or more than three get no slots.
std::vector<ConfirmData> set_choice_data(const std::vector<std::string>& choices);
