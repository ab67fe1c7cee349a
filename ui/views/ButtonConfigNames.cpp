/*
 * Translates between the names and keys used for one binding: prompt item, action name, option
 * key, direction row and pad input name. Fixed tables hold all the data, and each function is a
 * linear search for an exact match. Most lookups that find nothing return their input unchanged or
 * an empty string, so callers can chain them without testing each step. Macro texts are read and
 * written through one token table, which also fixes their output order.
 */
#include "ui/views/ButtonConfigNames.h"

#include <cstddef>

#include "system/InputManager.h"

namespace {

// Indexed by the capture step, in the same order as kCaptureStart. Beyond the four directions each
// text must equal a name in kActions, because ActionOfItem passes it on unchanged.
const char* const kButtonList[ButtonConfigNames::kNumSequenceItems] = {
    "Up",
    "Down",
    "Left",
    "Right",
    "Light Punch",
    "Medium Punch",
    "Hard Punch",
    "Light Kick",
    "Medium Kick",
    "Hard Kick",
    "Start Button",
    "Select Button",
    "Macro 1",
    "Macro 2",
    "Right Analog Up",
    "Right Analog Down",
};

struct Action {
    const char* name;
    const char* key;
};

// Map order; the right stick has no option key.
const Action kActions[ButtonConfigNames::kNumActions] = {
    {"D-Pad Up", "OPT_STR_DPAD_UP"},
    {"D-Pad Down", "OPT_STR_DPAD_DOWN"},
    {"D-Pad Left", "OPT_STR_DPAD_LEFT"},
    {"D-Pad Right", "OPT_STR_DPAD_RIGHT"},
    {"Analog Up", "OPT_STR_ANALOG_UP"},
    {"Analog Down", "OPT_STR_ANALOG_DOWN"},
    {"Analog Left", "OPT_STR_ANALOG_LEFT"},
    {"Analog Right", "OPT_STR_ANALOG_RIGHT"},
    {"Light Punch", "OPT_STR_LP"},
    {"Medium Punch", "OPT_STR_MP"},
    {"Hard Punch", "OPT_STR_HP"},
    {"Light Kick", "OPT_STR_LK"},
    {"Medium Kick", "OPT_STR_MK"},
    {"Hard Kick", "OPT_STR_HK"},
    {"Start Button", "OPT_STR_START"},
    {"Select Button", "OPT_STR_SELECT"},
    {"Macro 1", "OPT_STR_SHORTCUT1"},
    {"Macro 2", "OPT_STR_SHORTCUT2"},
    {"Right Analog Up", ""},
    {"Right Analog Down", ""},
};

// One direction in all its forms: row, dpad and analog are option keys, while dpadPad and
// analogPad are the names of pad inputs.
struct Direction {
    const char* row;
    const char* dpad;
    const char* analog;
    const char* dpadPad;
    const char* analogPad;
};

const Direction kDirections[] = {
    {"OPT_STR_UP", "OPT_STR_DPAD_UP", "OPT_STR_ANALOG_UP", "DUp", "AUp"},
    {"OPT_STR_DOWN", "OPT_STR_DPAD_DOWN", "OPT_STR_ANALOG_DOWN", "DDown", "ADown"},
    {"OPT_STR_LEFT", "OPT_STR_DPAD_LEFT", "OPT_STR_ANALOG_LEFT", "DLeft", "ALeft"},
    {"OPT_STR_RIGHT", "OPT_STR_DPAD_RIGHT", "OPT_STR_ANALOG_RIGHT", "DRight", "ARight"},
};

const char* const kCaptureStart[ButtonConfigNames::kNumSequenceItems] = {
    "OPT_STR_UP",
    "OPT_STR_DOWN",
    "OPT_STR_LEFT",
    "OPT_STR_RIGHT",
    "OPT_STR_LP",
    "OPT_STR_MP",
    "OPT_STR_HP",
    "OPT_STR_LK",
    "OPT_STR_MK",
    "OPT_STR_HK",
    "OPT_STR_START",
    "OPT_STR_SELECT",
    "OPT_STR_MACRO1",
    "OPT_STR_MACRO2",
    "OPT_STR_RIGHT_ANALOG_UP",
    "OPT_STR_RIGHT_ANALOG_DOWN",
};

struct MacroToken {
    const char* code;
    ZInput::Buttons button;
};

// The order here is the order in which MacroText writes the attacks.
const MacroToken kMacroTokens[] = {
    {"lp", ZInput::kJab},   {"mp", ZInput::kStrong}, {"hp", ZInput::kFierce},
    {"lk", ZInput::kShort}, {"mk", ZInput::kFwd},    {"hk", ZInput::kRH},
};

}  // namespace

const char* ButtonConfigNames::ButtonList(int item) {
    return item >= 0 && item < kNumSequenceItems ? kButtonList[item] : "";
}

std::string ButtonConfigNames::ActionOfItem(const std::string& item) {
    if (item == "Up" || item == "Down" || item == "Left" || item == "Right") {
        return "D-Pad " + item;
    }
    return item;
}

