// A social lobby joined from the main menu's lobby browser in the real game on the test's X
// display: another game process hosts a lobby on a real platform service (build/bin/platformd on
// a loopback port chosen at run time); the player goes from the title to Versus, opens the lobby
// browser, which on this first visit asks for the player's own lobby settings (region and skill),
// then searches and lists the host's lobby; moves from the left menu to the list and joins it,
// and the lobby screen comes up with both members in the lobby, the host seeing the region the
// player chose; the lobby's menu comes up, whose Escape asks whether to leave: No stays, Yes
// leaves the lobby. The processes run in real time: every wait is on an event (pipes, the service
// socket) with a deadline in seconds.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/Network/UserId.h"
#include "system/OptionsContainer.h"
#include "system/PermissionMgr.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/Network/LobbyTestSupport.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/system/OwnSaves.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/LobbyList.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kAccept = 'A';
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr uint32_t kHost = 9510;
constexpr auto kDeadline = std::chrono::seconds(120);

using Clock = std::chrono::steady_clock;

// Waits on `fd` for one byte; false when the other end closed or nothing came in time.
bool ReadByte(int fd, char* out, int timeoutMs) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, timeoutMs) > 0 && read(fd, out, 1) == 1;
}

// The host: creates a four-place social lobby, says 'R' once it stands, and keeps it (with the
// member that joins) until the test writes to `control` or closes it.
std::string RunHost(int ready, int control) {
    lobbytest::GameOf<SocialLobbyHelper_STEAM> game;
    SocialLobbyHelper_STEAM& helper = game.helper;
    OptionsContainer options;
    options.SetOptionString("LobbyRegion", "Any");
    options.SetOptionString("LobbyMyRegion", "Region_3");
    options.SetOptionString("LobbySkill", "MySkill_1");
    options.SetOptionInt("LobbyType_TrainingOrNot", LOBBY_TYPE_ALL_PLAY);
    options.SetOptionInt("LobbyName", 7);
    options.SetOptionInt("LobbySize", 4);
    options.SetOptionInt("LobbyPrivateSize", 0);
    if (!helper.CreateLobby(options, 4, 0) ||
        !game.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_CREATING; }) ||
        helper.GetCurrentStatus() != LOBBY_STATUS_IN_LOBBY) {
        return "the lobby was not created";
    }
    const char word = 'R';
    if (write(ready, &word, 1) != 1) {
        return "the test went away";
    }
    // The player's game opens its window and walks the menus only after 'R', which on a busy
    // machine outlasts any one wait: the host keeps its lobby until the player has done each step
    // or the test says it is over (a word or the pipe's end), never until a clock runs out.
    const auto testSaidEnd = [&] {
        pollfd wait{control, POLLIN, 0};
        return poll(&wait, 1, 0) > 0;
    };
    const auto untilDoneOrEnd = [&](const std::function<bool()>& done) {
        while (!done() && !testSaidEnd()) {
            game.Pump([&] { return done() || testSaidEnd(); });
        }
        return done();
    };
    if (!untilDoneOrEnd([&] { return helper.GetNumPlayersInLobby() == 2; })) {
        return "the player never joined";
    }
    // The player's own region, chosen on the lobby settings, reaches the lobby as member data.
    const auto regionArrived = [&] {
        for (int i = 0; i < helper.GetNumPlayersInLobby(); ++i) {
            UserId* member = helper.GetPlayerInfoByIndex(i);
            std::string location;
            if (member != nullptr && member->GetPerUserMetadata("Location", location) &&
                location == "Region_4") {
                return true;
            }
        }
        return false;
    };
    if (!untilDoneOrEnd(regionArrived)) {
        return "the player's region never reached the lobby";
    }
    untilDoneOrEnd([] { return false; });
    return std::string();
}

class LobbyBrowserRoadGL : public ::testing::Test {
protected:
    void SetUp() override { signal(SIGPIPE, SIG_IGN); }

    PlatformServiceProcess mService;
    TempDir mDirs;
};

