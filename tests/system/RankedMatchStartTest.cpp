// The start of a ranked match between two game processes on a real platform service
// (build/bin/platformd on a loopback port chosen at run time): the host's room, the guest's join,
// the ping confirmation over the real peer link answered in either order, then the count to
// character select. Each side is held at the count's first frame until both have agreed, so the
// test decides what happens next: both go on and reach character select, or one side leaves the
// room while the other is still counting, and the one left behind ends its task with the
// opponent's departure shown in a loader it can back out of. Every wait is on an event (pipes,
// the service socket, the peer link) with a generous deadline.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "tests/common/PipeIo.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/Network/PeerLinkHooks.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "ui/views/manager/RemoteCharSelect2.h"

namespace {

using pipeio::ReadAll;
using pipeio::WriteAll;

// The online manager's view of the game: the loader it opens and what it shows in it, with the
// real peer link underneath.
class StartHooks final : public PeerLinkHooks {
public:
    void AddView(const char* view) override {
        if (std::strcmp(view, "OnlineLoader") == 0) {
            ++loadersOpened;
            loaderUp = true;
        }
    }
    void SendText(const char* view, int id, const std::string& text) override {
        if (id == 0 && view != nullptr && std::strcmp(view, "OnlineLoader") == 0) {
            loaderText = text;
        }
    }
    void ScheduleRemoveView(int count, bool) override {
        // The manager removes the loader (the top screen) once the rating post is done.
        if (count >= 1) {
            loaderUp = false;
        }
    }
    int NumHandlersFromTopToTarget(const char* view) override {
        return std::strcmp(view, "OnlineLoader") == 0 && loaderUp ? 0 : -1;
    }
    void EnterOnlineCharacterSelect(bool) override { ++characterSelects; }

