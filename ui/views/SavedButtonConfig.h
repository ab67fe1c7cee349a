#pragma once
// Puts a player's stored button configuration and macros (text options of the scene's
// button-configuration container, as the button-configuration menu writes them) into the live
// button maps of Controller. A stored value of "-999" (or an absent one) is unset: the action's
// default is used instead, and an unset macro gets its default written back into the container
// (in memory only). The title screen runs both for both players on every visit. Main thread only.

#include <set>
#include <string>

#include "include_Z/Character/ZInput.h"

class OptionsContainer;

class SavedButtonConfig final {
public:
    static constexpr const char* kUnset = "-999";

    // The 20 actions of `player` (0 or 1): gamepad input from base + "PAD" + player, keyboard
    // key from base + "KEY" + player. True when any of the 40 values fell back to its default.
    static bool ApplyButtonConfig(const OptionsContainer& buttonConfig, int player);
    // Macro slots 0 and 1 from "OPT_STR_MACRO1" / "OPT_STR_MACRO2" + player. True when a slot
    // was unset and its default was written.
    static bool ApplyMacros(OptionsContainer* buttonConfig, int player);
    // The attack buttons named by "{lp}".."{hk}" tokens, once each, in button order; anything
    // else is skipped.
    static std::set<ZInput::Buttons> ParseMacro(const std::string& text);
};