TEST_F(LobbyBrowserRoadGL, TheBrowserListsAnotherGamesLobbyAndJoinsItToTheLobbyScreen) {
    ASSERT_NE(mService.Port(), 0);
    int ready[2];
    int control[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(control), 0);
    // The host's process starts before this one opens its window.
    lobbytest::ChildGame host(mService.Address(), kHost, "Hostess", mDirs.file("host"), [&] {
        // The test's ends: the host must see the control pipe close.
        close(ready[0]);
        close(control[1]);
        return RunHost(ready[1], control[0]);
    });
    close(ready[1]);
    close(control[0]);
    char word = 0;
    ASSERT_TRUE(ReadByte(ready[0], &word, 120000) && word == 'R') << host.Finish();

    TempDir user;
    const std::string address = mService.Address();
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    ScopedEnv platform("VANTORELLE_PLATFORM", address.c_str());
    ScopedEnv id("VANTORELLE_USER_ID", "9511");
    ScopedEnv name("VANTORELLE_USER_NAME", "Player");
    const OwnSaves saves(user.path());
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    GameRoad road(&clock, 1);
    const auto realFramesUntil = [&](const std::function<bool()>& done) {
        const auto end = Clock::now() + kDeadline;
        auto next = Clock::now();
        while (Clock::now() < end) {
            if (done()) {
                return true;
            }
            road.Frames(1);
            next += std::chrono::milliseconds(16);
            lobbytest::WaitForService();
        }
        return done();
    };
    road.ToMainMenu();
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr) << road.Stack();

    // Versus, then its lobby entry.
    road.ToCarouselEntry("ACT_VS_SUB");
    ASSERT_EQ(menu->Carousel().Active().action, "ACT_VS_SUB");
    road.Press(kReturn);
    road.Frames(60);
    ASSERT_EQ(menu->MenuMode(), 1);
    for (int i = 0; i < 8 && menu->Subscreen().Selected() != nullptr &&
                    menu->Subscreen().Selected()->keyword != "ACT_LOBBY_SUB";
         ++i) {
        road.Press(kDown);
        road.Frames(20);
    }
    ASSERT_NE(menu->Subscreen().Selected(), nullptr);
    ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_LOBBY_SUB");
    road.Press(kReturn);

    // The first visit ever asks for the player's own lobby settings over the browser: region
    // three to the right (Europe), skill one; Escape closes and the browser reads them again.
    ASSERT_TRUE(road.FramesUntilOnStack("LobbySettings", 120))
        << road.Stack() << " mode " << menu->MenuMode();
    road.Frames(40);
    WritePng(TestOutputPath("lobby-settings-road"), ReadWindowPixels(0, 0, 1280, 720));
    for (int key : {kRight, kRight, kRight, kDown, kRight}) {
        road.Hold(key);
        road.Frames(4);
    }
    OptionsContainer& options = GameState::pScene->mGameOptions;
    std::string region;
    std::string skill;
    options.GetOptionString("OPT_STR_LOBBY_SETTING_REGION", &region);
    options.GetOptionString("OPT_STR_LOBBY_SETTING_SKILL", &skill);
    EXPECT_EQ(region, "Region_4");
    EXPECT_EQ(skill, "MySkill_2");
    road.Press(kEscape);
    ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("LobbySettings"); }, 120))
        << road.Stack();

    // The browser opens and its search lists the host's lobby.
    ASSERT_TRUE(realFramesUntil([&] { return menu->Lobbies().Count() > 0; }))
        << road.Stack() << " mode " << menu->MenuMode();
    ASSERT_EQ(menu->Lobbies().Count(), 1);
    EXPECT_EQ(menu->Lobbies().At(0)->ownerName, "Hostess");
    EXPECT_EQ(menu->Lobbies().At(0)->regionNumber, 3);
    EXPECT_EQ(menu->Lobbies().At(0)->nameNumber, 7);
    EXPECT_EQ(menu->Lobbies().At(0)->size, 4);
    EXPECT_EQ(menu->Lobbies().At(0)->players, 1) << "the host is in it";
    road.Frames(20);
    WritePng(TestOutputPath("lobby-browser-road"), ReadWindowPixels(0, 0, 1280, 720));

    // From the left menu's "Search" the right arrow moves to the list; Return joins.
    for (int i = 0; i < 8 && menu->Subscreen().Selected() != nullptr &&
                    menu->Subscreen().Selected()->keyword != "ACT_LOBBY_SEARCH";
         ++i) {
        road.Press(kDown);
        road.Frames(20);
    }
    ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_LOBBY_SEARCH");
    road.Press(kRight);
    road.Frames(20);
    ASSERT_FALSE(menu->LobbyMenuHasFocus());
    road.Press(kReturn);
    LobbyHelper* social = GameState::pScene->mNetworkManager.GetSocialLobbyHelper();
    ASSERT_TRUE(realFramesUntil([&] {
        return road.OnStack("Lobby") && social->GetNumPlayersInLobby() == 2;
    })) << road.Stack()
        << " members " << social->GetNumPlayersInLobby();
    EXPECT_EQ(menu->MenuMode(), 3);
    road.Frames(30);
    WritePng(TestOutputPath("lobby-browser-road-joined"), ReadWindowPixels(0, 0, 1280, 720));

    // The lobby's menu: Escape asks whether to leave; No stays in the lobby, Yes leaves it.
    ASSERT_TRUE(road.FramesUntilOnStack("LobbyWait", 300)) << road.Stack();
    road.Frames(60);
    road.Press(kEscape);
    ASSERT_TRUE(road.FramesUntilOnStack("LobbyQuit", 120)) << road.Stack();
    road.Frames(30);
    road.Press(kAccept);  // the dialog starts on No
    ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("LobbyQuit"); }, 120)) << road.Stack();
    road.Frames(30);
    EXPECT_TRUE(road.OnStack("Lobby") && road.OnStack("LobbyWait")) << road.Stack();
    road.Press(kEscape);
    ASSERT_TRUE(road.FramesUntilOnStack("LobbyQuit", 120)) << road.Stack();
    road.Frames(30);
    road.Hold(kLeft);
    const CapturedPixels asked = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("lobby-browser-road-leave"), asked);
    // The dialog is drawn above the lobby: its marked "Yes" shows in gold.
    EXPECT_GT(CountNear(asked, 380, 420, 500, 460, 0xE0C040u, 40), 40);
    road.Press(kAccept);  // Yes
    ASSERT_TRUE(realFramesUntil([&] {
        return !road.OnStack("Lobby") && !road.OnStack("LobbyWait");
    })) << road.Stack();
    EXPECT_FALSE(road.OnStack("LobbyQuit")) << road.Stack();
    GameState::DeInit();

    close(control[1]);
    close(ready[0]);
    EXPECT_EQ(host.Finish(), "");
}

}  // namespace
