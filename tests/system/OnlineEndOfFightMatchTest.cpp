// Two games at the end of an online match, each its own process signed in to a real platform
// service (build/bin/platformd on a loopback port chosen at run time), their peer links talking
// over UDP on 127.0.0.1: each has fought the sample match to its end, goes through the online end
// of fight of an unranked room into the rematch menu, and its player chooses (or not); the
// choices travel over the peer link and both sides carry out the same result: a rematch, the
// character select, the main menu when one player leaves, and the main menu when the opponent's
// game goes away. The processes run in real time: every wait is on an event (pipes, the service
// socket) or a frame count, with a generous deadline.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/Network/NetworkManager.h"
#include "tests/common/PipeIo.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "ui/views/manager/RemoteCharSelect2.h"

namespace {

using pipeio::ReadAll;
using pipeio::WriteAll;

// What one player does in the rematch menu.
struct Plan {
    const char* choice;  // the menu's choice word; null: the player never chooses
    bool leaves;         // the game goes away (its link hangs up) once the menu is open
};

struct Where {
    uint64_t user = 0;
    uint16_t port = 0;
};

struct Report {
    int32_t failedAt = 0;
    int32_t finalState = -1;
    int32_t cursor[2] = {-2, -2};
    int32_t outcome = -1;
    int32_t worldIndex = -1;
    // The online manager's status: 0 once leaving has shut its work down, 1 after the room's
    // task ended with the match.
    int32_t onlineStatus = -1;
    int32_t linkHungUp = 0;
};

int RunGame(const std::string& address, bool host, Plan plan, int control, int reports,
            const std::string& dir) {
    Report report;
    PlatformSession session(address, host ? 911 : 912, host ? "Host" : "Guest", dir);
    Where me;
    me.user = SteamUser()->GetSteamID().ConvertToUint64();
    me.port = SteamNetworking_GetLocalPort();
    Where them;
    if (!WriteAll(reports, &me, sizeof me) || !ReadAll(control, &them, sizeof them)) {
        return 2;
    }
    if (!SteamNetworking_RegisterPeer(them.user, "127.0.0.1", them.port)) {
        report.failedAt = 1;
    }

    // The sample match fought to its end: a short round, one to win.
    HeadlessFight f(5, 1);
    for (int i = 0; i < 4000 && f.scene.mSceneState != Scene::SCENE_QUICK_RESTART; ++i) {
        f.Step();
    }
    if (f.scene.mSceneState != Scene::SCENE_QUICK_RESTART) {
        report.failedAt = 2;
    }
    report.outcome = f.scene.mFight.mRoundResult;
    // Both links start together: the fights above take each process its own time, and a link
    // started many seconds before the other's would time out before it is ever answered.
    const char fought = 1;
    char go = 0;
    if (!WriteAll(reports, &fought, 1) || !ReadAll(control, &go, 1)) {
        return 3;
    }
    // Now as the online match it was: an unranked room, this side player 1 or 2.
    Scene& scene = f.scene;
    scene.mFightType = Scene::FIGHT_TYPE_ONLINE;
    scene.mNetworkManager.mMatchKind = NetworkManager::MATCH_UNRANKED;
    scene.mNetworkManager.mConnection.iAmPlayer2 = !host;
    theRCS2.Init(CSteamID(them.user), host);
    if (!PacedFrames([] {
            theRCS2.Tick();
            theRCS2.UpdateMyState(RemoteCharSelect2::SyncData());
            return theRCS2.IsConnected();
        })) {
        report.failedAt = 3;
    }
    // Both links are up before either side goes on, as they were all through the online fight:
    // a side that leaves at once would otherwise hang up before the other's link ever counted as
    // connected. Each keeps its link going while it waits.
    const char linked = 1;
    if (!WriteAll(reports, &linked, 1) || !PacedFrames([&] {
            theRCS2.Tick();
            theRCS2.UpdateMyState(RemoteCharSelect2::SyncData());
            pollfd wait{control, POLLIN, 0};
            return poll(&wait, 1, 0) > 0 && ReadAll(control, &go, 1);
        })) {
        return 3;
    }
    scene.SetSceneState(Scene::SCENE_ONLINE_FIGHT_END, true);

    const int mine = host ? 0 : 1;
    const std::string key = "OPT_STR_RESTARTCHOICE" + std::to_string(mine);
    bool chosen = false;
    bool left = false;
    const auto menuOpen = [&scene] {
        return scene.mSceneState == Scene::SCENE_QUICK_RESTART &&
               GameOptions::GetAsString(scene.mGameOptions, "OPT_STR_RESTARTACTION", "") ==
                   "inrestartmenu";
    };
    const bool done = PacedFrames([&] {
        theRCS2.Tick();
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        if (!left) {
            scene.Update(true, inputs);
        }
        if (menuOpen() && !chosen) {
            chosen = true;
            if (plan.leaves) {
                // The game goes away: its link says so once and falls silent.
                theRCS2.HangUp(false, true);
                left = true;
            } else if (plan.choice != nullptr) {
                GameOptions::Set(&scene.mGameOptions, key, plan.choice);
            }
        }
        return left || (scene.mSceneState != Scene::SCENE_QUICK_RESTART &&
                        scene.mSceneState != Scene::SCENE_ONLINE_FIGHT_END);
    });
    if (!done) {
        report.failedAt = 4;
    }
    report.finalState = scene.mSceneState;
    report.cursor[0] = scene.mFightEndMenuValues[0];
    report.cursor[1] = scene.mFightEndMenuValues[1];
    report.worldIndex = scene.mWorlds.GetWorldIndex();
    report.onlineStatus = scene.mNetworkManager.GetCurrentStatus();
    report.linkHungUp = theRCS2.mHungUp ? 1 : 0;
    if (!WriteAll(reports, &report, sizeof report)) {
        return 5;
    }
    // Keeps its link answering until the test has both reports.
    char end = 0;
    ReadAll(control, &end, 1);
    return 0;
}

class OnlineEndOfFightMatch : public ::testing::Test {
protected:
    struct Game {
        pid_t pid = -1;
        int control = -1;
        int reports = -1;
    };

