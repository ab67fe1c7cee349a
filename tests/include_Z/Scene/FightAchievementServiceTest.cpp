// An achievement earned in a fight, end to end: a trial of Dummies is won with no platform
// service reachable; once the trial's end-of-fight choice is made the achievement is granted and
// kept in the save file; the game stops, and the next start, with a real service running
// (platformd), sends it; a new session reads it back from the service's stats.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Modes/TrophySystem_STEAM.h"
#include "include_Z/Scene/Scene.h"
#include "platform/ISteamUserStats.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Modes/PlatformServiceChild.h"
#include "tests/include_Z/Scene/DummyFight.h"
#include "tests/platform/PlatformFixture.h"

using namespace FighterSlots;

namespace {

constexpr int kDoPose = 135;
// Granted for a won lesson, trial or challenge.
constexpr const char* kTrialAchievement = "ACHIEVEMENT_VANTORELLE";

class FightAchievementServiceTest : public PlatformFixture {
protected:
    void TearDown() override {
        TrophyManager::DestroyInstance();
        TrophySystem_STEAM::initSuccess = false;
        AchieveTrophyManager::ResetAll();
        theSaveData.UnLoad();
        SteamAPI_Shutdown();
        SaveData::SetSaveRootOverride("");
        PlatformFixture::TearDown();
    }
    // The parts of a game start that matter here: platform, save data, achievement facade.
    void StartGame(const std::string& platform) {
        setenv("VANTORELLE_PLATFORM", platform.c_str(), 1);
        ASSERT_TRUE(SteamAPI_Init());
        TrophySystem_STEAM::initSuccess = true;
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.SetSaveEnabled(true);
        theSaveData.Initialize();
        theSaveData.Load();
        AchieveTrophyManager::ResetAll();
        TrophyManager::CreateInstance();
        ASSERT_NE(TrophyManager::instance, nullptr);
        TrophyManager::instance->Setup();
        TrophyManager::instance->Update();
    }
    void StopGame() {
        TrophyManager::DestroyInstance();
        theSaveData.UnLoad();
        SteamAPI_Shutdown();
    }

    TempDir mSaves;
    TempDir mServiceData;
};

TEST_F(FightAchievementServiceTest, AWonTrialsAchievementIsKeptAndReachesALaterService) {
    StartGame("127.0.0.1:1");
    SteamAPI_RunCallbacks();
    {
        DummyFight f;
        f.scene.mNumRoundsSetting = 1;
        f.Load({0, 3});
        f.scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
        for (int i = 0; i < 5000 && f.scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
            if (f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT) {
                f.At(3).SetSlot(LIFEBAR, 0.0f);
            }
            if (f.scene.mFight.mMatchState == Scene::MATCH_STATE_ROUND_OVER) {
                f.At(0).SetSlot(kDoPose, 0.0f);
                f.At(3).SetSlot(kDoPose, 0.0f);
            }
            f.Step();
        }
        ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_TRAINING_FIGHT_END);
        f.Step();
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(1)) << "not before the choice";
        GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_RESTARTCHOICE0", "Again");
        for (int i = 0; i < 300 && f.scene.mSceneState == Scene::SCENE_TRAINING_FIGHT_END; ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
        EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(1));
    }
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{1});
    StopGame();

    // The next start reaches a service: the kept unlock goes out.
    PlatformService service(mServiceData.path());
    ASSERT_FALSE(service.Address().empty());
    StartGame(service.Address());
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{1});
    ASSERT_TRUE(PumpUntil([] { return TrophySystem_STEAM::UnsentIds().empty(); }))
        << "the service never confirmed the store";
    StopGame();

    setenv("VANTORELLE_PLATFORM", service.Address().c_str(), 1);
    ASSERT_TRUE(SteamAPI_Init());
    ISteamUserStats* stats = SteamUserStats();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->RequestCurrentStats());
    bool achieved = false;
    ASSERT_TRUE(PumpUntil([&] { return stats->GetAchievement(kTrialAchievement, &achieved); }));
    EXPECT_TRUE(achieved);
}

}  // namespace
