// Two games in two processes find each other through a real service on a loopback port chosen at
// run time: one creates a lobby, the other joins it, each learns the other's UDP address from the
// service alone, and they exchange packets over their own UDP sockets. The processes are forked
// before the service starts (so no thread is copied) and talk to the test only through pipes;
// every wait is on an event with a generous bound.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/PlatformDirs.h"
#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/ServiceClient.h"
#include "platform/steam_api.h"
#include "tests/common/TempDir.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

constexpr uint32_t kCreatorAccount = 7101;
constexpr uint32_t kJoinerAccount = 7102;
// Rounds of at most a few milliseconds each: far more than loopback ever needs.
constexpr int kRounds = 30000;
constexpr int kPipeWaitMs = 120000;

uint64_t IdOf(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}

// What a game process tells the test once it has heard from its peer.
struct Report {
    uint32_t creator = 0;
    uint32_t failedStep = 0;  // 0: everything worked; else where the game stopped
    uint16_t localPort = 0;
    uint16_t peerPort = 0;  // where this game sends to, as the service told it
    uint32_t peerIp = 0;
    uint64_t from = 0;
    char text[32] = {};
};

// Reads exactly `size` bytes, waiting at most `ms` for each piece; false on end, error or timeout.
bool ReadAll(int fd, void* out, size_t size, int ms) {
    auto* bytes = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) {
            return false;
        }
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
    return write(fd, data, size) == static_cast<ssize_t>(size);
}

// True once the test has something for this game (the word to finish, or a closed pipe).
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// Pumps the layer until `done` holds; false after the bound.
bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kRounds; ++i) {
        SteamAPI_RunCallbacks();
        if (done()) {
            return true;
        }
        PlatformRuntime::Get().Service()->Wait(1);
    }
    return false;
}

class LobbyWaiter {
public:
    void OnCreated(LobbyCreated_t* record, bool ioFailure) {
        lobby = ioFailure || record->m_eResult != k_EResultOK ? 0 : record->m_ulSteamIDLobby;
        done = true;
    }
    void OnEntered(LobbyEnter_t* record, bool ioFailure) {
        lobby = ioFailure || record->m_EChatRoomEnterResponse != k_EChatRoomEnterResponseSuccess
                    ? 0
                    : record->m_ulSteamIDLobby;
        done = true;
    }
    CCallResult<LobbyWaiter, LobbyCreated_t> created;
    CCallResult<LobbyWaiter, LobbyEnter_t> entered;
    uint64_t lobby = 0;
    bool done = false;
};

struct GamePipes {
    int control = -1;   // from the test: the service's port, later the word to finish
    int report = -1;    // to the test
    int lobbyOut = -1;  // creator: where the lobby id goes
    int lobbyIn = -1;   // joiner: where it comes from
};

// One game: signs in as `account`, creates or joins the lobby, then sends its greeting to the
// other member until it has read the other's. Answers 0 when the test told it to finish.
int RunGame(bool creator, const std::string& userDir, const GamePipes& pipes) {
    uint16_t port = 0;
    if (!ReadAll(pipes.control, &port, sizeof port, kPipeWaitMs)) {
        return 10;
    }
    const uint32_t account = creator ? kCreatorAccount : kJoinerAccount;
    const uint64_t peer = IdOf(creator ? kJoinerAccount : kCreatorAccount);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    setenv("VANTORELLE_PLATFORM", address.c_str(), 1);
    setenv("VANTORELLE_USER_ID", std::to_string(account).c_str(), 1);
    setenv("VANTORELLE_USER_NAME", creator ? "Ayla" : "Brisk", 1);
    setenv("VANTORELLE_NET_BIND", "127.0.0.1", 1);
    setenv("VANTORELLE_NET_PORT", "0", 1);
    PlatformTest::Reset();
    PlatformSetUserDataDir(userDir);
    PlatformTest::SetRemoteStorageRoot(userDir);

    Report report;
    report.creator = creator ? 1 : 0;
    const auto fail = [&](uint32_t step) {
        report.failedStep = step;
        WriteAll(pipes.report, &report, sizeof report);
        return static_cast<int>(step);
    };
    if (!SteamAPI_Init()) {
        return fail(1);
    }
    report.localPort = SteamNetworking_GetLocalPort();

    LobbyWaiter waiter;
    if (creator) {
        waiter.created.Set(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 2), &waiter,
                           &LobbyWaiter::OnCreated);
        if (!PumpUntil([&] { return waiter.done; }) || waiter.lobby == 0) {
            return fail(2);
        }
        if (!WriteAll(pipes.lobbyOut, &waiter.lobby, sizeof waiter.lobby)) {
            return fail(3);
        }
    } else {
        uint64_t lobby = 0;
        if (!ReadAll(pipes.lobbyIn, &lobby, sizeof lobby, kPipeWaitMs)) {
            return fail(3);
        }
        waiter.entered.Set(SteamMatchmaking()->JoinLobby(CSteamID(lobby)), &waiter,
                           &LobbyWaiter::OnEntered);
        if (!PumpUntil([&] { return waiter.done; }) || waiter.lobby != lobby) {
            return fail(2);
        }
    }

    // Sending fails until the service has told this game where the peer is.
    const std::string greeting = creator ? "hello from Ayla" : "hello from Brisk";
    const std::string expected = creator ? "hello from Brisk" : "hello from Ayla";
    bool sent = false;
    bool heard = false;
    const bool exchanged = PumpUntil([&] {
        if (!sent) {
            sent = SteamNetworking()->SendP2PPacket(CSteamID(peer), greeting.data(),
                                                    static_cast<uint32>(greeting.size()),
                                                    k_EP2PSendReliable, 0);
        }
        char buffer[sizeof report.text - 1] = {};
        uint32 size = 0;
        CSteamID from;
        while (SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, 0)) {
            report.from = from.ConvertToUint64();
            std::memcpy(report.text, buffer, size);
            heard = true;
        }
        return sent && heard;
    });
    if (!exchanged) {
        return fail(sent ? 5 : 4);
    }
    if (std::string(report.text) != expected || report.from != peer) {
        return fail(6);
    }
    P2PSessionState_t state;
    if (SteamNetworking()->GetP2PSessionState(CSteamID(peer), &state)) {
        report.peerIp = state.m_nRemoteIP;
        report.peerPort = state.m_nRemotePort;
    }
    if (!WriteAll(pipes.report, &report, sizeof report)) {
        return 7;
    }
    // Keeps resending and acknowledging until the test has heard from both games: the peer may
    // still be waiting for this game's greeting.
    if (!PumpUntil([&] { return Readable(pipes.control); })) {
        return 8;
    }
    SteamAPI_Shutdown();
    return 0;
}

