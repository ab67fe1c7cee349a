#include "system/GameState.h"

#include <gtest/gtest.h>

#include "system/GameStateCommandLine.h"

namespace {

TEST(GameState, JapaneseVoicesNeverForTheTwoExcludedCharacters) {
    const bool saved = GameState::bHaveJPCharacterVoices;
    GameState::bHaveJPCharacterVoices = false;
    EXPECT_FALSE(GameState::DoesJPVoiceExistForCharacter("Quellasin"));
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
    EXPECT_FALSE(GameState::CreateReplaySaveFolder());
    EXPECT_TRUE(GameState::GetReplaySaveFolderLocation().empty());
    EXPECT_FALSE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = false;
}

TEST(GameState, ReplaysNeedBothTheSwitchAndAFolder) {
    GameState::gReplaySaveFolder = "/somewhere/Replays/1/";
    EXPECT_FALSE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = true;
    EXPECT_TRUE(GameState::AreReplaysEnabled());
    GameState::bEnableReplays = false;
    GameState::gReplaySaveFolder.clear();
}

TEST(GameState, ResetKeysWithoutASceneOnlyClearsTheRequest) {
    GameState::restorekeys = true;
    GameState::ResetKeys();
    EXPECT_FALSE(GameState::restorekeys);
}

}  // namespace
