// The scene's answers to the online screens, as the UI manager's online family hands them.
#include "include_Z/Scene/SceneOnlineScreens.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/Network/NetworkManager.h"
#include "tests/system/Network/LobbyScreenFakes.h"

// A spectator's launch: the teams the lobby's spectator data carries become character select's,
// slots it leaves out keep their defaults, the two other sides what they held, and the fight is
// an online one.
TEST(SceneOnlineScreens, ASpectatorsLaunchTakesTheWatchedTeams) {
    Scene scene;
    OnlineQueries& online = scene.mUI.Seams().Online();
    lobbyfake::Lobby lobby;
    lobby.spectatorInfo = true;
    LobbyCharSelectInfo point;
    point.mState = 8;
    point.mCharacterIndex = 3;
    point.mColor = 2;
    point.mAssistIndex = 1;
    lobby.spectatorTable[{1, 0}] = point;
    point.mCharacterIndex = 5;
    lobby.spectatorTable[{0, 2}] = point;
    // The sides the data does not carry keep what they hold.
    scene.mCharSelect.GetInfo(2, 1)->mCharacterIndex = 4;
    ASSERT_TRUE(online.SetSpectatedFight(&lobby));
    EXPECT_EQ(scene.mCharSelect.GetInfo(2, 1)->mCharacterIndex, 4);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mCharacterIndex, 3);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mColor, 2);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mAssistIndex, 1);
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 2)->mCharacterIndex, 5);
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 0)->mCharacterIndex, 0) << "not in the data";
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 0)->mAssistIndex, -1);
    EXPECT_EQ(scene.mFightType, Scene::FIGHT_TYPE_ONLINE);
    EXPECT_FALSE(online.SetSpectatedFight(nullptr));
    EXPECT_FALSE(OnlineQueries::None().SetSpectatedFight(&lobby));
}

// The leaderboard screen's session runs over the scene's own leaderboard manager, and its hooks
// reach the scene's online manager; a game without a scene has neither.
TEST(SceneOnlineScreens, TheLeaderboardsAreTheOnlineManagers) {
    Scene scene;
    OnlineQueries& online = scene.mUI.Seams().Online();
    EXPECT_EQ(online.Scoreboards(), &scene.mNetworkManager.Scoreboard());
    const ScoreboardOnline hooks = online.ScoreboardHooks();
    ASSERT_TRUE(hooks.takeOver && hooks.shuttingDown && hooks.errorText && hooks.requestShutdown);
    EXPECT_EQ(hooks.errorText(), scene.mNetworkManager.GetErrorString());
    EXPECT_FALSE(hooks.shuttingDown());
    hooks.requestShutdown();
    EXPECT_TRUE(scene.mNetworkManager.IsShutdownRequested());
    EXPECT_TRUE(hooks.shuttingDown());

    EXPECT_EQ(OnlineQueries::None().Scoreboards(), nullptr);
    const ScoreboardOnline none = OnlineQueries::None().ScoreboardHooks();
    EXPECT_FALSE(none.takeOver || none.shuttingDown || none.errorText || none.requestShutdown);
}

// The room list and the end-of-match menus read this machine's side from the online manager;
// without a scene the machine hosts, is no side, and joins nothing.
TEST(SceneOnlineScreens, TheMatchsSidesAndTheRoomListComeFromTheOnlineManager) {
    Scene scene;
    OnlineQueries& online = scene.mUI.Seams().Online();
    for (const bool second : {false, true}) {
        scene.mNetworkManager.mConnection.iAmPlayer2 = second;
        EXPECT_EQ(online.HostsOnlineRoom(), !second);
    }
    EXPECT_EQ(online.OnlinePlayerNumber(), scene.mNetworkManager.GetPlayerNumber());
    EXPECT_GE(online.OnlinePlayerNumber(), 0);
    EXPECT_LE(online.OnlinePlayerNumber(), 1);
    EXPECT_FALSE(online.JoinListedRoom(0)) << "no search ran: no room to join";

    EXPECT_TRUE(OnlineQueries::None().HostsOnlineRoom());
    EXPECT_EQ(OnlineQueries::None().OnlinePlayerNumber(), -1);
    EXPECT_FALSE(OnlineQueries::None().JoinListedRoom(0));
}
