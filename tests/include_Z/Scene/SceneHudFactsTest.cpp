// The fight HUD's answers of the scene, as the UI manager's HUD family hands them.
#include "include_Z/Scene/Scene.h"

#include <gtest/gtest.h>

#include "platform/steam_api.h"
#include "system/Network/LobbyMessages.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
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

// A spectator of a lobby match plays neither side: its tags name the two players it watches,
// never this machine's own player.
TEST_F(SceneHudNames, ASpectatorsNameTagsNameTheTwoPlayersItWatches) {
    Scene scene;
    HudQueries& hud = scene.mUI.Seams().Hud();
    ASSERT_TRUE(SteamAPI_Init());
    scene.mFightType = Scene::FIGHT_TYPE_ONLINE;
    scene.mNetworkManager.Matchmaking().SetMatchmakingMode(MATCHMAKING_MODE_SOCIAL);
    SpectateInfo_STEAM watch;
    watch.spectator = SteamUser()->GetSteamID().ConvertToUint64();
    watch.player1 =
        CSteamID(7101, 1, k_EUniversePublic, k_EAccountTypeIndividual).ConvertToUint64();
    watch.player2 =
        CSteamID(7102, 1, k_EUniversePublic, k_EAccountTypeIndividual).ConvertToUint64();
    for (const bool watchesPlayer1 : {true, false}) {
        SCOPED_TRACE(watchesPlayer1 ? "watching player 1" : "watching player 2");
        watch.watchesPlayer1 = watchesPlayer1;
        ASSERT_TRUE(scene.mNetworkManager.GetSocialLobbyHelper()->HandleSpectateInfo(&watch));
        ASSERT_TRUE(scene.IsOnlineSpectating());
        scene.mNetworkManager.Matchmaking().SetHostName("Ada");
        scene.mNetworkManager.Matchmaking().SetOpponentName("Bram");
        EXPECT_EQ(hud.OnlinePlayerName(0), "Ada");
        EXPECT_EQ(hud.OnlinePlayerName(1), "Bram");
        EXPECT_EQ(hud.OnlinePlayerName(2), "");
    }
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
