#pragma once
// Online sessions of the toy game for tests: each peer is one platform user with its own toy game
// and session. Peers share the process, so every call on a peer first makes its game and its
// network client the active ones. The clock is HostCapture's, given to both the library and the
// platform's networking; tests move it and pump the peers in bounded loops.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "tests/Libraries/ggpo/src/source/HostCapture.h"
#include "tests/Libraries/ggpo/src/source/ToyGame.h"
#include "tests/platform/PlatformFixture.h"

namespace netmatch {

constexpr int kInputSize = 20;
constexpr int kPlayers = 2;

using SessionPtr = std::unique_ptr<GGPOSession, GGPOSessionCloser>;

inline uint32_t TestClock() {
    return HostCapture::Now();
}

// What player `player` (1-based) presses at its own frame `frame`: changes every few frames.
inline void InputFor(int player, int frame, uint8_t* out) {
    for (int i = 0; i < kInputSize; ++i) {
        out[i] = 0;
    }
    out[0] = static_cast<uint8_t>((frame / (5 + player)) % 4);
    out[3] = static_cast<uint8_t>((frame / 23) * player);
    out[kInputSize - 1] = static_cast<uint8_t>(frame % 7 == 0 ? player : 0);
}

class NetPeer {
public:
    // A player (player_num 1 or 2) or, with player_num 0, a spectator of `host`.
    NetPeer(uint64_t user, int player_num) : user(user), player_num(player_num) {
        game.on_advance = [this] { Simulate(); };
    }
    ~NetPeer() { Close(); }
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    void Activate() {
        game.MakeActive();
        PlatformTest::SetActiveNetworkClient(user);
    }

    void Close() {
        if (session) {
            Activate();
            session.reset();
        }
    }

    // Starts a player's session against `opponent`, with optional spectators.
    void StartPlayer(uint64_t opponent, const std::vector<uint64_t>& spectators = {}) {
        Activate();
        GGPOSession* started = nullptr;
        const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
        ASSERT_EQ(ggpo_start_session(&started, &callbacks, "Vantorelle", kPlayers, kInputSize, 7000,
                                     0xFFFFFFFFu),
                  GGPO_ERRORCODE_SUCCESS);
        session.reset(started);
        GGPOPlayer local{};
        local.size = sizeof local;
        local.type = GGPO_PLAYER_LOCAL;
        local.player_num = player_num;
        ASSERT_EQ(ggpo_add_player(Get(), &local, &local_handle), GGPO_ERRORCODE_SUCCESS);
        GGPOPlayer remote{};
        remote.size = sizeof remote;
        remote.type = GGPO_PLAYER_REMOTE;
        remote.player_num = 3 - player_num;
        std::snprintf(remote.ip_address, sizeof remote.ip_address, "%llu",
                      static_cast<unsigned long long>(opponent));
        remote.socket = 0xFFFFFFFFu;
        GGPOPlayerHandle remote_handle = nullptr;
        ASSERT_EQ(ggpo_add_player(Get(), &remote, &remote_handle), GGPO_ERRORCODE_SUCCESS);
        ASSERT_EQ(ggpo_set_frame_delay(Get(), local_handle, 2), GGPO_ERRORCODE_SUCCESS);
        for (uint64_t spectator : spectators) {
            GGPOPlayer watcher{};
            watcher.size = sizeof watcher;
            watcher.type = GGPO_PLAYER_SPECTATOR;
            std::snprintf(watcher.ip_address, sizeof watcher.ip_address, "0x%llx",
                          static_cast<unsigned long long>(spectator));
            watcher.socket = 0xFFFFFFFFu;
            ASSERT_EQ(ggpo_add_player(Get(), &watcher, nullptr), GGPO_ERRORCODE_SUCCESS);
        }
        ASSERT_EQ(ggpo_set_disconnect_timeout(Get(), 5000), GGPO_ERRORCODE_SUCCESS);
        ASSERT_EQ(ggpo_set_disconnect_notify_start(Get(), 1000), GGPO_ERRORCODE_SUCCESS);
    }

    void StartSpectator(uint64_t host) {
        Activate();
        GGPOSession* started = nullptr;
        const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
        const std::string host_text = std::to_string(host);
        ASSERT_EQ(ggpo_start_spectating(&started, &callbacks, "Vantorelle", kPlayers, kInputSize,
                                        7001, host_text.c_str(), 7000),
                  GGPO_ERRORCODE_SUCCESS);
        session.reset(started);
    }

    GGPOSession* Get() const { return session.get(); }

    // One frame of the game shell's loop; answers the frame's result.
    GGPOErrorCode Frame() {
        Activate();
        ggpo_idle(Get(), 5);
        if (player_num == 0) {
            return SyncAndStep();
        }
        uint8_t input[kInputSize];
        InputFor(player_num, game.state.frame, input);
        const GGPOErrorCode added = ggpo_add_local_input(Get(), local_handle, input, kInputSize);
        if (added != GGPO_ERRORCODE_SUCCESS) {
            return added;
        }
        return SyncAndStep();
    }

