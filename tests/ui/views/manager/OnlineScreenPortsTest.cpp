// A game without a scene answers the online screens and the lobby browser with objects, never
// null, that start nothing and report nothing to show.
#include "ui/views/manager/OnlineScreenPorts.h"

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"
#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/UISceneQueries.h"

TEST(OnlineScreenPorts, AGameWithoutASceneAnswersWithoutOnlineServices) {
    OnlineScreenPorts& online = OnlineQueries::None().OnlineScreens();
    EXPECT_EQ(&online, &OnlineScreenPorts::None());
    EXPECT_FALSE(online.HasMyTrueSkill());
    EXPECT_EQ(online.MyTrueSkillMean(), 0.0);
    EXPECT_EQ(online.MyTrueSkillSigma(), 0.0);
    // The ping cannot be read: a failure, and no figure left over from before.
    unsigned ping = 77;
    EXPECT_NE(online.OpponentPing(&ping), 0);
    EXPECT_EQ(ping, 0u);
    EXPECT_NE(online.OpponentPing(nullptr), 0);
    EXPECT_EQ(online.OpponentJitter(), 0u);
    EXPECT_FALSE(online.OpponentOnWifi());
    EXPECT_FALSE(online.RankedMatch());
    EXPECT_EQ(online.DrawPingOffsetMs(), 0);
    EXPECT_EQ(online.NumInLobby(), 0);
    // The tasks start nothing, however often asked.
    const OptionsContainer options;
    for (int i = 0; i < 2; ++i) {
        online.QueryMyTrueSkill();
        online.FindRankedMatch();
        online.PrepareUnrankedRoom(options);
        online.PrepareUnrankedSearch(options);
        online.JoinLobbyByInvite();
        online.LoaderButtonPressed();
        online.ApplyInputDelaySetting();
    }
    EXPECT_FALSE(online.HasMyTrueSkill());

    LobbyBrowserServices& browser = OnlineQueries::None().LobbyBrowser();
    EXPECT_EQ(&browser, &LobbyBrowserServices::None());
    EXPECT_EQ(browser.SocialLobbyHelper(), nullptr);
    OptionsContainer filters;
    EXPECT_FALSE(browser.PrepareLobbySearch(filters));
    browser.ShutdownLobby();
    // A clock that stands: the browser's wait before a new search never runs out.
    EXPECT_EQ(browser.ClockSeconds(), browser.ClockSeconds());
}
