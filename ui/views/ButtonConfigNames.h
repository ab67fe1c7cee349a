#pragma once
// The vocabularies of the button configuration screen: action display names and the option keys
// their rows and stored values use, the direction pairs (a D-pad form and a left-stick form of each
// direction), the order the configure-all sequence asks for bindings in, which row starts which
// single capture, and the text form of a macro ("{lk}{mp}"). Pure functions, no state.

#include <set>
#include <string>

#include "include_Z/Character/ZInput.h"

class ButtonConfigNames final {
public:
    static constexpr int kNumSequenceItems = 16;
    static constexpr int kNumActions = 20;

    // The items of the configure-all sequence as the prompt shows them ("Up" .. "Right Analog
    // Down"); "" outside 0-15.
    static const char* ButtonList(int item);
    // The button map's action name of a sequence item: the four directions get "D-Pad ".
    static std::string ActionOfItem(const std::string& item);
    // The action names in map order (0 "D-Pad Up" .. 19 "Right Analog Down"); above 19 (or below
    // 0) "Light Punch".
    static const char* ActionName(int index);
    // The first sequence item a single capture started on the row `key` asks for; 0 for any key
    // without one.
    static int CaptureStartItem(const std::string& key);

    // "D-Pad Up" -> "OPT_STR_DPAD_UP"; "" for names without an option key (the right stick).
    static std::string buttonname_to_buttonoption(const std::string& name);
    // "OPT_STR_UP" and "OPT_STR_DPAD_UP" -> "D-Pad Up"; "" for any other key.
    static std::string buttonoption_to_buttonname(const std::string& key);
    // D-pad or left-stick key of a direction -> the direction row's key ("OPT_STR_UP").
    static std::string DirEquivalent(const std::string& key);
    // Left-stick key -> the D-pad key of the same direction.
    static std::string OptDpadEquivalent(const std::string& key);
    // D-pad key -> the left-stick key of the same direction.
    static std::string OptAnalogEquivalent(const std::string& key);
    // "DUp" -> "AUp" and so on; any other pad name unchanged.
    static std::string returnAnalogEquivalent(const std::string& padName);
    // "AUp" -> "DUp" and so on; any other pad name unchanged.
    static std::string returnDpadEquivalent(const std::string& padName);
    // D-pad and left-stick pad inputs of one direction map to each other (0-25, 1-24, 2-22, 3-23).
    static int GetGamepadDirectionIdEquivalent(int padInput);
    // One of the eight D-pad and analog actions.
    static bool IsDirectionAction(const std::string& actionName);
    // "OPT_STR_UP", "OPT_STR_DOWN", "OPT_STR_LEFT" or "OPT_STR_RIGHT".
    static bool IsDirectionRowKey(const std::string& key);

    // The attacks named by a macro text: the text is cut after every "}", each piece loses its
    // first character, and "lp" .. "hk" name the six attacks; anything else is skipped. A set, so
    // order and repeats do not matter.
    static std::set<ZInput::Buttons> parsemacro(const std::string& text);
    // The canonical text of a set of attacks, in button order ("{lk}{mp}" comes out "{mp}{lk}").
    static std::string MacroText(const std::set<ZInput::Buttons>& buttons);
    // The stored default of macro slot 0 ("{lk}{mp}") or 1 ("{mp}{hk}").
    static const char* DefaultMacro(int slot);
};
