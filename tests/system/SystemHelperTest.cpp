#include "system/SystemHelper.h"

#include <gtest/gtest.h>

#include "system/GameState.h"
#include "system/GameStateCommandLine.h"

namespace {

TEST(SystemHelper, InvitesArePendingUntilForgotten) {
    SystemHelper helper;
    EXPECT_FALSE(helper.GetHasInvite());
    helper.SetInvite(0x1234);
    EXPECT_TRUE(helper.GetHasInvite());
    EXPECT_EQ(helper.mInviteLobby, 0x1234u);
    helper.ForgetHasInvite();
    EXPECT_FALSE(helper.GetHasInvite());
    EXPECT_EQ(helper.mInviteLobby, 0u);
    helper.RecvFakeInvite();
    EXPECT_TRUE(helper.GetHasInvite());
}

TEST(SystemHelper, UnfocusedWindowCountsOnlyWithTheOldBehaviour) {
    struct Case {
        bool focus, minimized, overlay, ignoreFocus, open;
    };
    const Case cases[] = {
        {true, false, false, true, false},  {true, false, true, true, true},
        {true, false, true, false, true},   {false, false, false, true, false},
        {false, false, false, false, true}, {true, true, false, false, true},
        {true, true, false, true, false},
    };
    SystemHelper helper;
    for (const Case& c : cases) {
        GameState::bWindowHasFocus = c.focus;
        GameState::bWindowIsMinimized = c.minimized;
        GameState::bIgnoreFocusState = c.ignoreFocus;
        helper.SetOverlayActive(c.overlay);
        EXPECT_EQ(helper.IsSysUIOpen(), c.open)
            << c.focus << c.minimized << c.overlay << c.ignoreFocus;
    }
    GameState::bWindowHasFocus = true;
    GameState::bWindowIsMinimized = false;
    GameState::bIgnoreFocusState = true;
}

TEST(SystemHelper, OptionsAreLoadedOnTheSecondTick) {
    SystemHelper helper;
    helper.Init();
    helper.Tick();
    EXPECT_FALSE(helper.AreOptionsLoaded());
    helper.Tick();
    EXPECT_TRUE(helper.AreOptionsLoaded());
}

TEST(SystemHelper, QuitGameRequestsShutdown) {
    SystemHelper helper;
    GameState::ShutdownRequest = false;
    helper.QuitGame();
    EXPECT_TRUE(GameState::ShutdownRequest);
    GameState::ShutdownRequest = false;
}

}  // namespace
