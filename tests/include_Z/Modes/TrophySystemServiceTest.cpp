// The achievement back end against a real platform service (build/bin/platformd on a loopback
// port chosen at run time): an unlock made while no service answers is kept in the save data,
// survives a restart, and reaches the service's stats once a later run gets through; what the
// service confirmed leaves the save data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Modes/TrophySystem_STEAM.h"
#include "platform/ISteamUserStats.h"
#include "platform/steam_api.h"
#include "system/SaveData.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Modes/PlatformServiceChild.h"
#include "tests/include_Z/Modes/TrophyServiceFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using TrophySystemServiceTest = TrophyServiceFixture;

TEST_F(TrophySystemServiceTest, AnUnlockWithoutAServiceIsSentByALaterRun) {
    // No service on this port: the stats request fails at once.
    StartGame("127.0.0.1:1");
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(TrophyManager::instance->Backend().StatsReady());
    AchieveTrophyManager::UnlockTrophy(12);
    AchieveTrophyManager::UnlockTrophy(12);     // once per process
    TrophyManager::instance->UnlockTrophy(99);  // no such achievement: logged, not kept
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{12});
    StopGame();

    // The next run: the unlock is still waiting in the save file.
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    StartGame(service.Address());
    EXPECT_EQ(TrophySystem_STEAM::UnsentIds(), std::vector<int>{12});
    ASSERT_TRUE(PumpUntil([] { return TrophySystem_STEAM::UnsentIds().empty(); }))
        << "the service never confirmed the store";
    // An unlock made while the stats are in goes at once.
    AchieveTrophyManager::UnlockTrophy(2);
    ASSERT_TRUE(PumpUntil([] { return TrophySystem_STEAM::UnsentIds().empty(); }));
    StopGame();

    // What the service keeps: a new session reads both achievements back.
    setenv("VANTORELLE_PLATFORM", service.Address().c_str(), 1);
    ASSERT_TRUE(SteamAPI_Init());
    ISteamUserStats* stats = SteamUserStats();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->RequestCurrentStats());
    bool achieved = false;
    ASSERT_TRUE(PumpUntil(
        [&] { return stats->GetAchievement("ACHIEVEMENT_BREAKING_THE_CYCLE", &achieved); }));
    EXPECT_TRUE(achieved);
    EXPECT_TRUE(stats->GetAchievement("ACHIEVEMENT_PROLIX", &achieved));
    EXPECT_TRUE(achieved);
    EXPECT_TRUE(stats->GetAchievement("ACHIEVEMENT_VANTORELLE", &achieved));
    EXPECT_FALSE(achieved);
}

TEST(TrophySystemNamesTest, IdsMapToPlatformNames) {
    char name[64];
    EXPECT_EQ(TrophySystem_STEAM::TrophyIdToSteamTrophyName(2, name, sizeof name, true), 0);
    EXPECT_STREQ(name, "ACHIEVEMENT_PROLIX_VAL");
    EXPECT_EQ(TrophySystem_STEAM::TrophyIdToSteamTrophyName(66, name, sizeof name, false), 0);
    EXPECT_STREQ(name, "ACHIEVEMENT_SEASON_FINALE");
    char small[8];
    EXPECT_EQ(TrophySystem_STEAM::TrophyIdToSteamTrophyName(2, small, sizeof small, false), 0);
    EXPECT_STREQ(small, "ACHIEVE") << "cut to the buffer, always ended";
    for (int id : {-1, 17, 22, 43, 51, 67}) {
        EXPECT_EQ(TrophySystem_STEAM::TrophyIdToSteamTrophyName(id, name, sizeof name, false), -1)
            << id;
        EXPECT_STREQ(name, "");
    }
}

}  // namespace
