// A ranked match from the main menu in the real game on the test's X display, against a second
// game process, both on a real platform service (build/bin/platformd on a loopback port chosen at
// run time): Versus, Ranked, the search row; the confirm dialog reads and shows the player's
// rating; a confirm opens the searching screen, which starts the search under the loader pop-up;
// the room is created and the rival's process finds and joins it; the ping confirmation shows the
// rival's ping; both accept and the game is in an online character select. Select at each step
// (the confirm dialog, the loader, the ping confirmation and the loader's decline message) takes
// the player back to the main menu with no online screen or task left. The processes run in real
// time: every wait is on an event (pipes, the service socket) with a deadline in seconds.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/DataSignatures.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/Network/PeerLinkHooks.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIConfirmRankedHandler.h"
#include "ui/views/UIGenericOnlineLoaderHandler.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/RemoteCharSelect2.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kJab = 65;     // player 1's light punch
constexpr int kSelect = 70;  // player 1's Select
constexpr auto kDeadline = std::chrono::seconds(120);

using Clock = std::chrono::steady_clock;

bool ReadByte(int fd, char* out) {
    // The test's end closes the pipe, which ends this wait too.
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, -1) <= 0) {
        return false;
    }
    return read(fd, out, 1) == 1;
}

bool WriteByte(int fd, char byte) {
    return write(fd, &byte, 1) == 1;
}