    // Only gives the session its idle time.
    void Idle() {
        Activate();
        ggpo_idle(Get(), 5);
    }

    // The frames the game was asked to lose (time-sync events), taken once.
    int TakeFramesToLose() {
        int frames = 0;
        for (size_t i = seen_events; i < game.full_events.size(); ++i) {
            if (game.full_events[i].code == GGPO_EVENTCODE_TIMESYNC) {
                frames += game.full_events[i].u.timesync.frames_ahead;
            }
        }
        seen_events = game.full_events.size();
        return frames;
    }

    uint64_t user;
    int player_num;
    ToyGame game;
    SessionPtr session;
    GGPOPlayerHandle local_handle = GGPO_INVALID_HANDLE;
    int last_flags = 0;
    // A spectator keeps the checksum of its state once it has played this frame.
    int keep_checksum_frame = -1;
    int32_t kept_checksum = -1;
    size_t seen_events = 0;

private:
    GGPOErrorCode SyncAndStep() {
        uint8_t inputs[kPlayers * kInputSize];
        int flags = -1;
        const GGPOErrorCode synced = ggpo_synchronize_input(Get(), inputs, sizeof inputs, &flags);
        if (synced != GGPO_ERRORCODE_SUCCESS) {
            return synced;
        }
        last_flags = flags;
        game.Step(inputs, kPlayers, kInputSize);
        if (game.state.frame == keep_checksum_frame) {
            kept_checksum = game.Checksum();
        }
        return ggpo_advance_frame(Get());
    }

    void Simulate() {
        uint8_t inputs[kPlayers * kInputSize];
        int flags = 0;
        ASSERT_EQ(ggpo_synchronize_input(Get(), inputs, sizeof inputs, &flags),
                  GGPO_ERRORCODE_SUCCESS);
        game.Step(inputs, kPlayers, kInputSize);
        ASSERT_EQ(ggpo_advance_frame(Get()), GGPO_ERRORCODE_SUCCESS);
    }
};

constexpr uint32_t kFrameMs = 16;

inline uint64_t UserId(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}

inline const uint64_t kUser1 = UserId(1001);
inline const uint64_t kUser2 = UserId(1002);
inline const uint64_t kWatcher = UserId(1003);
inline const uint64_t kStranger = UserId(1004);

inline int CountOf(const ToyGame& game, int code) {
    int count = 0;
    for (int seen : game.events) {
        count += seen == code ? 1 : 0;
    }
    return count;
}

// Sessions of up to four users (two players, a spectator, a stranger) on the in-process hub.
class OnlineMatch : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformTest::Reset();
        ASSERT_TRUE(SteamAPI_Init());
        HostCapture::Now() = 1000;
        PlatformTest::SetNetworkClock(&netmatch::TestClock);
        std::srand(11);
    }
    void TearDown() override {
        for (NetPeer* peer : {&p1, &p2, &watcher, &stranger}) {
            peer->Close();
        }
        PlatformTest::Reset();
    }

    void UseHub(uint32_t delay_ms, int loss_percent, uint32_t seed = 5) {
        PlatformTest::HubConditions conditions;
        conditions.delay_ms = delay_ms;
        conditions.loss_percent = loss_percent;
        conditions.seed = seed;
        ASSERT_TRUE(PlatformTest::UseNetworkHub(conditions));
        for (uint64_t user : {kUser1, kUser2, kWatcher, kStranger}) {
            ASSERT_TRUE(PlatformTest::AddHubClient(user));
        }
    }

    // One tick of the test clock: each player plays a frame unless it is losing frames for a
    // time-sync event (or `p2_lags` skips one of its frames in four).
    void Tick(bool p2_lags = false) {
        HostCapture::Now() += kFrameMs;
        ++tick;
        for (NetPeer* player : {&p1, &p2}) {
            int& lose = player == &p1 ? p1_lose : p2_lose;
            lose += player->TakeFramesToLose();
            const bool skip = lose > 0 || (player == &p2 && p2_lags && tick % 4 == 0);
            if (skip) {
                lose = lose > 0 ? lose - 1 : 0;
                player->Idle();
            } else {
                player->Frame();
            }
        }
        if (watcher.Get() != nullptr) {
            watcher.Frame();
        }
    }

    bool Running(const NetPeer& peer) const {
        return CountOf(peer.game, GGPO_EVENTCODE_RUNNING) > 0;
    }

    HostCapture host;
    ScopedEnv mDelay{"ggpo.network.delay", nullptr};
    ScopedEnv mUser{"VANTORELLE_USER_ID", "4242"};
    NetPeer p1{kUser1, 1};
    NetPeer p2{kUser2, 2};
    NetPeer watcher{kWatcher, 0};
    NetPeer stranger{kStranger, 0};
    int tick = 0;
    int p1_lose = 0;
    int p2_lose = 0;
};

}  // namespace netmatch