    std::string loaderText;
    int loadersOpened = 0;
    bool loaderUp = false;
    int characterSelects = 0;
};

// Words from the test to a side.
constexpr char kSearch = 's';       // guest: the host's room is up, search
constexpr char kAcceptNow = 'a';    // accept at once
constexpr char kAcceptAfter = 'b';  // accept once the opponent's acceptance is heard
constexpr char kGoOn = 'g';         // go on counting
constexpr char kLeave = 'l';        // leave the room (the game's shutdown request)
constexpr char kLeft = 'w';         // the opponent is leaving: wait for it, then go on

// Stages a side reports.
constexpr char kRoomUp = 'R';
constexpr char kAtPing = 'P';
constexpr char kCounting = 'C';
constexpr char kGone = 'D';

struct Outcome {
    int32_t failedAt = 0;  // 0 when every wait of the side ended in its event
    int32_t characterSelects = 0;
    int32_t loadersOpened = 0;
    int32_t finalTask = -1;
    int32_t finalStatus = -1;
    char error[48] = {};
};

// A frame of the game's online work.
bool Frames(NetworkManager* net, const std::function<bool()>& done) {
    return PacedFrames([&] {
        theRCS2.Tick();
        net->Update();
        return done();
    });
}

// A frame of a side held in its count: the platform's callbacks and the peer link run, the
// manager does not.
bool HeldFrames(const std::function<bool()>& done) {
    return PacedFrames([&] {
        theRCS2.Tick();
        return done();
    });
}

int RunSide(const std::string& address, bool host, int control, int reports,
            const std::string& dir) {
    PlatformSession session(address, host ? 9401 : 9402, host ? "Hale" : "Gale", dir);
    HeadlessFight f;
    f.Step();
    StartHooks hooks;
    PreconnectSockets sockets;
    NetworkManagerHooks::Installation installHooks(&hooks);
    MatchmakingHooks::Installation installSockets(&sockets);
    NetworkManager& net = f.scene.mNetworkManager;
    net.InitializeNetwork();
    Outcome outcome;
    auto finish = [&](int32_t failedAt) {
        outcome.failedAt = failedAt;
        outcome.characterSelects = hooks.characterSelects;
        outcome.loadersOpened = hooks.loadersOpened;
        outcome.finalTask = net.mCurrentTask;
        outcome.finalStatus = net.mCurrentStatus;
        std::snprintf(outcome.error, sizeof outcome.error, "%s", hooks.loaderText.c_str());
        return WriteAll(reports, &outcome, sizeof outcome) ? 0 : 9;
    };
    char word = 0;
    if (!host && (!ReadAll(control, &word, 1) || word != kSearch)) {
        return finish(1);
    }
    OptionsContainer options;
    options.SetOptionString("Region", "EU");
    options.SetOptionString("SearchRegion", "Any");
    hooks.loaderUp = true;  // the start operation opens the loader
    net.FindRankedMatchWithSkillCheck(options);
    bool toldRoom = false;
    if (!Frames(&net,
                [&] {
                    if (host && !toldRoom &&
                        net.mCurrentStatus == NetworkManager::STATUS_WAITING_FOR_OPPONENT) {
                        toldRoom = WriteAll(reports, &kRoomUp, 1);
                    }
                    return net.mCurrentStatus == NetworkManager::STATUS_CONFIRMING_PING &&
                           theRCS2.IsConnected();
                }) ||
        !WriteAll(reports, &kAtPing, 1) || !ReadAll(control, &word, 1)) {
        return finish(2);
    }
    bool answered = false;
    const bool afterTheOpponent = word == kAcceptAfter;
    if (!Frames(&net,
                [&] {
                    if (!answered && (!afterTheOpponent || theRCS2.TheirStatus() == 1)) {
                        answered = true;
                        hooks.Answer("accept");
                    }
                    return net.mCurrentStatus == NetworkManager::STATUS_WAITING_TO_START ||
                           net.mCurrentTask == NetworkManager::TASK_NONE;
                }) ||
        net.mCurrentStatus != NetworkManager::STATUS_WAITING_TO_START) {
        return finish(3);
    }
    // Held in the count until the test says how the match goes on.
    if (!WriteAll(reports, &kCounting, 1)) {
        return finish(4);
    }
    bool heard = false;
    if (!HeldFrames([&] {
            pollfd wait{control, POLLIN, 0};
            heard = poll(&wait, 1, 0) > 0;
            return heard;
        }) ||
        !ReadAll(control, &word, 1)) {
        return finish(5);
    }
    if (word == kLeave) {
        net.SetShutdownRequest(true, 0, false);
        if (!Frames(&net, [&] { return !net.IsShutdownRequested(); })) {
            return finish(6);
        }
        WriteAll(reports, &kGone, 1);
        return finish(0);
    }
    if (word == kLeft) {
        // The member change reaches the ranked helper in the callbacks, still inside the count.
        if (!HeldFrames([&] { return net.mNotice == NetworkCommon::NETWORK_NOTICE_TASK_FAILED; })) {
            return finish(7);
        }
    }
    const bool ended = Frames(&net, [&] {
        return hooks.characterSelects > 0 ||
               (net.mCurrentTask == NetworkManager::TASK_NONE && !net.IsShutdownRequested() &&
                net.mCurrentStatus == NetworkManager::STATUS_NOT_INITIALIZED);
    });
    if (word == kGoOn && ended) {
        // Stays in the room until the test has both outcomes: leaving would end the other's.
        WriteAll(reports, &kGone, 1);
        const int32_t result = finish(0);
        ReadAll(control, &word, 1);
        net.SetShutdownRequest(true, 0, false);
        Frames(&net, [&] { return !net.IsShutdownRequested(); });
        return result;
    }
    return finish(ended ? 0 : 8);
}

struct Side {
    pid_t pid = -1;
    int control = -1;
    int reports = -1;
};

constexpr int kHost = 0;
constexpr int kGuest = 1;
constexpr int kNobody = -1;

class RankedMatchStart : public ::testing::Test {
protected:
    void Start() {
        ASSERT_NE(mService.Port(), 0);
        signal(SIGPIPE, SIG_IGN);
        for (int s = 0; s < 2; ++s) {
            int control[2];
            int reports[2];
            ASSERT_EQ(pipe(control), 0);
            ASSERT_EQ(pipe(reports), 0);
            mSides[s].pid = fork();
            ASSERT_GE(mSides[s].pid, 0);
            if (mSides[s].pid == 0) {
                close(control[1]);
                close(reports[0]);
                if (s == kGuest) {
                    close(mSides[kHost].control);
                    close(mSides[kHost].reports);
                }
                _exit(RunSide(mService.Address(), s == kHost, control[0], reports[1],
                              mDirs.file(s == kHost ? "host" : "guest")));
            }
            close(control[0]);
            close(reports[1]);
            mSides[s].control = control[1];
            mSides[s].reports = reports[0];
        }
    }
    // Reads one stage byte from a side; false when it sent its outcome (or died) instead.
    bool Expect(int side, char stage) {
        char got = 0;
        if (!ReadAll(mSides[side].reports, &got, 1)) {
            return false;
        }
        EXPECT_EQ(got, stage) << "side " << side;
        return got == stage;
    }
    void Tell(int side, char word) { ASSERT_TRUE(WriteAll(mSides[side].control, &word, 1)); }
    Outcome Result(int side) {
        Outcome outcome;
        EXPECT_TRUE(ReadAll(mSides[side].reports, &outcome, sizeof outcome)) << side;
        return outcome;
    }
    void TearDown() override {
        for (Side& side : mSides) {
            if (side.pid <= 0) {
                continue;
            }
            WriteAll(side.control, "q", 1);
            close(side.control);
            int status = -1;
            EXPECT_EQ(waitpid(side.pid, &status, 0), side.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            close(side.reports);
        }
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    Side mSides[2];
};

struct Case {
    const char* name;
    int firstToAccept;
    int leaver;  // leaves the room while the other counts, or kNobody
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RankedMatchStartCases : public RankedMatchStart,
                              public ::testing::WithParamInterface<Case> {};

TEST_P(RankedMatchStartCases, BothAcceptInEitherOrderAndALeaveInTheCountIsTheOpponentLeaving) {
    const Case c = GetParam();
    Start();
    ASSERT_TRUE(Expect(kHost, kRoomUp));
    Tell(kGuest, kSearch);
    ASSERT_TRUE(Expect(kHost, kAtPing));
    ASSERT_TRUE(Expect(kGuest, kAtPing));
    const int second = 1 - c.firstToAccept;
    Tell(c.firstToAccept, kAcceptNow);
    Tell(second, kAcceptAfter);
    // Both agreed: each is in its count, neither has gone on.
    ASSERT_TRUE(Expect(kHost, kCounting));
    ASSERT_TRUE(Expect(kGuest, kCounting));
    if (c.leaver == kNobody) {
        Tell(kHost, kGoOn);
        Tell(kGuest, kGoOn);
        for (const int side : {kHost, kGuest}) {
            ASSERT_TRUE(Expect(side, kGone)) << c.name;
            const Outcome outcome = Result(side);
            EXPECT_EQ(outcome.failedAt, 0) << c.name << " side " << side;
            EXPECT_EQ(outcome.characterSelects, 1) << c.name << " side " << side;
            EXPECT_EQ(outcome.finalTask, NetworkManager::TASK_NONE) << c.name;
        }
        return;
    }
    const int stayer = 1 - c.leaver;
    Tell(c.leaver, kLeave);
    ASSERT_TRUE(Expect(c.leaver, kGone)) << c.name;
    EXPECT_EQ(Result(c.leaver).failedAt, 0) << c.name;
    Tell(stayer, kLeft);
    const Outcome left = Result(stayer);
    EXPECT_EQ(left.failedAt, 0) << c.name;
    // No match without the opponent: the task ends and says why.
    EXPECT_EQ(left.characterSelects, 0) << c.name;
    EXPECT_STREQ(left.error, "ERROR_JOINING_NO_LONGER_AVAILABLE") << c.name;
    EXPECT_EQ(left.finalTask, NetworkManager::TASK_NONE) << c.name;
    EXPECT_EQ(left.finalStatus, NetworkManager::STATUS_NOT_INITIALIZED) << c.name;
    // The loader had gone with the rating post: it comes back to show the departure (the
    // first opening is the search's own).
    EXPECT_EQ(left.loadersOpened, 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Orders, RankedMatchStartCases,
                         ::testing::Values(Case{"HostFirstNobodyLeaves", kHost, kNobody},
                                           Case{"GuestFirstNobodyLeaves", kGuest, kNobody},
                                           Case{"HostFirstGuestLeaves", kHost, kGuest},
                                           Case{"HostFirstHostLeaves", kHost, kHost},
                                           Case{"GuestFirstGuestLeaves", kGuest, kGuest},
                                           Case{"GuestFirstHostLeaves", kGuest, kHost}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
