// An online frame of the rollback library: both players of the toy game, each with its session,
// exchanging inputs through the platform's in-process hub (no delay, no loss), against the sync
// test's frame of the same game in the same run (GGPOBench.cpp, BM_SyncTestFrame).

#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "tests/Libraries/ggpo/src/source/ToyGame.h"

namespace {

// Two sessions of the toy game run against each other in one thread, taking turns within each
// benchmark iteration. The active game and the active network client are process-wide, so a player
// makes its own pair current before it touches its session. An iteration moves the shared clock
// once, then each player polls its session, offers a local input and, if that is accepted, steps
// its game and reports the frame done.
constexpr int kInputSize = 20;
constexpr uint32_t kFrameMs = 16;

uint32_t gNow = 1000;

uint32_t BenchClock() {
    return gNow;
}

uint64_t User(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}

struct Player {
    Player(uint64_t self, uint64_t opponent, int number) : self(self) {
        Activate();
        const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
        GGPOSession* started = nullptr;
        ggpo_start_session(&started, &callbacks, "Vantorelle", 2, kInputSize, 0, 0xFFFFFFFFu);
        session.reset(started);
        GGPOPlayer local{};
        local.type = GGPO_PLAYER_LOCAL;
        local.player_num = number;
        ggpo_add_player(started, &local, &handle);
        GGPOPlayer remote{};
        remote.type = GGPO_PLAYER_REMOTE;
        // With two players numbered 1 and 2, this yields the other one: 1 gives 2, 2 gives 1.
        remote.player_num = 3 - number;
        std::snprintf(remote.ip_address, sizeof remote.ip_address, "%llu",
                      static_cast<unsigned long long>(opponent));
        remote.socket = 0xFFFFFFFFu;
        GGPOPlayerHandle remote_handle = nullptr;
        ggpo_add_player(started, &remote, &remote_handle);
        ggpo_set_frame_delay(started, handle, 2);
        // The hook captures this, so a player must stay where it was built; the declared
        // destructor and the unique_ptr member rule out moves and copies.
        game.on_advance = [this] { Step(); };
    }
    ~Player() {
        // The other player may have been current last, so switch back before the session closes.
        Activate();
        session.reset();
    }
    void Activate() {
        game.MakeActive();
        PlatformTest::SetActiveNetworkClient(self);
    }
    void Step() {
        uint8_t inputs[2 * kInputSize];
        ggpo_synchronize_input(session.get(), inputs, sizeof inputs, nullptr);
        game.Step(inputs, 2, kInputSize);
        ggpo_advance_frame(session.get());
    }
    void Frame() {
        Activate();
        ggpo_idle(session.get(), 5);
        // Only the first byte varies; it holds for five frames and cycles through 0 to 3, so frame
        // 12 gives 2 and frame 23 gives 0.
        uint8_t local[kInputSize] = {static_cast<uint8_t>((game.state.frame / 5) % 4)};
        // A refused input, as while the sessions still synchronize, leaves the game unstepped, so
        // the frames counter can end below the iteration count.
        if (ggpo_add_local_input(session.get(), handle, local, kInputSize) ==
            GGPO_ERRORCODE_SUCCESS) {
            Step();
        }
    }

    uint64_t self;
    ToyGame game;
    std::unique_ptr<GGPOSession, GGPOSessionCloser> session;
    GGPOPlayerHandle handle = nullptr;
};

void BM_OnlineFrameOverHub(benchmark::State& state) {
    PlatformTest::Reset();
    SteamAPI_Init();
    ggpo::GGPOHost::SetClock(&BenchClock);
    PlatformTest::SetNetworkClock(&BenchClock);
    PlatformTest::UseNetworkHub(PlatformTest::HubConditions{});
    const uint64_t one = User(1);
    const uint64_t two = User(2);
    PlatformTest::AddHubClient(one);
    PlatformTest::AddHubClient(two);
    {
        // The inner scope ends both players while the clock and the hub are still in place.
        Player p1(one, two, 1);
        Player p2(two, one, 2);
        for (auto _ : state) {
            gNow += kFrameMs;
            p1.Frame();
            p2.Frame();
        }
        state.counters["frames"] = p1.game.state.frame;
    }
    ggpo::GGPOHost::SetClock(nullptr);
    PlatformTest::Reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OnlineFrameOverHub);

}  // namespace
