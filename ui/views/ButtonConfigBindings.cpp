/*
 * Keeps the option texts shown for each binding in step with a newly bound input. Both writers
 * take the same path: read the action's old device value, let Swap hand it to an action that
 * already shows the new input, then store the new input under the row and device keys. Directions
 * go through WritePair, which spreads one input over three keys, while other actions get two plain
 * writes. The options object passed in holds all the state.
 */
#include "ui/views/ButtonConfigBindings.h"

#include "system/ZOutput.h"
#include "ui/views/ButtonConfigNames.h"
#include "ui/views/manager/OptionsQueries.h"

namespace {

using Names = ButtonConfigNames;
using Device = ButtonConfigBindings::Device;

std::string Get(OptionsQueries* options, const std::string& key) {
    return options->GameOptionText(key, "");
}

// A direction pair's three values: the row and D-pad values in D-pad form, the stick value in
// stick form (pad names only; key names have one form).
void WritePair(OptionsQueries* options, const std::string& anyKey, Device device, int player,
               int keyboard, const std::string& value) {
    const bool pad = device == Device::Pad;
    const std::string dpadValue = pad ? Names::returnDpadEquivalent(value) : value;
    const std::string stickValue = pad ? Names::returnAnalogEquivalent(value) : value;
    // The trip through the action name turns a row key into a D-pad key, and OptDpadEquivalent
    // does so for a stick key, so OPT_STR_LEFT, OPT_STR_DPAD_LEFT and OPT_STR_ANALOG_LEFT all end
    // as OPT_STR_DPAD_LEFT. With "AUp" on player 1's pad, OPT_STR_LEFT1 and OPT_STR_DPAD_LEFTPAD1
    // become "DUp" and OPT_STR_ANALOG_LEFTPAD1 becomes "AUp".
    const std::string dpadKey = Names::OptDpadEquivalent(
        Names::buttonname_to_buttonoption(Names::buttonoption_to_buttonname(anyKey)));
    options->SetGameOption(Names::DirEquivalent(dpadKey) + std::to_string(player), dpadValue);
    options->SetGameOption(ButtonConfigBindings::DeviceKey(dpadKey, device, player, keyboard),
                           dpadValue);
    options->SetGameOption(ButtonConfigBindings::DeviceKey(Names::OptAnalogEquivalent(dpadKey),
                                                           device, player, keyboard),
                           stickValue);
}

// Hands `old` to the actions whose device value is `glyph`, in map order; `skipKey` is never
// touched; `firstOnly` stops at the first match.
void Swap(OptionsQueries* options, int player, int keyboard, bool settingDirection, Device device,
          const std::string& glyph, const std::string& old, const std::string& skipKey,
          bool firstOnly) {
    for (int i = 0; i < Names::kNumActions; ++i) {
        const std::string name = Names::ActionName(i);
        const std::string key = Names::buttonname_to_buttonoption(name);
        // Right-stick actions have no option key; without this test their device key would be a
        // bare "PAD0" or "KEY0".
        if (key.empty() || key == skipKey) {
            continue;
        }
        const std::string deviceKey =
            ButtonConfigBindings::DeviceKey(key, device, player, keyboard);
        if (Get(options, deviceKey) != glyph) {
            continue;
        }
        if (settingDirection && Names::IsDirectionAction(name)) {
            WritePair(options, key, device, player, keyboard, old);
        } else {
            options->SetGameOption(key + std::to_string(player), old);
            options->SetGameOption(deviceKey, old);
        }
        ZOutputFunc("BCFG UI: %s-Swapping %s choice to %s - index %d\n",
                    device == Device::Pad ? "B" : "K", glyph.c_str(), old.c_str(), i);
        if (firstOnly) {
            return;
        }
    }
}

}  // namespace

std::string ButtonConfigBindings::DeviceKey(const std::string& optionKey, Device device, int player,
                                            int keyboard) {
    // Key values carry the keyboard number instead of the player, so two players with the same
    // number share them, while row values stay per player.
    return device == Device::Key ? optionKey + "KEY" + std::to_string(keyboard)
                                 : optionKey + "PAD" + std::to_string(player);
}

void ButtonConfigBindings::WriteCaptured(OptionsQueries* options, int player, int keyboard,
                                         const std::string& actionName, Device device,
                                         const std::string& glyph) {
    const std::string key = Names::buttonname_to_buttonoption(actionName);
    if (options == nullptr || key.empty()) {
        return;
    }
    const std::string old = Get(options, DeviceKey(key, device, player, keyboard));
    const bool direction = Names::IsDirectionAction(actionName);
    // With Light Punch on "Button 3" and Hard Kick on "Button 5" on player 0's pad, capturing
    // "Button 5" for Light Punch puts "Button 3" into OPT_STR_HK0 and OPT_STR_HKPAD0, and the
    // writes below put "Button 5" into OPT_STR_LP0 and OPT_STR_LPPAD0. Swap has to come first:
    // after those writes Light Punch itself would be the first match and Hard Kick would keep the
    // input.
    Swap(options, player, keyboard, direction, device, glyph, old, "", true);
    if (direction) {
        WritePair(options, key, device, player, keyboard, glyph);
    } else {
        options->SetGameOption(key + std::to_string(player), glyph);
        options->SetGameOption(DeviceKey(key, device, player, keyboard), glyph);
    }
    ZOutputFunc("BCFG UI: Setting %s choice to %s\n", key.c_str(), glyph.c_str());
}

void ButtonConfigBindings::WriteRowKey(OptionsQueries* options, int player, int keyboard,
                                       const std::string& rowKey, const std::string& glyph) {
    if (options == nullptr) {
        return;
    }
    const std::string actionKey =
        Names::buttonname_to_buttonoption(Names::buttonoption_to_buttonname(rowKey));
    const std::string old = Get(options, DeviceKey(actionKey, Device::Key, player, keyboard));
    const bool direction = Names::IsDirectionRowKey(rowKey);
    // A direction's row key equals no action key, so Swap may touch the row's own pair; the
    // WritePair below then overwrites it.
    Swap(options, player, keyboard, direction, Device::Key, glyph, old, rowKey, false);
    if (direction) {
        WritePair(options, rowKey, Device::Key, player, keyboard, glyph);
    } else {
        options->SetGameOption(rowKey + std::to_string(player), glyph);
        options->SetGameOption(DeviceKey(rowKey, Device::Key, player, keyboard), glyph);
    }
    ZOutputFunc("BCFG UI: Setting %s choice to %s\n", rowKey.c_str(), glyph.c_str());
}
