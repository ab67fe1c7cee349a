/*
 * Checks how default bindings are restored and cleared, both in the live Controller maps and in
 * the option texts stored for them. Each test changes the shared maps, calls DefaultButtons, then
 * reads the maps back directly and the texts through Text. The two option containers stand for
 * separate destinations, since a restore writes to both. The fixture needs no InputManager or
 * pads, only the map reset before and after each test.
 */
#include "include_Z/Controls/DefaultButtons.h"

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "system/OptionsContainer.h"
#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using Map = Controller::map_struct;
using Device = ButtonConfigStorage::Device;

class DefaultButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetControllerToStartup(); }
    void TearDown() override { ResetControllerToStartup(); }

    // Starting from "<absent>" separates a key that was never written from one stored with an
    // empty text; the lookup's own result is not needed.
    std::string Text(const std::string& key) const {
        std::string text = "<absent>";
        mConfig.GetOptionString(key, &text);
        return text;
    }

    OptionsContainer mConfig;
    OptionsContainer mGameOptions;
};

TEST_F(DefaultButtonsTest, RestoreDefaultKeysOfLayoutOne) {
    DefaultButtons::RestoreDefaultKeys(&mConfig, 1);
    // Indexed by ButtonEnum: a full set for a second player on the same keyboard.
    const char* const expected[Map::NumButtons] = {
        "I Key",        "K Key",        "J Key",        "L Key",        "I Key",
        "K Key",        "J Key",        "L Key",        "4 NumPad Key", "5 NumPad Key",
        "6 NumPad Key", "1 NumPad Key", "2 NumPad Key", "3 NumPad Key", "Add Key",
        "Subtract Key", "7 NumPad Key", "9 NumPad Key", "8 NumPad Key", "0 NumPad Key"};
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<Map::ButtonEnum>(action);
        EXPECT_EQ(Text(ButtonConfigStorage::BindingKey(a, Device::Key, 1)), expected[action])
            << action;
    }
    // The suffix digit is the layout restored: the call for layout 1 must leave the keys ending in
    // 0 unwritten until the call for 0 below.
    EXPECT_EQ(Text("OPT_STR_LPKEY0"), "<absent>");
    DefaultButtons::RestoreDefaultKeys(&mConfig, 0);
    EXPECT_EQ(Text("OPT_STR_LPKEY0"), "A Key");
    EXPECT_EQ(Text("OPT_STR_ANALOG_LEFTKEY0"), "Left Arrow Key");
    EXPECT_EQ(Text("OPT_STR_STARTKEY0"), "Return Key");
}

