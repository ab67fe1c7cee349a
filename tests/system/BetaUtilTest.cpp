/*
 * Checks BetaUtil's switch between beta and normal mode while no package is mounted, where a
 * change takes effect at once and launches nothing. The flags involved are global, so the fixture
 * resets them before and after each test, and a counting launcher stands in for a real relaunch.
 */
#include "system/BetaUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "include_Z/Modes/TrophyManager.h"
#include "system/GameState.h"
#include "system/GameStateFiles.h"
#include "system/ProcessUtil.h"

namespace {

int gLaunches = 0;

// Only counts the call; no process is started.
void* CountLaunch(const std::string&, const std::string&) {
    ++gLaunches;
    return nullptr;
}

class BetaUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLaunches = 0;
        ProcessUtil::SetAppLauncher(&CountLaunch);
        // "Before mounting" must not depend on what an earlier test of this process mounted.
        GameState::ForgetMountedPackages();
        BetaUtil::sBetaMode = false;
        TrophyManager::is_enabled = true;
        GameState::ShutdownRequest = false;
    }
    void TearDown() override {
        ProcessUtil::SetAppLauncher(nullptr);
        BetaUtil::sBetaMode = false;
        TrophyManager::is_enabled = true;
        GameState::ShutdownRequest = false;
    }
};

TEST_F(BetaUtilTest, EnablingBeforeMountingSwitchesAchievementsOffWithoutARelaunch) {
    ASSERT_TRUE(BetaUtil::IsBetaAllowed());
    BetaUtil::SetBetaEnabled(true);
    EXPECT_TRUE(BetaUtil::sBetaMode);
    EXPECT_FALSE(TrophyManager::is_enabled);
    EXPECT_EQ(gLaunches, 0);
    EXPECT_FALSE(GameState::ShutdownRequest);
}

TEST_F(BetaUtilTest, SwitchingToTheCurrentModeDoesNothing) {
    BetaUtil::SetBetaEnabled(false);
    EXPECT_FALSE(BetaUtil::sBetaMode);
    EXPECT_TRUE(TrophyManager::is_enabled);
    // The flag is set directly, not through SetBetaEnabled, so achievements are still on. They
    // would be switched off if the next call did any work, which is how the early return shows.
    BetaUtil::sBetaMode = true;
    BetaUtil::SetBetaEnabled(true);
    EXPECT_TRUE(TrophyManager::is_enabled);
    EXPECT_EQ(gLaunches, 0);
}

TEST_F(BetaUtilTest, DisablingBeforeMountingLeavesAchievementsAlone) {
    BetaUtil::sBetaMode = true;
    BetaUtil::SetBetaEnabled(false);
    EXPECT_FALSE(BetaUtil::sBetaMode);
    EXPECT_TRUE(TrophyManager::is_enabled);
    EXPECT_EQ(gLaunches, 0);
}

}  // namespace
