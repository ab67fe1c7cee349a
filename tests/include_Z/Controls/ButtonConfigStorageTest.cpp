/*
 * Checks how button bindings are turned into option strings and back, and how macro text becomes a
 * set of buttons. The bindings live in Controller's shared maps, one keyboard map and one pad map
 * per index, so tests change those maps, save them into an OptionsContainer, apply the options and
 * read the maps again. Saving and applying act on one index at a time.
 */
#include "include_Z/Controls/ButtonConfigStorage.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Controls/DefaultButtons.h"
#include "system/OptionsContainer.h"
#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using Map = Controller::map_struct;
using Device = ButtonConfigStorage::Device;

// Controller's maps outlive a test, so they are reset on both sides of each one. The options
// container is a member and therefore starts empty for every test.
class ButtonConfigStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ResetControllerToStartup(); }
    void TearDown() override { ResetControllerToStartup(); }

    // The placeholder survives when the key isn't stored, which lets a test tell a missing option
    // from one stored as an empty string.
    static std::string Text(const OptionsContainer& container, const std::string& key) {
        std::string text = "<absent>";
        container.GetOptionString(key, &text);
        return text;
    }

    OptionsContainer mConfig;
};

TEST_F(ButtonConfigStorageTest, BindingKeys) {
    // A key is the prefix, the action's stored name, the device and the index. The stored name can
    // differ from the enumerator: Macro2 becomes SHORTCUT2, and RightStickDown becomes
    // RIGHT_ANALOG_DOWN.
    EXPECT_EQ(ButtonConfigStorage::BindingKey(Map::LightKick, Device::Key, 0), "OPT_STR_LKKEY0");
    EXPECT_EQ(ButtonConfigStorage::BindingKey(Map::Macro2, Device::Pad, 1),
              "OPT_STR_SHORTCUT2PAD1");
    EXPECT_EQ(ButtonConfigStorage::BindingKey(Map::RightStickDown, Device::Key, 1),
              "OPT_STR_RIGHT_ANALOG_DOWNKEY1");
}

TEST_F(ButtonConfigStorageTest, SaveWritesGlyphNamesOfBothDevices) {
    ButtonConfigStorage::SaveConfiguration(&mConfig, 1);
    EXPECT_EQ(Text(mConfig, "OPT_STR_LKKEY1"), "1 NumPad Key");
    EXPECT_EQ(Text(mConfig, "OPT_STR_LPKEY1"), "4 NumPad Key");
    EXPECT_EQ(Text(mConfig, "OPT_STR_LPPAD1"), "Button 3");
    EXPECT_EQ(Text(mConfig, "OPT_STR_ANALOG_UPPAD1"), "AUp");
    // Nothing may be written for index 0 when index 1 is saved.
    EXPECT_EQ(Text(mConfig, "OPT_STR_LPKEY0"), "<absent>");
    // 187 ("=") and the left stick click (6) have no glyph: stored as "", read back as invalid.
    Controller::SetButton(1, "Hard Kick", static_cast<InputManager::KeyId>(187));
    Controller::SetButton(1, "Hard Kick", static_cast<InputManager::GamepadInputId>(6));
    ButtonConfigStorage::SaveConfiguration(&mConfig, 1);
    EXPECT_EQ(Text(mConfig, "OPT_STR_HKKEY1"), "");
    EXPECT_EQ(Text(mConfig, "OPT_STR_HKPAD1"), "");
    ButtonConfigStorage::ApplyButtonMapping(mConfig, 1);
    // The invalid value differs by device: 0 for a key, 40 for a pad input.
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Hard Kick").code, 0);
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Hard Kick").code, 40);
}

TEST_F(ButtonConfigStorageTest, SaveThenApplyLeavesMapsUnchanged) {
    // Non-default bindings make sure the later comparison can't pass merely because the defaults
    // came back.
    Controller::MapKey(1, "Hard Punch", static_cast<InputManager::KeyId>('W'));
    Controller::MapButton(1, "Light Punch", static_cast<InputManager::GamepadInputId>(12));
    // Copied by value, since the getters return pointers to the live maps that are cleared below.
    const Map keysBefore = *Controller::GetKeyboardLayout(1);
    const Map padBefore = *Controller::GetPadMap(1);
    ButtonConfigStorage::SaveConfiguration(&mConfig, 1);
    DefaultButtons::ClearKeyboardButtonMap(1);
    DefaultButtons::ClearGamepadButtonMap(1);
    ButtonConfigStorage::ApplyButtonMapping(mConfig, 1);
    for (int slot = 0; slot < Map::NumButtons; ++slot) {
        EXPECT_EQ(Controller::GetKeyboardLayout(1)->entries[slot], keysBefore.entries[slot])
            << slot;
        EXPECT_EQ(Controller::GetPadMap(1)->entries[slot], padBefore.entries[slot]) << slot;
    }
}

TEST_F(ButtonConfigStorageTest, ApplyKeepsSharedInputsAndTouchesOnlyItsIndex) {
    // Two actions may share one input. Applying the second "Button 1" must not take it from the
    // first, so both end at code 12, while index 1 keeps 14 and 97.
    mConfig.SetOptionString("OPT_STR_LPPAD0", "Button 1");
    mConfig.SetOptionString("OPT_STR_LKPAD0", "Button 1");
    mConfig.SetOptionString("OPT_STR_STARTKEY0", "Space Key");
    ButtonConfigStorage::ApplyButtonMapping(mConfig, 0);
    EXPECT_EQ(Controller::GetPadMap(0)->ButtonFor("Light Punch").code, 12);
    EXPECT_EQ(Controller::GetPadMap(0)->ButtonFor("Light Kick").code, 12);
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor("Start Button").code, 32);
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Light Punch").code, 14);
    EXPECT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Kick").code, 97);
}

TEST_F(ButtonConfigStorageTest, MacroTextParsing) {
    using Set = std::set<ZInput::Buttons>;
    // Results are sets, so order and repeats vanish, and an unknown {xx} is skipped without
    // stopping the scan. Names are case-sensitive. The opening character must be present but isn't
    // compared: "[lp}" gives Jab, "lp}" gives nothing.
    const std::pair<std::string, Set> cases[] = {
        {"{lk}{mp}", {ZInput::kShort, ZInput::kStrong}},
        {"{mp}{hk}", {ZInput::kStrong, ZInput::kRH}},
        {"{mp}{xx}{mp}", {ZInput::kStrong}},
        {"{lp}{hp}{lk}{mk}{hk}",
         {ZInput::kJab, ZInput::kFierce, ZInput::kShort, ZInput::kFwd, ZInput::kRH}},
        {"", {}},
        {"lp}", {}},
        {"[lp}", {ZInput::kJab}},
        {"{LP}", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonConfigStorage::ParseMacroText(c.first), c.second) << c.first;
    }
}

}  // namespace