// Waits up to `ms` on the platform service's socket (a frame's worth of real time).
void WaitOnService(Clock::time_point until) {
    const auto now = Clock::now();
    if (now >= until) {
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    if (ServiceClient* service = PlatformRuntime::Get().Service()) {
        service->Wait(static_cast<int>(left.count()) + 1);
    }
}

// --- The rival: another game's online manager over the same service. ----------------------

class RivalHooks final : public PeerLinkHooks {
public:
    void EnterOnlineCharacterSelect(bool) override { ++characterSelects; }
    int characterSelects = 0;
};

// Frames of the rival's online work at the game's rate until `done`; false at the deadline.
bool RivalFrames(NetworkManager* net, const std::function<bool()>& done) {
    const auto end = Clock::now() + kDeadline;
    auto next = Clock::now();
    while (Clock::now() < end) {
        SteamAPI_RunCallbacks();
        theRCS2.Tick();
        net->Update();
        if (done()) {
            return true;
        }
        next += std::chrono::milliseconds(16);
        WaitOnService(next);
    }
    return false;
}

// On each 'S' from the test: a ranked search that joins the player's room and accepts the ping
// once the link is heard; the outcome goes back as one byte ('C' character select, 'E' the task
// ended without one, 'F' nothing within the deadline). 'Q' ends the process.
int RunRival(const std::string& address, const std::string& dir, int control, int reports) {
    PlatformSession session(address, 912, "Rival", dir);
    HeadlessFight f;
    f.Step();
    RivalHooks hooks;
    PreconnectSockets sockets;
    NetworkManagerHooks::Installation installHooks(&hooks);
    MatchmakingHooks::Installation installSockets(&sockets);
    NetworkManager& net = f.scene.mNetworkManager;
    net.InitializeNetwork();
    char command = 0;
    while (ReadByte(control, &command) && command == 'S') {
        OptionsContainer options;
        options.SetOptionString("Region", "Any");
        options.SetOptionString("SearchRegion", "Any");
        const int before = hooks.characterSelects;
        net.FindRankedMatchWithSkillCheck(options);
        bool answered = false;
        bool confirming = false;
        const bool ended = RivalFrames(&net, [&] {
            confirming = confirming || net.mCurrentStatus == NetworkManager::STATUS_CONFIRMING_PING;
            // The rival accepts as soon as it hears the player: either side may be the first to
            // accept and the first to reach character select.
            if (!answered && net.mCurrentStatus == NetworkManager::STATUS_CONFIRMING_PING &&
                theRCS2.IsConnected()) {
                answered = true;
                hooks.Answer("accept");
            }
            return hooks.characterSelects > before ||
                   (confirming && !net.IsShutdownRequested() && net.mCurrentTask == 0 &&
                    net.mCurrentStatus == 0);
        });
        const char outcome = !ended ? 'F' : hooks.characterSelects > before ? 'C' : 'E';
        if (!WriteByte(reports, outcome)) {
            return 2;
        }
        // The match stays up (the link answered) until the test's next word.
        RivalFrames(&net, [&] {
            pollfd wait{control, POLLIN, 0};
            return poll(&wait, 1, 0) > 0;
        });
        // Ready for the next round: this side's task and room are gone.
        net.SetShutdownRequest(true, 0, false);
        RivalFrames(&net, [&] { return !net.IsShutdownRequested() && net.mCurrentTask == 0; });
    }
    return 0;
}

struct Rival {
    pid_t pid = -1;
    int control = -1;
    int reports = -1;
};

// --- The player's game. ---------------------------------------------------------------------

class OnlineRoad {
public:
    explicit OnlineRoad(GameRoad* road) : mRoad(road) {}

    // Frames at the game's rate until `done`; false at the deadline.
    bool RealFramesUntil(const std::function<bool()>& done) {
        const auto end = Clock::now() + kDeadline;
        auto next = Clock::now();
        while (Clock::now() < end) {
            if (done()) {
                return true;
            }
            mRoad->Frames(1);
            next += std::chrono::milliseconds(16);
            WaitOnService(next);
        }
        return done();
    }
    void RealFrames(int count) {
        int left = count;
        RealFramesUntil([&] { return left-- <= 0; });
    }
    NetworkManager& Net() { return GameState::pScene->mNetworkManager; }
    bool Top(const std::string& name) { return mRoad->UI().NumHandlersFromTopToTarget(name) == 0; }
    // Back at the main menu: nothing online above it, no task running.
    bool AtMainMenu() {
        const std::string stack = mRoad->Stack();
        return Top("MainMenu") && stack.find("Online") == std::string::npos &&
               stack.find("Ping") == std::string::npos && Net().mCurrentTask == 0 &&
               !Net().IsShutdownRequested();
    }
    // From the main menu: Versus, Ranked, the search row: the confirm dialog, its rating shown.
    void ToConfirm() {
        mRoad->Frames(90);  // the menu's sub-screen comes back first
        UIMainMenuHandler* menu = mRoad->Menu();
        ASSERT_NE(menu, nullptr);
        if (menu->MenuMode() == 0) {
            mRoad->ToCarouselEntry("ACT_VS_SUB");
            ASSERT_EQ(menu->Carousel().Active().action, "ACT_VS_SUB");
            mRoad->Press(kReturn);
            mRoad->Frames(60);
        }
        ASSERT_EQ(menu->MenuMode(), 1);
        for (int i = 0; i < 8 && menu->Subscreen().Selected() != nullptr &&
                        menu->Subscreen().Selected()->keyword != "ACT_ONLINE_RANKED_OPTIONS";
             ++i) {
            mRoad->Press(kDown);
            mRoad->Frames(20);
        }
        ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_ONLINE_RANKED_OPTIONS");
        mRoad->Press(kReturn);
        ASSERT_TRUE(mRoad->FramesUntilOnStack("Online_RankedOptions", 30)) << mRoad->Stack();
        mRoad->Frames(40);
        mRoad->Press(kJab);
        // The dialog asks for the rating first; the loader reads it from the service.
        ASSERT_TRUE(RealFramesUntil([&] {
            const auto* dialog = dynamic_cast<const UIConfirmRankedHandler*>(
                mRoad->UI().GetActiveView("Online_RankedConfirm"));
            return dialog != nullptr && Top("Online_RankedConfirm") &&
                   dialog->Flow().PlaceBeginPlayed();
        })) << mRoad->Stack();
        EXPECT_TRUE(Net().mHasTrueSkill);
        mRoad->Frames(20);
    }
    // Confirmed: the searching screen and the loader; the room is created and waits.
    void ToWaitingRoom() {
        mRoad->Press(kJab);
        ASSERT_TRUE(RealFramesUntil([&] {
            return mRoad->OnStack("Online_RankedSearch") && mRoad->OnStack("OnlineLoader") &&
                   Net().mCurrentStatus == NetworkManager::STATUS_WAITING_FOR_OPPONENT;
        })) << mRoad->Stack()
            << " status " << Net().mCurrentStatus;
    }
    // Select, again every second while the same screen stays on top with nothing started (a
    // press in a frame whose screens are being rebuilt reaches none of them).
    bool CancelBackToMainMenu() {
        const std::string top = mRoad->Stack();
        int frames = 0;
        return RealFramesUntil([&] {
            if (frames++ % 60 == 0 && mRoad->Stack() == top && !Net().IsShutdownRequested()) {
                mRoad->Press(kSelect);
            }
            return AtMainMenu();
        });
    }
    std::string State() {
        const auto* loader = dynamic_cast<const UIGenericOnlineLoaderHandler*>(
            mRoad->UI().GetActiveView("OnlineLoader"));
        const std::string shown = loader != nullptr && loader->StatusLabel() != nullptr
                                      ? loader->StatusLabel()->GetText().CStr()
                                      : "";
        return mRoad->Stack() + "[" + shown + "] " + "task " + std::to_string(Net().mCurrentTask) +
               " status " + std::to_string(Net().mCurrentStatus) + " shutdown " +
               std::to_string(Net().IsShutdownRequested());
    }

private:
    GameRoad* mRoad;
};

class OnlineRoadGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mService.Port(), 0);
        // A rival that has gone must fail the test's checks, not end its process.
        signal(SIGPIPE, SIG_IGN);
        // The rival's process starts before this one opens its window.
        int control[2];
        int reports[2];
        ASSERT_EQ(pipe(control), 0);
        ASSERT_EQ(pipe(reports), 0);
        mRival.pid = fork();
        ASSERT_GE(mRival.pid, 0);
        if (mRival.pid == 0) {
            close(control[1]);
            close(reports[0]);
            _exit(RunRival(mService.Address(), mDirs.file("rival"), control[0], reports[1]));
        }
        close(control[0]);
        close(reports[1]);
        mRival.control = control[1];
        mRival.reports = reports[0];
    }
    void TearDown() override {
        if (mRival.pid > 0) {
            // The rival ends on 'Q' or when its pipe closes, after its round (itself bounded).
            WriteByte(mRival.control, 'Q');
            close(mRival.control);
            int status = -1;
            EXPECT_EQ(waitpid(mRival.pid, &status, 0), mRival.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            close(mRival.reports);
        }
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    Rival mRival;
};

TEST_F(OnlineRoadGL, RankedThroughConfirmSearchAndPingToCharacterSelectAndSelectAtEachStep) {
    TempDir user;
    const std::string address = mService.Address();
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    ScopedEnv platform("VANTORELLE_PLATFORM", address.c_str());
    ScopedEnv id("VANTORELLE_USER_ID", "911");
    ScopedEnv name("VANTORELLE_USER_NAME", "Player");
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    GameRoad road(&clock, 1);
    OnlineRoad online(&road);
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();

    // 1. Select on the confirm dialog.
    online.ToConfirm();
    WritePng(TestOutputPath("online-road-confirm"), ReadWindowPixels(0, 0, 1280, 720));
    ASSERT_TRUE(online.CancelBackToMainMenu()) << online.State();

    // 2. Select on the loader while the room waits for an opponent.
    online.ToConfirm();
    online.ToWaitingRoom();
    WritePng(TestOutputPath("online-road-searching"), ReadWindowPixels(0, 0, 1280, 720));
    ASSERT_TRUE(online.CancelBackToMainMenu()) << online.State();

    // 3. The rival joins; Select on the ping confirmation declines the match, and Select on the
    // loader's message goes back to the menu.
    online.ToConfirm();
    online.ToWaitingRoom();
    ASSERT_TRUE(WriteByte(mRival.control, 'S'));
    ASSERT_TRUE(online.RealFramesUntil([&] { return online.Top("PingConfirm"); })) << road.Stack();
    online.RealFrames(30);
    road.Press(kSelect);
    ASSERT_TRUE(online.RealFramesUntil([&] {
        const auto* loader = dynamic_cast<const UIGenericOnlineLoaderHandler*>(
            road.UI().GetActiveView("OnlineLoader"));
        return online.Top("OnlineLoader") && loader != nullptr &&
               loader->StatusLabel() != nullptr && online.Net().mCurrentTask == 0 &&
               !online.Net().IsShutdownRequested();
    })) << road.Stack();
    char outcome = 0;
    ASSERT_TRUE(ReadByte(mRival.reports, &outcome));
    EXPECT_EQ(outcome, 'E');  // declined: the rival's task ended without a match
    ASSERT_TRUE(online.CancelBackToMainMenu()) << online.State();

    // 4. The rival joins again; both accept and the match goes to an online character select.
    online.ToConfirm();
    online.ToWaitingRoom();
    ASSERT_TRUE(WriteByte(mRival.control, 'S'));
    ASSERT_TRUE(online.RealFramesUntil([&] { return online.Top("PingConfirm"); })) << road.Stack();
    const auto* ping =
        dynamic_cast<const UIOptionsHandler*>(road.UI().GetActiveView("PingConfirm"));
    ASSERT_NE(ping, nullptr);
    online.RealFrames(40);
    EXPECT_FALSE(ping->PingColour().empty());  // the rival's ping measured and shown
    WritePng(TestOutputPath("online-road-ping"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kJab);
    ASSERT_TRUE(online.RealFramesUntil([&] {
        return GameState::pScene->mSceneState == Scene::SCENE_CHAR_SELECT &&
               road.OnStack("CharSelectBackground");
    })) << road.Stack()
        << " status " << online.Net().mCurrentStatus;
    EXPECT_EQ(GameState::pScene->mFightType, Scene::FIGHT_TYPE_ONLINE);
    ASSERT_TRUE(ReadByte(mRival.reports, &outcome));
    EXPECT_EQ(outcome, 'C');
    online.RealFrames(120);
    // The online screens under character select are no longer drawn.
    for (const char* view : {"Online_RankedConfirm", "Online_RankedSearch"}) {
        Dodov::Scene* main = road.UI().GetActiveScene("Main.gbs");
        EXPECT_TRUE(main == nullptr || main->GetActiveView(view) == nullptr) << view;
    }
    EXPECT_TRUE(road.OnStack("CharSelectBackground")) << online.State();
    WritePng(TestOutputPath("online-road-charselect"), ReadWindowPixels(0, 0, 1280, 720));
    GameState::DeInit();
}

}  // namespace