struct Pipe {
    Pipe() {
        if (pipe(fds) != 0) {
            fds[0] = fds[1] = -1;
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (fds[0] >= 0) {
            close(fds[0]);
            fds[0] = -1;
        }
    }
    void CloseWrite() {
        if (fds[1] >= 0) {
            close(fds[1]);
            fds[1] = -1;
        }
    }
    int fds[2];
};

}  // namespace

TEST(TwoGamesOverServiceTest, PeersFindEachOtherThroughALobbyAndTalkOverUdp) {
    TempDir dir;
    Pipe creatorControl;
    Pipe joinerControl;
    Pipe reports;
    Pipe lobby;
    ASSERT_GE(creatorControl.fds[0], 0);
    ASSERT_GE(joinerControl.fds[0], 0);
    ASSERT_GE(reports.fds[0], 0);
    ASSERT_GE(lobby.fds[0], 0);

    pid_t games[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const bool creator = i == 0;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GamePipes pipes;
            pipes.control = creator ? creatorControl.fds[0] : joinerControl.fds[0];
            pipes.report = reports.fds[1];
            pipes.lobbyOut = lobby.fds[1];
            pipes.lobbyIn = lobby.fds[0];
            // The game must see its control pipe close if the test dies.
            close(creatorControl.fds[1]);
            close(joinerControl.fds[1]);
            _exit(RunGame(creator, dir.file(creator ? "creator" : "joiner"), pipes));
        }
        games[i] = pid;
    }
    reports.CloseWrite();
    lobby.CloseRead();
    lobby.CloseWrite();

    {
        ServiceHarness service;
        const uint16_t port = service.Port();
        ASSERT_NE(port, 0);
        EXPECT_TRUE(WriteAll(creatorControl.fds[1], &port, sizeof port));
        EXPECT_TRUE(WriteAll(joinerControl.fds[1], &port, sizeof port));

        Report got[2];
        bool read[2] = {false, false};
        for (int n = 0; n < 2; ++n) {
            Report one;
            if (!ReadAll(reports.fds[0], &one, sizeof one, kPipeWaitMs)) {
                break;
            }
            const int who = one.creator != 0 ? 0 : 1;
            got[who] = one;
            read[who] = true;
        }
        // The word to finish (or, on failure, the end of the pipe) lets both games go.
        const uint8_t finish = 1;
        WriteAll(creatorControl.fds[1], &finish, 1);
        WriteAll(joinerControl.fds[1], &finish, 1);

        int codes[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            // The games exit on their own once told; a game stuck past every bound is ended.
            pollfd none{};
            for (int round = 0; round < kPipeWaitMs / 10; ++round) {
                if (waitpid(games[i], &status, WNOHANG) == games[i]) {
                    codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
                    break;
                }
                poll(&none, 0, 10);
            }
            if (codes[i] == -1) {
                kill(games[i], SIGKILL);
                waitpid(games[i], &status, 0);
            }
        }
        EXPECT_EQ(codes[0], 0) << "the creating game stopped at step " << got[0].failedStep;
        EXPECT_EQ(codes[1], 0) << "the joining game stopped at step " << got[1].failedStep;
        ASSERT_TRUE(read[0] && read[1]);

        EXPECT_EQ(got[0].failedStep, 0u);
        EXPECT_EQ(got[1].failedStep, 0u);
        EXPECT_STREQ(got[0].text, "hello from Brisk");
        EXPECT_STREQ(got[1].text, "hello from Ayla");
        EXPECT_EQ(got[0].from, IdOf(kJoinerAccount));
        EXPECT_EQ(got[1].from, IdOf(kCreatorAccount));
        // Each game sent to the UDP port the other really listens on, learnt from the service.
        EXPECT_NE(got[0].localPort, 0);
        EXPECT_NE(got[0].localPort, got[1].localPort);
        EXPECT_EQ(got[0].peerPort, got[1].localPort);
        EXPECT_EQ(got[1].peerPort, got[0].localPort);
        EXPECT_EQ(got[0].peerIp, 0x7F000001u);
        EXPECT_EQ(got[1].peerIp, 0x7F000001u);
    }
}