const char* ButtonConfigNames::ActionName(int index) {
    return index >= 0 && index < kNumActions ? kActions[index].name : "Light Punch";
}

// A result of 0 can mean the "Up" row or an unknown key; the caller cannot tell which.
// "OPT_STR_LP" gives 4.
int ButtonConfigNames::CaptureStartItem(const std::string& key) {
    for (int i = 0; i < kNumSequenceItems; ++i) {
        if (key == kCaptureStart[i]) {
            return i;
        }
    }
    return 0;
}

// An unknown name and a right-stick action both give "", which the binding code tests before
// building a device key.
std::string ButtonConfigNames::buttonname_to_buttonoption(const std::string& name) {
    for (const Action& action : kActions) {
        if (name == action.name) {
            return action.key;
        }
    }
    return "";
}

std::string ButtonConfigNames::buttonoption_to_buttonname(const std::string& key) {
    // Needed because the right-stick actions have "" as their key: without it an empty key would
    // come back as "Right Analog Up".
    if (key.empty()) {
        return "";
    }
    for (const Direction& d : kDirections) {
        if (key == d.row) {
            // Recurses once at most, since a D-pad key is not a row key and is found in kActions.
            return buttonoption_to_buttonname(d.dpad);
        }
    }
    for (const Action& action : kActions) {
        if (key == action.key) {
            return action.name;
        }
    }
    return "";
}

std::string ButtonConfigNames::DirEquivalent(const std::string& key) {
    for (const Direction& d : kDirections) {
        if (key == d.dpad || key == d.analog) {
            return d.row;
        }
    }
    return key;
}

// A D-pad key comes back unchanged, so a caller may pass either form of a direction and get the
// D-pad one.
std::string ButtonConfigNames::OptDpadEquivalent(const std::string& key) {
    for (const Direction& d : kDirections) {
        if (key == d.analog) {
            return d.dpad;
        }
    }
    return key;
}

std::string ButtonConfigNames::OptAnalogEquivalent(const std::string& key) {
    for (const Direction& d : kDirections) {
        if (key == d.dpad) {
            return d.analog;
        }
    }
    return key;
}

std::string ButtonConfigNames::returnAnalogEquivalent(const std::string& padName) {
    for (const Direction& d : kDirections) {
        if (padName == d.dpadPad) {
            return d.analogPad;
        }
    }
    return padName;
}

std::string ButtonConfigNames::returnDpadEquivalent(const std::string& padName) {
    for (const Direction& d : kDirections) {
        if (padName == d.analogPad) {
            return d.dpadPad;
        }
    }
    return padName;
}

int ButtonConfigNames::GetGamepadDirectionIdEquivalent(int padInput) {
    return InputManager::GetGamepadDirectionEquivalent(padInput);
}

bool ButtonConfigNames::IsDirectionAction(const std::string& actionName) {
    // Relies on the D-pad and stick actions being the first eight entries of kActions; index 8 is
    // already "Light Punch".
    for (int i = 0; i < 8; ++i) {
        if (actionName == kActions[i].name) {
            return true;
        }
    }
    return false;
}

bool ButtonConfigNames::IsDirectionRowKey(const std::string& key) {
    for (const Direction& d : kDirections) {
        if (key == d.row) {
            return true;
        }
    }
    return false;
}

std::set<ZInput::Buttons> ButtonConfigNames::parsemacro(const std::string& text) {
    std::set<ZInput::Buttons> buttons;
    size_t start = 0;
    while (start < text.size()) {
        // For "{lk}{mp}" the first brace closes at 3, the piece "{lk" gives "lk" and start moves
        // to 4; the second closes at 7 and gives "mp". If the last brace is missing, the piece
        // runs to the end of the text and start passes its size, which ends the loop.
        const size_t close = text.find('}', start);
        const size_t end = close == std::string::npos ? text.size() : close;
        const std::string piece = text.substr(start, end - start);
        // Skips the empty piece between two closing braces and a piece of one character, which has
        // no code after its first.
        if (piece.size() > 1) {
            const std::string code = piece.substr(1);
            for (const MacroToken& token : kMacroTokens) {
                if (code == token.code) {
                    buttons.insert(token.button);
                }
            }
        }
        start = end + 1;
    }
    return buttons;
}

std::string ButtonConfigNames::MacroText(const std::set<ZInput::Buttons>& buttons) {
    std::string text;
    // Walks the table and not the set, so the text does not depend on how the enum orders the
    // buttons. An empty set gives "".
    for (const MacroToken& token : kMacroTokens) {
        if (buttons.count(token.button) != 0) {
            text += std::string("{") + token.code + "}";
        }
    }
    return text;
}

const char* ButtonConfigNames::DefaultMacro(int slot) {
    // Slot 0's text is not in MacroText's order: parsed and written back it becomes "{mp}{lk}", so
    // compare macros as sets, not as texts. Any slot other than 0 gets the second text.
    return slot == 0 ? "{lk}{mp}" : "{mp}{hk}";
}
