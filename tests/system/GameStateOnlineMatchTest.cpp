// Two games meet online through a real platform service (build/bin/platformd on a loopback port
// chosen at run time), each its own process with its own scene and online manager: the host's
// ranked task reads its rating, finds no room and creates one; the other's finds that room and
// joins it. Both confirm the ping over the peer link, reach an online character select, exchange
// their teams over the peer link and play the sample fight over UDP with rollback, started from
// the manager's connection information and the link's sockets; every frame both confirmed has
// the same checksum. The ranked result is posted and read back from the leaderboards. A declined
// ping ends both tasks with their keys. The processes run in real time: every wait is on an
// event (pipes, the service socket) with a generous deadline.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "tests/common/PipeIo.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/Network/PeerLinkHooks.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/system/OnlineFightPeer.h"
#include "ui/views/manager/RemoteCharSelect2.h"

namespace {

using pipeio::ReadAll;
using pipeio::WriteAll;

constexpr int kTarget = 600;
constexpr int kMaxTrace = 32;

// What the online manager shows and does to the game, with the real peer link underneath.
class GameHooks final : public PeerLinkHooks {
public:
    void SendText(const char* view, int id, const std::string& text) override {
        if (id == 0 && view != nullptr && std::strcmp(view, "OnlineLoader") == 0) {
            loaderText = text;
        }
        if (id == 5) {
            commands.push_back(text);
        }
    }
    void SendScoreState(int state) override { scoreStates.push_back(state); }
    void StatusChanged(int, int status) override { trace.push_back(status); }
    void EnterOnlineCharacterSelect(bool) override { ++characterSelects; }
    void SetFightRandomSeed(int seed) override { SlotOpChain::SetCurrentRandomSeed(seed); }

