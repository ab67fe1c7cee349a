// The fight HUD's answers of the scene, as the UI manager's HUD family hands them.
#include "include_Z/Scene/Scene.h"

#include <gtest/gtest.h>

#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"

// The HUD's online name tags: this machine's player carries the platform's persona name on the
// side it plays; the opponent's tag is empty until matchmaking has learnt their name.
class SceneHudNames : public PlatformFixture {};

TEST_F(SceneHudNames, OnlineNameTagsNameThisMachinesPlayerOnItsSide) {
    Scene scene;
    HudQueries& hud = scene.mUI.Seams().Hud();
    // No platform: no names.
    EXPECT_EQ(hud.OnlinePlayerName(0), "");
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(hud.OnlinePlayerName(0), "Tester");
    EXPECT_EQ(hud.OnlinePlayerName(1), "");
    scene.mNetworkManager.mConnection.iAmPlayer2 = true;
    EXPECT_EQ(hud.OnlinePlayerName(0), "");
    EXPECT_EQ(hud.OnlinePlayerName(1), "Tester");
    EXPECT_EQ(hud.OnlinePlayerName(2), "");
    // The opponent is named once matchmaking has learnt their name.
    scene.mNetworkManager.Matchmaking().SetOpponentName("Rival");
    EXPECT_EQ(hud.OnlinePlayerName(0), "Rival");
    EXPECT_EQ(hud.OnlinePlayerName(1), "Tester");
    EXPECT_EQ(hud.OnlinePlayerName(2), "");
    EXPECT_EQ(HudQueries::None().OnlinePlayerName(0), "");
    SteamAPI_Shutdown();
}

TEST(SceneHudFacts, TheRoundEndReasonIsTheScenesOwnAtOnce) {
    Scene scene;
    HudQueries& hud = scene.mUI.Seams().Hud();
    EXPECT_EQ(hud.RoundEndReason(), 0);
    scene.mFight.mRoundResult = Scene::ROUND_RESULT_P2_KO;
    EXPECT_EQ(hud.RoundEndReason(), 5);
    EXPECT_EQ(HudQueries::None().RoundEndReason(), 0);
}
