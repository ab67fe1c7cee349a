// An achievement earned in a fight, end to end: in a versus fight of Dummies whose hurt state is
// a burst, player 1's first burst earns "the first burst" with no platform service reachable;
// the grant is kept in the save file; the game stops, and the next start, with a real service
// running (platformd), sends it; a new session reads it back from the service's stats.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Modes/TrophySystem_STEAM.h"
#include "include_Z/Scene/Scene.h"
#include "platform/ISteamUserStats.h"
#include "platform/steam_api.h"
#include "system/SaveData.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Modes/PlatformServiceChild.h"
#include "tests/include_Z/Modes/TrophyServiceFixture.h"
#include "tests/include_Z/Scene/DummyFight.h"
#include "tests/platform/PlatformFixture.h"

using namespace FighterSlots;

namespace {

constexpr int kDoPose = 135;
constexpr int kFirstBurst = 12;
constexpr const char* kFirstBurstName = "ACHIEVEMENT_BREAKING_THE_CYCLE";

using FightAchievementServiceTest = TrophyServiceFixture;

TEST_F(FightAchievementServiceTest, AFirstBurstInAFightIsKeptAndReachesALaterService) {
    StartGame("127.0.0.1:1");
    SteamAPI_RunCallbacks();
    // No burst so far in this save (a missing mark counts as one that happened).
    theSaveData.Set("Bursted", "N");
    {
        DummyFight f;
        f.files.WriteCharacter("temp/Burster.foit", DummySource("Burst").c_str());
        f.scene.mNumRoundsSetting = 1;
        f.Load({0, 3}, "temp/Burster.foit");
        f.RunToFight();
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(kFirstBurst));
        f.Step(DummyFight::Pressed(ZInput::kFierce));
        for (int i = 0; i < 5; ++i) {
            f.Step();
        }
        EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(kFirstBurst));
        // The match goes on to its end, which writes the counters back and saves.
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
        EXPECT_NE(f.scene.mSceneState, Scene::SCENE_FIGHT);
    }
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{kFirstBurst});
    StopGame();

    // The next start reaches a service: the kept unlock goes out.
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    StartGame(service.Address());
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{kFirstBurst});
    ASSERT_TRUE(PumpUntil([] { return TrophySystem_STEAM::UnsentIds().empty(); }))
        << "the service never confirmed the store";
    StopGame();

    setenv("VANTORELLE_PLATFORM", service.Address().c_str(), 1);
    ASSERT_TRUE(SteamAPI_Init());
    ISteamUserStats* stats = SteamUserStats();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->RequestCurrentStats());
    bool achieved = false;
    ASSERT_TRUE(PumpUntil([&] { return stats->GetAchievement(kFirstBurstName, &achieved); }));
    EXPECT_TRUE(achieved);
}

}  // namespace
