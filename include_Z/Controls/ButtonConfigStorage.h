#pragma once
// The button configuration as text options of the scene's button-configuration container (what
// "buttonsettings.bin" stores): binding keys stem + "KEY"/"PAD" + index holding glyph names, and
// macro texts made of "{lp}" .. "{hk}" tokens. Copies between that container and Controller's
// live maps; neither direction writes the file. Main thread only.

#include <set>
#include <string>

#include "include_Z/Controls/Controller.h"

class OptionsContainer;

class ButtonConfigStorage final {
public:
    using ButtonEnum = Controller::map_struct::ButtonEnum;
    enum class Device { Key, Pad };

    // "OPT_STR_LP" for Light Punch; "" for a value outside 0-19.
    static std::string KeyStem(ButtonEnum action);
    // Stem + "KEY" or "PAD" + index in decimal: "OPT_STR_LKKEY0".
    static std::string BindingKey(ButtonEnum action, Device device, int n);
    // The 40 binding keys of index n (0 or 1; others are ignored) from pad map n and keyboard
    // layout n; an input without a glyph name is stored as "".
    static void SaveConfiguration(OptionsContainer* buttonConfig, int n);
    // Keyboard layout n and pad map n set from the 40 binding keys of index n, unchanged (no
    // swaps). An absent key or a text that is no glyph name gives the invalid key (0) or input
    // (40).
    static void ApplyButtonMapping(const OptionsContainer& buttonConfig, int n);
    // The attack buttons of a macro text; unknown tokens are skipped.
    static std::set<ZInput::Buttons> ParseMacroText(const std::string& text);
};