    std::string loaderText;
    std::vector<std::string> commands;
    std::vector<int> scoreStates;
    std::vector<int> trace{0};
    int characterSelects = 0;
};

enum class Ending : int32_t { Fight = 0, HostDeclines = 1, GuestDeclines = 2 };

struct Report {
    int32_t failedAt = 0;  // 0 when every step the process relies on held
    int32_t traceLength = 0;
    int32_t trace[kMaxTrace] = {};
    // The statuses of the result's submission after the fight.
    int32_t postTraceLength = 0;
    int32_t postTrace[kMaxTrace] = {};
    int32_t seed = 0;
    int32_t iAmPlayer2 = 0;
    int32_t theirCharacter = -1;
    int32_t confirmed = -1;
    int32_t characterSelects = 0;
    int32_t socketsMade = 0;
    int32_t fellBack = 0;
    int32_t finalTask = -1;
    int32_t scoresUpdated = 0;
    char error[48] = {};
    int32_t onlineCancels = 0;
};

using Checksums = std::array<int32_t, kTarget + 1>;
Checksums gChecksums;

// A peer-to-peer session asks for no checksum; the test takes every frame's all the same.
bool SaveAndKeepChecksum(unsigned char** buffer, int* length, int* checksum, int frame) {
    int sum = 0;
    const bool saved = GameState::gcreateSaveState(buffer, length, &sum, frame);
    if (checksum != nullptr) {
        *checksum = sum;
    }
    if (saved && frame >= 0 && frame <= kTarget) {
        gChecksums[static_cast<size_t>(frame)] = sum;
    }
    return saved;
}

bool SessionRollsBack() {
    return GameState::GGPOIsRollback();
}

// One frame of the game's online work: the platform's callbacks, the peer link, the manager.
bool Frames(NetworkManager* net, const std::function<bool()>& done) {
    return PacedFrames([&] {
        theRCS2.Tick();
        net->Update();
        return done();
    });
}

// Plays the fight of the match the manager found, answering the checksums of the frames both
// sides confirmed; false when the session could not run.
bool PlayFight(HeadlessFight& f, NetworkManager& net, Report* report) {
    char address[NetworkManager::kAddressBytes] = {};
    int localPort = -1;
    int remotePort = -1;
    bool iAmPlayer2 = false;
    int seed = -1;
    if (!net.GetConnectionInformation(address, localPort, remotePort, iAmPlayer2, seed)) {
        return false;
    }
    unsigned listenSocket = ~0u;
    unsigned connectSocket = ~0u;
    theRCS2.GetSteamSockets(listenSocket, connectSocket);
    report->socketsMade = listenSocket != ~0u && connectSocket != ~0u ? 1 : 0;
    report->fellBack = theRCS2.IsUsingBadNetworking() ? 1 : 0;
    // Both sides draw the fight's random numbers from the shared seed.
    SlotOpChain::SetCurrentRandomSeed(seed);
    SoundChooser::SetCurrentRandomSeed(seed);
    GameState::pScene = &f.scene;
    gChecksums.fill(-1);
    GGPOSessionCallbacks callbacks{};
    callbacks.start_game = &GameState::gTESTggpoBegin;
    callbacks.save_state = &SaveAndKeepChecksum;
    callbacks.load_state = &GameState::gloadSaveState;
    callbacks.log_state = &GameState::gGGPOLogGameState;
    callbacks.free_state = &GameState::gfreeSaveStateBuffer;
    callbacks.advance_frame = &GameState::gTESTggpoAdvance;
    callbacks.on_event = &GameState::gTESTggpoOnEvent;
    if (ggpo_start_session(&GameState::ggpo, &callbacks, "Vantorelle", 2, ZInput::kSerializedSize,
                           localPort, listenSocket) != GGPO_ERRORCODE_SUCCESS) {
        return false;
    }
    GGPOPlayer me{};
    me.size = sizeof me;
    me.type = GGPO_PLAYER_LOCAL;
    me.player_num = iAmPlayer2 ? 2 : 1;
    GGPOPlayer them{};
    them.size = sizeof them;
    them.type = GGPO_PLAYER_REMOTE;
    them.player_num = iAmPlayer2 ? 1 : 2;
    std::snprintf(them.ip_address, sizeof them.ip_address, "%s", address);
    them.port = static_cast<unsigned short>(remotePort);
    them.socket = connectSocket;
    GGPOPlayerHandle local = nullptr;
    GGPOPlayerHandle remote = nullptr;
    if (ggpo_add_player(GameState::ggpo, &me, &local) != GGPO_ERRORCODE_SUCCESS ||
        ggpo_add_player(GameState::ggpo, &them, &remote) != GGPO_ERRORCODE_SUCCESS ||
        ggpo_set_frame_delay(GameState::ggpo, local, 2) != GGPO_ERRORCODE_SUCCESS) {
        return false;
    }
    GameState::inputBufSize = ZInput::kSerializedSize;
    GameState::GGPOState = 5;
    const bool played = PlatformSession::PumpUntil([&] {
        theRCS2.Tick();
        net.Update();
        ggpo_idle(GameState::ggpo, 0);
        unsigned char bytes[ZInput::kSerializedSize] = {};
        unsigned char* cursor = bytes;
        ScriptedInput(iAmPlayer2 ? 1 : 0, GameState::GGPOGetCurrentFrame()).Serialize(cursor);
        if (ggpo_add_local_input(GameState::ggpo, local, bytes, ZInput::kSerializedSize) ==
            GGPO_ERRORCODE_SUCCESS) {
            onlinefight::PlaySynchronizedFrame(&f.scene);
        }
        report->confirmed = GameState::GGPOGetLastConfirmedFrame();
        return report->confirmed >= kTarget;
    });
    // The other side may still need this side's last inputs: keep answering a little longer.
    for (int i = 0; i < 200; ++i) {
        SteamAPI_RunCallbacks();
        ggpo_idle(GameState::ggpo, 1);
    }
    GameState::DeInitGGPO();
    GameState::GGPOState = 1;
    return played;
}

// One game. `control` carries the test's go (the guest waits for the host's room) and
// `reports` this process's report (and, after a fight, its checksums).
int RunGame(const std::string& address, bool host, Ending ending, int control, int reports,
            const std::string& dir) {
    Report report;
    PlatformSession session(address, host ? 901 : 902, host ? "Host" : "Guest", dir);
    HeadlessFight f;
    f.files.rollbackQuery = &SessionRollsBack;
    f.Step();
    GameHooks hooks;
    PreconnectSockets sockets;
    NetworkManagerHooks::Installation installHooks(&hooks);
    MatchmakingHooks::Installation installSockets(&sockets);
    NetworkManager& net = f.scene.mNetworkManager;
    net.InitializeNetwork();
    if (!host) {
        char go = 0;
        if (!ReadAll(control, &go, 1)) {
            return 2;
        }
    }
    OptionsContainer options;
    options.SetOptionString("Region", "EU");
    options.SetOptionString("SearchRegion", "Any");
    net.FindRankedMatchWithSkillCheck(options);
    auto keep = [](const std::vector<int>& statuses, int32_t* out, int32_t* length) {
        *length = 0;
        for (const int status : statuses) {
            if (*length < kMaxTrace) {
                out[(*length)++] = status;
            }
        }
    };
    bool told = false;
    bool answered = false;
    const bool iDecline = (ending == Ending::HostDeclines) == host && ending != Ending::Fight;
    const bool done = Frames(&net, [&] {
        if (host && !told && net.mCurrentStatus == NetworkManager::STATUS_WAITING_FOR_OPPONENT) {
            told = true;
            const char ready = 1;
            WriteAll(reports, &ready, 1);
        }
        // The player answers the dialog once the opponent's link is heard.
        if (!answered && net.mCurrentStatus == NetworkManager::STATUS_CONFIRMING_PING &&
            theRCS2.IsConnected()) {
            answered = true;
            hooks.Answer(iDecline ? "reject" : "accept");
        }
        if (ending != Ending::Fight) {
            // The decliner's task ends once it has answered. The other side's may end before its
            // player answers: a starved process can read the opponent's first packet and its
            // hang-up together, so its link never shows as connected.
            return (answered || !iDecline) && !net.IsShutdownRequested() && net.mCurrentTask == 0 &&
                   net.mCurrentStatus == 0;
        }
        return hooks.characterSelects > 0 && net.mCurrentTask == 0;
    });
    keep(hooks.trace, report.trace, &report.traceLength);
    hooks.trace.clear();
    report.characterSelects = hooks.characterSelects;
    report.finalTask = net.mCurrentTask;
    std::snprintf(report.error, sizeof report.error, "%s", hooks.loaderText.c_str());
    for (const std::string& command : hooks.commands) {
        report.onlineCancels += command == "onlinecancel" ? 1 : 0;
    }
    if (!done) {
        report.failedAt = 1;
    }
    char text[NetworkManager::kAddressBytes] = {};
    int localPort = 0;
    int remotePort = 0;
    bool iAmPlayer2 = false;
    int seed = 0;
    net.GetConnectionInformation(text, localPort, remotePort, iAmPlayer2, seed);
    report.seed = seed;
    report.iAmPlayer2 = iAmPlayer2 ? 1 : 0;

    if (done && ending == Ending::Fight) {
        // Character select over the peer link: each side's team, until both have the other's.
        RemoteCharSelect2::SyncData mine;
        mine.team[0].state = 8;
        mine.team[0].characterIndex = host ? 3 : 4;
        mine.selectDone = 1;
        RemoteCharSelect2::SyncData theirs;
        if (!Frames(&net, [&] {
                theRCS2.UpdateMyState(mine);
                theRCS2.GetRemoteState(&theirs);
                return theirs.selectDone == 1;
            })) {
            report.failedAt = 2;
        }
        theRCS2.DoneSending();
        report.theirCharacter = theirs.team[0].characterIndex;
        if (report.failedAt == 0 && !PlayFight(f, net, &report)) {
            report.failedAt = 3;
        }
        // The host won: the ranked result goes to both managers, the win to the leaderboard.
        net.SubmitRankedTrueSkill(0);
        if (!Frames(&net, [&] { return net.mCurrentTask == 0; })) {
            report.failedAt = 4;
        }
        keep(hooks.trace, report.postTrace, &report.postTraceLength);
        for (const int state : hooks.scoreStates) {
            report.scoresUpdated += state == 1 ? 1 : 0;
        }
    }
    if (!WriteAll(reports, &report, sizeof report)) {
        return 5;
    }
    if (ending == Ending::Fight && !WriteAll(reports, gChecksums.data(), sizeof gChecksums)) {
        return 6;
    }
    // Stays in the room until the test has both reports: leaving would end the other's task.
    char end = 0;
    ReadAll(control, &end, 1);
    net.SetShutdownRequest(true, 0, false);
    return Frames(&net, [&] { return !net.IsShutdownRequested(); }) ? 0 : 7;
}

struct Game {
    pid_t pid = -1;
    int control = -1;
    int reports = -1;
};

class OnlineMatch : public ::testing::Test {
protected:
    void Start(Ending ending) {
        ASSERT_NE(mService.Port(), 0);
        for (int g = 0; g < 2; ++g) {
            int control[2];
            int reports[2];
            ASSERT_EQ(pipe(control), 0);
            ASSERT_EQ(pipe(reports), 0);
            mGames[g].pid = fork();
            ASSERT_GE(mGames[g].pid, 0);
            if (mGames[g].pid == 0) {
                close(control[1]);
                close(reports[0]);
                if (g == 1) {
                    close(mGames[0].control);
                    close(mGames[0].reports);
                }
                _exit(RunGame(mService.Address(), g == 0, ending, control[0], reports[1],
                              mDirs.file(g == 0 ? "host" : "guest")));
            }
            close(control[0]);
            close(reports[1]);
            mGames[g].control = control[1];
            mGames[g].reports = reports[0];
        }
        // The guest searches once the host's room is up.
        char ready = 0;
        ASSERT_TRUE(ReadAll(mGames[0].reports, &ready, 1));
        const char go = 1;
        ASSERT_TRUE(WriteAll(mGames[1].control, &go, 1));
    }
    void Read(Report* reports, Checksums* sums) {
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(ReadAll(mGames[g].reports, &reports[g], sizeof reports[g])) << g;
            if (sums != nullptr) {
                ASSERT_TRUE(ReadAll(mGames[g].reports, sums[g].data(), sizeof sums[g])) << g;
            }
        }
    }
    void Finish() {
        for (Game& game : mGames) {
            const char end = 0;
            WriteAll(game.control, &end, 1);
            close(game.control);
        }
        for (Game& game : mGames) {
            int status = -1;
            ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            close(game.reports);
            game.pid = -1;
        }
    }
    ~OnlineMatch() override {
        for (Game& game : mGames) {
            if (game.pid > 0) {
                kill(game.pid, SIGKILL);
                waitpid(game.pid, nullptr, 0);
            }
        }
    }
    std::vector<int> Trace(const Report& report) {
        return std::vector<int>(report.trace, report.trace + report.traceLength);
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    Game mGames[2];
};

}  // namespace

