// Two processes play the sample fight against each other over UDP on 127.0.0.1, each through the
// game's rollback glue. The test process relays their datagrams with a 100 ms delay, losing one in
// ten (a seeded sequence). The three processes move in lockstep, one 16 ms frame per tick, so the
// players' clocks and the relay's delays are the same in every run.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "platform/impl/P2PFrame.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "tests/Libraries/ggpo/src/source/HostCapture.h"
#include "tests/Libraries/ggpo/src/source/NetMatch.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/OnlineFightPeer.h"

namespace {

// Confirmed on both sides before the match stops: past the round start, well into the fight.
constexpr int kTarget = onlinefight::kFrames;
constexpr int kMaxTicks = 12000;
constexpr uint32_t kDelayMs = 100;
constexpr uint32_t kLossPercent = 10;
constexpr uint32_t kRelaySeed = 29;

// What a player tells the relay after each tick.
struct Report {
    int32_t confirmed = -1;
    int32_t fought = 0;  // frames simulated in the fought round, re-simulations included
    int32_t rollbacks = 0;
    int32_t failed = 0;  // a call the player relies on failed
};

using Checksums = onlinefight::Checksums;

bool ReadAll(int fd, void* data, size_t bytes) {
    return read(fd, data, bytes) == static_cast<ssize_t>(bytes);
}

bool WriteAll(int fd, const void* data, size_t bytes) {
    return write(fd, data, bytes) == static_cast<ssize_t>(bytes);
}

// One player's process. Sends its port, learns where its opponent is reached, then plays one
// frame per tick until told to stop, and answers its checksums.
int PlayerProcess(int side, int commands, int reports) {
    const uint64_t opponent = side == 0 ? netmatch::kUser2 : netmatch::kUser1;
    ScopedEnv user("VANTORELLE_USER_ID", side == 0 ? "1001" : "1002");
    ScopedEnv delay("ggpo.network.delay", nullptr);
    HostCapture host;
    HostCapture::Now() = 1000;
    PlatformTest::Reset();
    Report report;
    if (!SteamAPI_Init()) {
        report.failed = 1;
    }
    PlatformTest::SetNetworkClock(&netmatch::TestClock);
    const uint16_t port = SteamNetworking_GetLocalPort();
    uint16_t relayPort = 0;
    if (!WriteAll(reports, &port, sizeof port) ||
        !ReadAll(commands, &relayPort, sizeof relayPort)) {
        return 1;
    }
    if (port == 0 || !SteamNetworking_RegisterPeer(opponent, "127.0.0.1", relayPort)) {
        report.failed = 1;
    }

    Checksums checksums;
    {
        onlinefight::Peer peer(side, opponent);
        report.failed |= peer.Started() ? 0 : 1;
        for (char run = 0; ReadAll(commands, &run, 1) && run != 0;) {
            HostCapture::Now() += netmatch::kFrameMs;
            if (peer.Started()) {
                peer.Step();
                report.confirmed = peer.Confirmed();
                report.rollbacks = peer.Rollbacks();
                report.fought = peer.Fought();
            }
            if (!WriteAll(reports, &report, sizeof report)) {
                return 1;
            }
        }
        checksums = peer.FrameChecksums();
    }
    PlatformTest::Reset();
    return WriteAll(reports, checksums.data(), sizeof checksums) ? 0 : 1;
}

// A loopback UDP socket on a free port, non-blocking.
int RelaySocket(uint16_t* port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *port = 0;
        return fd;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

struct Held {
    uint32_t dueMs;
    int toSide;
    std::vector<uint8_t> bytes;
};

// Carries datagrams between the players: each side sends to its own relay socket `in[s]`, which
// stands for its opponent, and receives from it what the opponent sent, once due.
class Relay {
public:
    bool Open() {
        for (int side = 0; side < 2; ++side) {
            in[side] = RelaySocket(&port[side]);
        }
        return port[0] != 0 && port[1] != 0;
    }
    ~Relay() {
        for (const int fd : in) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    // Takes what arrived from the players, then sends what is due at `nowMs`.
    void Pass(uint32_t nowMs) {
        for (int from = 0; from < 2; ++from) {
            for (;;) {
                uint8_t buffer[2048];
                sockaddr_in sender{};
                socklen_t length = sizeof sender;
                const ssize_t got = recvfrom(in[from], buffer, sizeof buffer, 0,
                                             reinterpret_cast<sockaddr*>(&sender), &length);
                if (got < 0) {
                    break;
                }
                if (ntohs(sender.sin_port) != playerPort[from]) {
                    continue;
                }
                mLastDatagram[from].assign(buffer, buffer + got);
                if (mRandom() % 100 < kLossPercent) {
                    ++lost;
                    continue;
                }
                mHeld.push_back(
                    {nowMs + kDelayMs, 1 - from, std::vector<uint8_t>(buffer, buffer + got)});
            }
        }
        while (!mHeld.empty() && static_cast<int32_t>(mHeld.front().dueMs - nowMs) <= 0) {
            const Held& held = mHeld.front();
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(playerPort[held.toSide]);
            // Leaves from the socket the receiver knows as its opponent.
            const int fd = in[held.toSide];
            if (sendto(fd, held.bytes.data(), held.bytes.size(), 0,
                       reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0) {
                ++carried;
            }
            mHeld.pop_front();
        }
    }

    // Sends each player a forged 32-byte frame as its opponent: the opponent's user id, an
    // incarnation one past the opponent's (as a guess from the wall clock would be), and no
    // incarnation of the receiver, since an off-path sender does not see it.
    void Spoof() {
        for (int from = 0; from < 2; ++from) {
            P2PFrame header;
            const std::vector<uint8_t>& seen = mLastDatagram[from];
            if (P2PFrame::Read(seen.data(), static_cast<int>(seen.size()), &header) !=
                P2PFrame::Refusal::None) {
                continue;
            }
            P2PFrame forged;
            forged.kind = P2PFrame::Packet;
            forged.sender = header.sender;
            forged.sequence = 1;
            forged.incarnation = header.incarnation + 1;
            uint8_t datagram[P2PFrame::kHeaderSize];
            const int size = forged.Write(datagram);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(playerPort[1 - from]);
            if (sendto(in[1 - from], datagram, static_cast<size_t>(size), 0,
                       reinterpret_cast<sockaddr*>(&to), sizeof to) == size) {
                ++spoofed;
            }
        }
    }

    int in[2] = {-1, -1};
    uint16_t port[2] = {0, 0};
    uint16_t playerPort[2] = {0, 0};
    int lost = 0;
    int carried = 0;
    int spoofed = 0;

private:
    std::mt19937 mRandom{kRelaySeed};
    std::deque<Held> mHeld;
    std::vector<uint8_t> mLastDatagram[2];
};

// A player's process and its pipes; a test that stops early ends the process it started.
struct Player {
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        if (commands >= 0) {
            close(commands);
        }
        if (reports >= 0) {
            close(reports);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The exit status once the process ended by itself.
    int Wait() {
        int status = -1;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }

    pid_t pid = -1;
    int commands = -1;
    int reports = -1;
};

void StartPlayer(int side, Player& player) {
    int down[2];
    int up[2];
    if (pipe(down) != 0 || pipe(up) != 0) {
        return;
    }
    player.pid = fork();
    if (player.pid == 0) {
        close(down[1]);
        close(up[0]);
        _exit(PlayerProcess(side, down[0], up[1]));
    }
    close(down[0]);
    close(up[1]);
    player.commands = down[1];
    player.reports = up[0];
}

// Plays the fight through the relay; with `spoofEvery` > 0 the relay forges a frame to each side
// every so many ticks.
void PlayTheFight(int spoofEvery) {
    {
        HeadlessFight probe;
        ASSERT_TRUE(probe.files.Found()) << "the build's sample content is missing";
    }
    Relay relay;
    ASSERT_TRUE(relay.Open());
    Player players[2];
    StartPlayer(0, players[0]);
    StartPlayer(1, players[1]);
    ASSERT_GT(players[0].pid, 0);
    ASSERT_GT(players[1].pid, 0);
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(ReadAll(players[side].reports, &relay.playerPort[side], sizeof(uint16_t)));
        // Side s reaches its opponent at the socket that takes in side s.
        ASSERT_TRUE(WriteAll(players[side].commands, &relay.port[side], sizeof(uint16_t)));
    }

    Report reports[2];
    int ticks = 0;
    for (; ticks < kMaxTicks; ++ticks) {
        if (reports[0].confirmed >= kTarget && reports[1].confirmed >= kTarget) {
            break;
        }
        for (int side = 0; side < 2; ++side) {
            const char run = 1;
            ASSERT_TRUE(WriteAll(players[side].commands, &run, 1));
        }
        for (int side = 0; side < 2; ++side) {
            ASSERT_TRUE(ReadAll(players[side].reports, &reports[side], sizeof(Report)));
        }
        relay.Pass(static_cast<uint32_t>(ticks) * netmatch::kFrameMs);
        if (spoofEvery > 0 && ticks % spoofEvery == spoofEvery - 1) {
            relay.Spoof();
        }
    }
    Checksums checksums[2];
    for (int side = 0; side < 2; ++side) {
        const char stop = 0;
        ASSERT_TRUE(WriteAll(players[side].commands, &stop, 1));
        ASSERT_TRUE(ReadAll(players[side].reports, checksums[side].data(), sizeof(Checksums)));
        const int status = players[side].Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "side " << side;
        EXPECT_EQ(reports[side].failed, 0) << "side " << side;
    }

    ASSERT_LT(ticks, kMaxTicks) << "after " << ticks << " ticks, confirmed " << reports[0].confirmed
                                << " and " << reports[1].confirmed;
    EXPECT_GT(relay.lost, 0);
    // The round was fought, and the delay made the side ahead predict wrongly and roll back.
    EXPECT_GT(reports[0].fought, 0);
    EXPECT_GT(reports[1].fought, 0);
    EXPECT_GT(reports[0].rollbacks + reports[1].rollbacks, 0);
    // Every frame was saved on both sides, and both saw the same game.
    int firstDifference = -1;
    for (size_t frame = 0; frame <= kTarget && firstDifference < 0; ++frame) {
        if (checksums[0][frame] == -1 || checksums[0][frame] != checksums[1][frame]) {
            firstDifference = static_cast<int>(frame);
        }
    }
    EXPECT_EQ(firstDifference, -1)
        << "the sides first differ at frame " << firstDifference << ": "
        << checksums[0][static_cast<size_t>(std::max(0, firstDifference))] << " against "
        << checksums[1][static_cast<size_t>(std::max(0, firstDifference))];
    if (spoofEvery > 0) {
        EXPECT_GT(relay.spoofed, 2);
    }
}

}  // namespace

TEST(GameStateGGPOOnlineFight, TwoProcessesOverADelayedLossyLinkAgreeOnEveryConfirmedFrame) {
    PlayTheFight(0);
}

// A forged frame that claims to come from the opponent's new self neither freezes nor ends the
// match.
TEST(GameStateGGPOOnlineFight, ForgedRestartFramesDoNotDisturbTheMatch) {
    PlayTheFight(100);
}
