/*
 * Exercises GameState's voice query, its replay gate and its key reset. These work on process-wide
 * state, so the tests set the flags, folder and scene pointer directly and put them back or clear
 * them afterwards. The last test follows a reset from the save object's first start through to the
 * live maps and the written file.
 */
#include "system/GameState.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "include_Z/Scene/Scene.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameStateCommandLine.h"
#include "tests/system/SaveDataFixture.h"

namespace {

TEST(GameState, JapaneseVoicesNeverForTheTwoExcludedCharacters) {
    const bool saved = GameState::bHaveJPCharacterVoices;
    GameState::bHaveJPCharacterVoices = false;
    EXPECT_FALSE(GameState::DoesJPVoiceExistForCharacter("Quellasin"));
    // The switch alone turns Quellasin from false to true, while Rirur stays false even with it
    // on.
    GameState::bHaveJPCharacterVoices = true;
    EXPECT_TRUE(GameState::DoesJPVoiceExistForCharacter("Quellasin"));
    EXPECT_FALSE(GameState::DoesJPVoiceExistForCharacter("Rirur"));
    // Names compare as case-insensitive hashes.
    EXPECT_FALSE(GameState::DoesJPVoiceExistForCharacter("VAVORUZI"));
    GameState::bHaveJPCharacterVoices = saved;
}

TEST(GameState, ReplaysStayOffWithoutAKnownPlatformUser) {
    GameState::bEnableReplays = true;
    GameState::gReplaySaveFolder.clear();
    // The replay switch is on here, so only the empty folder can be what keeps replays off.
    EXPECT_FALSE(GameState::CreateReplaySaveFolder());
    EXPECT_TRUE(GameState::GetReplaySaveFolderLocation().empty());
    EXPECT_FALSE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = false;
}

TEST(GameState, ReplaysNeedBothTheSwitchAndAFolder) {
    GameState::gReplaySaveFolder = "/somewhere/Replays/1/";
    EXPECT_FALSE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = true;
    // The test creates no such directory: a non-empty path together with the switch is enough.
    EXPECT_TRUE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = false;
    GameState::gReplaySaveFolder.clear();
}

TEST(GameState, ResetKeysWithoutASceneOnlyClearsTheRequest) {
    GameState::restorekeys = true;
    GameState::ResetKeys();
    EXPECT_FALSE(GameState::restorekeys);
}

// A first start without "buttonsettings.bin": the save object asks for the default keys and
// buttons, which land in the scene's container, the live maps and the new file.
class ResetKeysTest : public SaveDataFixture {
protected:
    void TearDown() override {
        // The test's scene is a local of its body and is already destroyed by now, so the pointer
        // is cleared before anything else in the teardown runs.
        GameState::pScene = nullptr;
        theButtonConfigSaveData.UnLoad();
        // The live maps outlast the test, so the bindings of both players are cleared for whatever
        // runs next.
        for (int i = 0; i < 2; ++i) {
            DefaultButtons::ClearKeyboardButtonMap(i);
            DefaultButtons::ClearGamepadButtonMap(i);
        }
        SaveDataFixture::TearDown();
    }
};

TEST_F(ResetKeysTest, FirstStartWritesEveryDefaultBinding) {
    auto scene = std::make_unique<Scene>();
    GameState::pScene = scene.get();
    // Customised live maps are overwritten.
    Controller::GetKeyboardLayout(0)->ButtonFor("Light Punch") = {0, 'Q'};
    Controller::GetPadMap(1)->ButtonFor("Hard Kick") = {1, 30};
    // The maps have to be customised before this call, because it is what triggers the reset.
    Start(&theButtonConfigSaveData, false);
    const SaveTable saved = Decode(Read(UserDir() + "/buttonsettings.bin"));

    using Map = Controller::map_struct;
    using Device = ButtonConfigStorage::Device;
    for (int n = 0; n < 2; ++n) {
        for (int i = 0; i < Map::NumButtons; ++i) {
            const auto action = static_cast<Map::ButtonEnum>(i);
            const std::string keyKey = ButtonConfigStorage::BindingKey(action, Device::Key, n);
            const std::string padKey = ButtonConfigStorage::BindingKey(action, Device::Pad, n);
            const std::string keyGlyph =
                input_to_glyph(static_cast<InputManager::KeyId>(DefaultButtons::Key(n, action)));
            // The default key depends on the player, but the pad default is the same for both, so
            // PadInput takes no player number.
            const std::string padGlyph = input_to_glyph(
                static_cast<InputManager::GamepadInputId>(DefaultButtons::PadInput(action)));
            for (const auto& expected :
                 {std::make_pair(keyKey, keyGlyph), std::make_pair(padKey, padGlyph)}) {
                const auto it = saved.find(expected.first);
                // An assertion rather than an expectation, since the next line dereferences the
                // iterator.
                ASSERT_NE(it, saved.end()) << expected.first;
                EXPECT_EQ(it->second, "S_" + expected.second) << expected.first;
            }
        }
    }
    // The loop takes its expected glyphs from DefaultButtons and would follow a change there;
    // these fixed strings would not.
    EXPECT_EQ(saved.at("OPT_STR_LKKEY1"), "S_1 NumPad Key");
    EXPECT_EQ(saved.at("OPT_STR_SELECTKEY1"), "S_Subtract Key");
    EXPECT_EQ(saved.at("OPT_STR_MACRO10"), "S_{lk}{mp}");
    // The 'Q' and 30 bound above must have given way to the defaults 'A' and 17.
    EXPECT_EQ(Controller::GetKeyboardLayout(0)->ButtonFor("Light Punch").code, 'A');
    EXPECT_EQ(Controller::GetPadMap(1)->ButtonFor("Hard Kick").code, 17);
}

}  // namespace