    void Play(const Plan (&plans)[2], Report (&reports)[2]) {
        ASSERT_NE(mService.Port(), 0);
        for (int g = 0; g < 2; ++g) {
            int control[2];
            int out[2];
            ASSERT_EQ(pipe(control), 0);
            ASSERT_EQ(pipe(out), 0);
            mGames[g].pid = fork();
            ASSERT_GE(mGames[g].pid, 0);
            if (mGames[g].pid == 0) {
                close(control[1]);
                close(out[0]);
                if (g == 1) {
                    close(mGames[0].control);
                    close(mGames[0].reports);
                }
                _exit(RunGame(mService.Address(), g == 0, plans[g], control[0], out[1],
                              mDirs.file(g == 0 ? "host" : "guest")));
            }
            close(control[0]);
            close(out[1]);
            mGames[g].control = control[1];
            mGames[g].reports = out[0];
        }
        // Each learns where the other is reached.
        Where where[2];
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(ReadAll(mGames[g].reports, &where[g], sizeof where[g])) << g;
        }
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(WriteAll(mGames[g].control, &where[1 - g], sizeof where[1 - g])) << g;
        }
        // Two meeting points: both fights fought, then both links up.
        for (int point = 0; point < 2; ++point) {
            for (int g = 0; g < 2; ++g) {
                char reached = 0;
                ASSERT_TRUE(ReadAll(mGames[g].reports, &reached, 1)) << g << " " << point;
            }
            for (int g = 0; g < 2; ++g) {
                const char go = 1;
                ASSERT_TRUE(WriteAll(mGames[g].control, &go, 1)) << g << " " << point;
            }
        }
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(ReadAll(mGames[g].reports, &reports[g], sizeof reports[g])) << g;
        }
        for (Game& game : mGames) {
            const char end = 0;
            WriteAll(game.control, &end, 1);
            close(game.control);
            int status = -1;
            ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            close(game.reports);
            game.pid = -1;
        }
    }
    ~OnlineEndOfFightMatch() override {
        for (Game& game : mGames) {
            if (game.pid > 0) {
                kill(game.pid, SIGKILL);
                waitpid(game.pid, nullptr, 0);
            }
        }
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    Game mGames[2];
};

TEST_F(OnlineEndOfFightMatch, BothSidesCarryOutTheChoicesTheyExchangedOverThePeerLink) {
    struct Case {
        const char* name;
        Plan plans[2];
        int states[2];
        int cursor[2];
        bool shutdown;
    } cases[] = {
        {"both again: the same match",
         {{"Again", false}, {"Again", false}},
         {Scene::SCENE_FIGHT, Scene::SCENE_FIGHT},
         {0, 0},
         false},
        {"one changes characters",
         {{"ChangeCharacter", false}, {"Again", false}},
         {Scene::SCENE_CHAR_SELECT, Scene::SCENE_CHAR_SELECT},
         {1, 0},
         false},
        // The host never chooses: the guest's leaving decides for both.
        {"one leaves for the main menu",
         {{nullptr, false}, {"ToMain", false}},
         {Scene::SCENE_EXIT_TO_MM, Scene::SCENE_EXIT_TO_MM},
         {0, 5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report reports[2];
        Play(c.plans, reports);
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(g);
            EXPECT_EQ(reports[g].failedAt, 0);
            EXPECT_EQ(reports[g].finalState, c.states[g]);
            EXPECT_EQ(reports[g].cursor[0], c.cursor[0]);
            EXPECT_EQ(reports[g].cursor[1], c.cursor[1]);
            EXPECT_EQ(reports[g].onlineStatus, c.shutdown ? NetworkManager::STATUS_NOT_INITIALIZED
                                                          : NetworkManager::STATUS_INITIALIZED);
            EXPECT_EQ(reports[g].linkHungUp != 0, c.shutdown);
        }
        // The same fight on both sides, and the same stage for the next one.
        EXPECT_EQ(reports[0].outcome, reports[1].outcome);
        EXPECT_EQ(reports[0].worldIndex, reports[1].worldIndex);
    }
}

TEST_F(OnlineEndOfFightMatch, AnOpponentWhoseGameGoesAwaySendsThePlayerToTheMainMenu) {
    const Plan plans[2] = {{"Again", false}, {nullptr, true}};
    Report reports[2];
    Play(plans, reports);
    EXPECT_EQ(reports[0].failedAt, 0);
    EXPECT_EQ(reports[0].finalState, Scene::SCENE_EXIT_TO_MM);
    EXPECT_EQ(reports[0].cursor[0], 5);
    EXPECT_EQ(reports[0].cursor[1], 5);
    EXPECT_EQ(reports[0].linkHungUp, 1);
    EXPECT_EQ(reports[1].failedAt, 0);
}

}  // namespace
