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
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<Map::ButtonEnum>(action);
        const std::string expected = a == Map::LightKick ? "Back Slash Key"
                                     : a == Map::Select  ? "Right Brace Key"
                                                         : "UNMAPPED Key";
        EXPECT_EQ(Text(ButtonConfigStorage::BindingKey(a, Device::Key, 1)), expected) << action;
    }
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
    Controller::AssignKeyToPlayer({1, 0});
    Controller::MapButton(0, "Hard Kick", static_cast<InputManager::GamepadInputId>(15));

    DefaultButtons::RestoreDefaultButtons(&mConfig, &mGameOptions, 0);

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
    EXPECT_TRUE(mGameOptions.GetOptionString("OPT_STR_RIGHTSTICKASSIST0", &assist));
    EXPECT_EQ(assist, "On");

    // Player 1's pad map and keyboard 2's layout are back to defaults; keyboard 1 is not.
    EXPECT_EQ(Controller::GetPadMap(0)->ButtonFor("Hard Kick").code, 17);
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Hard Punch").code, 223);
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor("Light Punch").code, 'Q');
    // Player 2's custom pad binding survives, live and in its binding keys.
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Light Punch").code, 12);
    EXPECT_EQ(Text("OPT_STR_LPPAD1"), "Button 1");
    EXPECT_EQ(Text("OPT_STR_LPKEY0"), "Q Key");
}

TEST_F(DefaultButtonsTest, ClearMapsIgnoreBadIndexes) {
    Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick") = {0, 'K'};
    Controller::GetPadMap(1)->ButtonFor("Light Kick") = {1, 30};
    DefaultButtons::ClearKeyboardButtonMap(2);
    DefaultButtons::ClearGamepadButtonMap(-1);
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick").code, 'K');
    DefaultButtons::ClearKeyboardButtonMap(1);
    DefaultButtons::ClearGamepadButtonMap(1);
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick").code, 220);
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Light Kick").code, 12);
}

}  // namespace