TEST_F(OnlineMatch, ARankedRoomIsFoundJoinedConfirmedAndFoughtOverRollbackAndItsResultPosted) {
    Start(Ending::Fight);
    Report reports[2];
    Checksums sums[2];
    Read(reports, sums);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(reports[g].failedAt, 0) << g;
        EXPECT_EQ(reports[g].characterSelects, 1) << g;
        // The link's sockets carry the session unless the opponent's listen socket was not up
        // yet when this side connected; then the session runs on peer-to-peer packets.
        EXPECT_NE(reports[g].socketsMade, reports[g].fellBack) << g;
        EXPECT_GE(reports[g].confirmed, kTarget) << g;
        EXPECT_EQ(reports[g].scoresUpdated, 1) << g;
    }
    // The host reads its rating, finds no room, creates one and waits; the guest finds it and
    // joins; both take the connection information, confirm the ping, post the after-loss
    // rating and count to character select.
    EXPECT_EQ(Trace(reports[0]),
              (std::vector<int>{0, 1, 2, 1, 4, 5, 6, 7, 9, 10, 11, 3, 1, 13, 15, 1}));
    EXPECT_EQ(Trace(reports[1]),
              (std::vector<int>{0, 1, 2, 1, 4, 5, 6, 8, 10, 11, 3, 1, 13, 15, 1}));
    // After the fight: the result submitted, posted, and the end-of-fight wait.
    for (const Report& report : reports) {
        EXPECT_EQ(std::vector<int>(report.postTrace, report.postTrace + report.postTraceLength),
                  (std::vector<int>{16, 17, 1}));
    }
    EXPECT_EQ(reports[0].iAmPlayer2, 0);
    EXPECT_EQ(reports[1].iAmPlayer2, 1);
    EXPECT_EQ(reports[0].seed, reports[1].seed);
    EXPECT_EQ(reports[0].theirCharacter, 4);
    EXPECT_EQ(reports[1].theirCharacter, 3);
    int compared = 0;
    for (int frame = 0; frame <= kTarget; ++frame) {
        const int32_t a = sums[0][static_cast<size_t>(frame)];
        const int32_t b = sums[1][static_cast<size_t>(frame)];
        if (a != -1 && b != -1) {
            EXPECT_EQ(a, b) << "frame " << frame;
            ++compared;
        }
    }
    EXPECT_GT(compared, kTarget / 2);
    Finish();

    // The results as the service keeps them: the host's win on the wins board, and both
    // players' new ratings on the rating board.
    PlatformSession reader(mService.Address(), 903, "Reader", mDirs.file("reader"));
    ScoreboardManager_STEAM boards;
    ASSERT_TRUE(PlatformSession::PumpUntil(
        [&] { return boards.IsBoardFound(0) && boards.IsBoardFound(1); }));
    for (const unsigned board : {0u, 1u}) {
        ASSERT_EQ(boards.RequestScoreboard(1, 12, board), 0);
        ASSERT_TRUE(PlatformSession::PumpUntil(
            [&] { return boards.GetStatus() == ScoreboardManager_STEAM::SCOREBOARD_STATUS_DONE; }));
        std::vector<std::string> names;
        for (int i = 0; i < boards.GetNumEntries(); ++i) {
            std::string name;
            std::string score;
            std::string rank;
            uint64_t user = 0;
            bool local = false;
            boards.GetScoreboardEntry(static_cast<unsigned>(i), &name, &score, &rank, &user, &local,
                                      nullptr, nullptr);
            names.push_back(std::to_string(CSteamID(user).GetAccountID()) + ":" + score);
        }
        if (board == 0) {
            EXPECT_EQ(names, (std::vector<std::string>{"901:1"}));
        } else {
            // Both started at 25 and 25/3: the winner's new mean is 29.2067699..., the loser's
            // 20.7932300... (the calculator's independent table), posted as 100 times the mean.
            EXPECT_EQ(names, (std::vector<std::string>{"901:2920", "902:2079"}));
        }
    }
}

TEST_F(OnlineMatch, ADeclinedPingEndsBothTasksWithTheirKeys) {
    Start(Ending::GuestDeclines);
    Report reports[2];
    Read(reports, nullptr);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(reports[g].failedAt, 0) << g;
        EXPECT_EQ(reports[g].characterSelects, 0) << g;
        EXPECT_EQ(reports[g].finalTask, 0) << g;
        // The error stays in the loader: nothing was cancelled.
        EXPECT_EQ(reports[g].onlineCancels, 0) << g;
    }
    EXPECT_STREQ(reports[1].error, "PING_LOCAL_PLAYER_DECLINED_360");
    // The decliner ends its link and leaves the room in the same frame: the host learns of it
    // from whichever arrives first, the link's hang-up or the room's notice that the opponent
    // left.
    const std::string hostError = reports[0].error;
    EXPECT_TRUE(hostError == "PING_REMOTE_PLAYER_DECLINED_360" ||
                hostError == "ERROR_JOINING_NO_LONGER_AVAILABLE")
        << hostError;
    Finish();
}
