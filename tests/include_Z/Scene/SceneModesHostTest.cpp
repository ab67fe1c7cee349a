#include "include_Z/Scene/SceneModesHost.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Scene/SceneSeams.h"
#include "tests/include_Z/Scene/SavedSceneFight.h"

// Scripts hold savestates by the handles the scene hands out: a handle restores until it is
// freed, and the host goes with the scene.
TEST(SceneModesHost, ScriptSavestatesRestoreUntilFreed) {
    SavedSceneFight fight;
    LuaBindingModesHost* host = &LuaBindingModesHost::Get();
    ASSERT_TRUE(LuaBindingModesHost::IsAvailable());
    ASSERT_EQ(host, &fight.scene->mSeams->ModesHost());
    fight.Run(3);
    LuaBindingModesHost::SaveStateBlock block;
    ASSERT_TRUE(host->CreateSaveState(&block));
    ASSERT_NE(block.block, nullptr);
    EXPECT_EQ(static_cast<int>(block.checksum), fight.Save()->checksum);
    fight.Run(5);
    ASSERT_TRUE(host->LoadSaveState(block));
    EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, 3);
    host->FreeSaveState(block);
    fight.Run(1);
    EXPECT_FALSE(host->LoadSaveState(block));
    EXPECT_EQ(fight.scene->mFight.mFightFrameNumber, 4);

    fight.scene.reset();
    EXPECT_FALSE(LuaBindingModesHost::IsAvailable());
}

// A script's show-me prompts land in the scene's demonstration controller.
TEST(SceneModesHost, ScriptInputPromptsFillTheShowMeController) {
    auto scene = std::make_unique<Scene>();
    LuaBindingModesHost* host = &LuaBindingModesHost::Get();
    ASSERT_EQ(host, &scene->mSeams->ModesHost());
    host->InitInputPrompts("lesson");
    host->AddInputPrompt("D, DF, F+P", 12, "QCF+P", "Fireball");
    host->AddInputPrompt("F", 40, "F", "Walk");
    EXPECT_EQ(scene->mShowMeController.NumPrompts(), 2u);
    EXPECT_EQ(scene->mShowMeController.GetInputHistory().Size(), ShowMeController::kHistoryLength);
    host->InitInputPrompts("again");
    EXPECT_EQ(scene->mShowMeController.NumPrompts(), 0u);
}
