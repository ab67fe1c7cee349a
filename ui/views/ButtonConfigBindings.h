#pragma once
// The button configuration menu's stored texts of each binding, written beside the live button
// maps: per player a row value (option key + player: what the row shows) and per device a value
// (option key + "KEY" + keyboard, or + "PAD" + player) in the game options, written through the
// options family (null writes nothing), each an input name ("Z Key", "Button 3", "DUp"). The swap
// rule keeps one input on one action: an action whose value already names the new input takes the
// bound action's old one. A direction binds its whole pair: the D-pad and left-stick values move
// together (a pad name in its D-pad form for the row and D-pad values, in its stick form for the
// stick value). Main thread only.

#include <string>

class OptionsQueries;

class ButtonConfigBindings final {
public:
    enum class Device { Key, Pad };

    // A captured binding of the action `actionName` ("D-Pad Up", "Light Punch"; a right-stick
    // action has no option key and writes nothing) to the input named `glyph`: only the first
    // action in map order that shows that name takes the old one.
    static void WriteCaptured(OptionsQueries* options, int player, int keyboard,
                              const std::string& actionName, Device device,
                              const std::string& glyph);
    // A key pressed on the row keyed `rowKey` ("OPT_STR_UP", "OPT_STR_LP", "OPT_STR_SHORTCUT1"):
    // every other action showing the key takes the row's old key, and the row's own values take
    // the new one.
    static void WriteRowKey(OptionsQueries* options, int player, int keyboard,
                            const std::string& rowKey, const std::string& glyph);
    // The device value key: "OPT_STR_LPKEY0", "OPT_STR_LPPAD1".
    static std::string DeviceKey(const std::string& optionKey, Device device, int player,
                                 int keyboard);
};