TEST_F(DefaultButtonsTest, RestoreDefaultButtonsWritesMenuValuesAndKeepsTheOtherPlayer) {
    // Player 2 customised; player 1 on keyboard 2 with a changed key on keyboard 1.
    Controller::MapButton(1, "Light Punch", static_cast<InputManager::GamepadInputId>(12));
    Controller::MapKey(0, "Light Punch", static_cast<InputManager::KeyId>('Q'));
    Controller::GetKeyboardLayout(1)->ButtonFor("Hard Punch") = {0, 'P'};
    // This must follow MapKey: 'Q' went into layout 0 while player 1 still used it. From here on
    // player 1 uses layout 1, where "Hard Punch" was changed to 'P', so the restore has to reset
    // that layout and leave 'Q' alone.
    Controller::AssignKeyToPlayer({1, 0});
    Controller::MapButton(0, "Hard Kick", static_cast<InputManager::GamepadInputId>(15));

    DefaultButtons::RestoreDefaultButtons(&mConfig, &mGameOptions, 0);

    // The last row shows that player 2 gets no menu value, although that player's binding key
    // OPT_STR_LPPAD1 is written, as checked further down.
    const std::pair<const char*, const char*> menu[] = {
        {"OPT_STR_LP0", "Button 3"},
        {"OPT_STR_HK0", "Button 8"},
        {"OPT_STR_UP0", "DUp"},
        {"OPT_STR_RIGHT0", "DRight"},
        {"OPT_STR_ANALOG_DOWN0", "ADown"},
        {"OPT_STR_SHORTCUT2", "<absent>"},
        {"OPT_STR_SHORTCUT20", "Button 6"},
        {"OPT_STR_MACRO10", "{lk}{mp}"},
        {"OPT_STR_MACRO20", "{mp}{hk}"},
        {"OPT_STR_RIGHTSTICKASSIST0", "On"},
        {"OPT_STR_HKPAD0", "Button 8"},
        {"OPT_STR_LP1", "<absent>"},
    };
    for (const auto& c : menu) {
        EXPECT_EQ(Text(c.first), c.second) << c.first;
    }
    std::string assist;
    // The assist setting has to arrive in the game options too, besides the config read in the
    // table above.
    EXPECT_TRUE(mGameOptions.GetOptionString("OPT_STR_RIGHTSTICKASSIST0", &assist));
    EXPECT_EQ(assist, "On");

    // Player 1's pad map and keyboard 2's layout are back to defaults; keyboard 1 is not.
    EXPECT_EQ(Controller::GetPadMap(0)->ButtonFor("Hard Kick").code, 17);
    // NumPad codes count up from 96 for "0 NumPad Key", so 102 is "6 NumPad Key", the layout's
    // default in place of 'P'.
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Hard Punch").code, 102);
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor("Light Punch").code, 'Q');
    // Player 2's custom pad binding survives, live and in its binding keys.
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Light Punch").code, 12);
    EXPECT_EQ(Text("OPT_STR_LPPAD1"), "Button 1");
    // The digit of a KEY binding names the keyboard, not the player's current device: layout 0
    // still holds 'Q' and is written under 0, although player 1 now plays on layout 1.
    EXPECT_EQ(Text("OPT_STR_LPKEY0"), "Q Key");
}

// Two players share one keyboard: no key of one default layout is a key of the other, and
// within a layout only a direction and its stick twin share a key.
TEST_F(DefaultButtonsTest, TheTwoDefaultLayoutsShareNoKey) {
    for (int layout = 0; layout < 2; ++layout) {
        for (int a = 0; a < Map::NumButtons; ++a) {
            const auto action = static_cast<Map::ButtonEnum>(a);
            const int key = DefaultButtons::Key(layout, action);
            EXPECT_NE(key, InputManager::kKeyUnmapped) << layout << " " << a;
            for (int b = 0; b < Map::NumButtons; ++b) {
                const auto other = static_cast<Map::ButtonEnum>(b);
                EXPECT_NE(key, DefaultButtons::Key(1 - layout, other)) << layout << " " << a;
                // The first eight actions are four directions followed by their four stick twins,
                // so 1 and 5 pair up because both leave 1 when divided by 4. Actions 8 and 12 also
                // agree in that remainder, but lie outside the first eight and must differ.
                const bool twins = a % 4 == b % 4 && a < 8 && b < 8;
                if (b != a && !twins) {
                    EXPECT_NE(key, DefaultButtons::Key(layout, other)) << layout << " " << a;
                }
            }
        }
    }
}

TEST_F(DefaultButtonsTest, ClearMapsIgnoreBadIndexes) {
    Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick") = {0, 'K'};
    Controller::GetPadMap(1)->ButtonFor("Light Kick") = {1, 30};
    // 2 and -1 lie just outside the valid 0 and 1. The 'K' surviving on layout 1 shows that an
    // index too high is ignored, not clamped to the last layout.
    DefaultButtons::ClearKeyboardButtonMap(2);
    DefaultButtons::ClearGamepadButtonMap(-1);
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick").code, 'K');
    DefaultButtons::ClearKeyboardButtonMap(1);
    DefaultButtons::ClearGamepadButtonMap(1);
    // 97 is "1 NumPad Key" and 12 is "Button 1", the defaults that replace 'K' and 30.
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick").code, 97);
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Light Kick").code, 12);
}

}  // namespace
