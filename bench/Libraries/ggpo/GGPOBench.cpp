// Rollback library speed: input coding against copying the same bytes, and the save / advance /
// load cycle with the toy game against the toy game's bare frames.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/InputCoder.h"
#include "Libraries/ggpo/src/source/Sync.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "tests/Libraries/ggpo/src/source/ToyGame.h"

namespace {

using ggpo::GameInput;
using ggpo::InputCoder;
using ggpo::Sync;
using ggpo::UdpMsg;

// Two players make 40 bytes per frame, within the 48 that a session accepts.
constexpr int kInputSize = 20;
constexpr int kRun = 60;  // a second of pending inputs
// Shared by the bare-frame baseline and the rollback benchmark; both also divide by it, so their
// per-item times compare directly.
constexpr int kRollbackFrames = 36;

// A second of one player's 20-byte inputs: a button or direction changes every few frames.
std::vector<GameInput> InputRun() {
    std::vector<GameInput> run(kRun);
    for (int frame = 0; frame < kRun; ++frame) {
        run[frame].init(frame, nullptr, kInputSize);
        // Frames 0 to 3 give 0, 4 to 7 give 1, 8 to 11 give 2, and frame 12 starts again at 0.
        run[frame].bits[0] = static_cast<uint8_t>((frame / 4) % 3);
        // Set for a single frame at 0, 7, 14 and so on up to 56, so it changes twice around nearly
        // every multiple of seven.
        run[frame].bits[5] = static_cast<uint8_t>(frame % 7 == 0 ? 0x10 : 0);
    }
    return run;
}

// Packs the whole run into one message, each input coded against the one before it.
std::unique_ptr<UdpMsg> Encoded(const std::vector<GameInput>& run) {
    auto msg = std::make_unique<UdpMsg>(UdpMsg::Input);
    GameInput reference;
    // The frame before the run's frame 0. BM_DecodeInputs has to start from the same value,
    // because the first input is coded relative to it.
    reference.init(-1, nullptr, 1);
    for (const GameInput& input : run) {
        InputCoder::Encode(reference, input, msg.get());
        reference = input;
    }
    return msg;
}

void BM_CopyInputsBaseline(benchmark::State& state) {
    const std::vector<GameInput> run = InputRun();
    std::vector<GameInput> copy(run.size());
    for (auto _ : state) {
        // Copies whole GameInput objects, so their bookkeeping fields count as well as the 20
        // input bytes.
        std::memcpy(copy.data(), run.data(), run.size() * sizeof(GameInput));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_CopyInputsBaseline);

void BM_EncodeInputs(benchmark::State& state) {
    const std::vector<GameInput> run = InputRun();
    auto msg = std::make_unique<UdpMsg>(UdpMsg::Input);
    for (auto _ : state) {
        // Encode appends to the message, so without this reset the bits of earlier iterations
        // would pile up in the reused buffer.
        msg->input.num_bits = 0;
        GameInput reference;
        reference.init(-1, nullptr, 1);
        for (const GameInput& input : run) {
            InputCoder::Encode(reference, input, msg.get());
            reference = input;
        }
        benchmark::DoNotOptimize(msg->input.num_bits);
    }
    state.SetItemsProcessed(state.iterations() * kRun);
    // Read after the loop, yet it covers one run of 60 inputs because of the reset in each
    // iteration.
    state.counters["bits"] = msg->input.num_bits;
}
BENCHMARK(BM_EncodeInputs);

// `context` is the `decoded` counter that BM_DecodeInputs passes as the last argument. The input
// itself is ignored, which keeps the callback's cost out of the decoding figure.
void CountDecoded(void* context, const GameInput&) {
    ++*static_cast<int*>(context);
}

void BM_DecodeInputs(benchmark::State& state) {
    auto msg = Encoded(InputRun());
    for (auto _ : state) {
        GameInput received;
        // Made anew in each iteration so that decoding starts where Encoded started, not at the
        // end of the previous pass.
        received.init(-1, nullptr, 1);
        int decoded = 0;
        InputCoder::Decode(*msg, kInputSize, 0, &received, CountDecoded, &decoded);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_DecodeInputs);

void BM_InputMessageWireRoundTrip(benchmark::State& state) {
    auto msg = Encoded(InputRun());
    auto parsed = std::make_unique<UdpMsg>();
    std::vector<uint8_t> wire(UdpMsg::kMaxSize);
    for (auto _ : state) {
        // The written size is what Read gets, so only the used part of the buffer is parsed.
        const int size = msg->Write(wire.data(), UdpMsg::kMaxSize);
        benchmark::DoNotOptimize(UdpMsg::Read(wire.data(), size, parsed.get()));
    }
    // Counts the packet once per iteration although it is both written and read.
    state.SetBytesProcessed(state.iterations() * msg->PacketSize());
}
BENCHMARK(BM_InputMessageWireRoundTrip);

// The toy's frames alone, the baseline of the rollback figures below.
void BM_ToyFramesBaseline(benchmark::State& state) {
    // Lives outside the loop, so the toy's state runs on from one iteration to the next.
    ToyGame game;
    const uint8_t inputs[2 * kInputSize] = {1};
    for (auto _ : state) {
        for (int i = 0; i < kRollbackFrames; ++i) {
            game.Step(inputs, 2, kInputSize);
        }
        benchmark::DoNotOptimize(game.state.mix);
    }
    state.SetItemsProcessed(state.iterations() * kRollbackFrames);
}
BENCHMARK(BM_ToyFramesBaseline);

// One rollback of 36 frames: load, 36 x (synchronize, step, save), through the sync layer.
void BM_SyncRollback36(benchmark::State& state) {
    ToyGame game;
    ggpo::UdpMsg::connect_status status[2];
    Sync sync(status);
    Sync::Config config;
    config.callbacks = ToyGame::Callbacks();
    config.num_prediction_frames = Sync::kMaxPredictionFrames;
    config.num_players = 2;
    config.input_size = kInputSize;
    sync.Init(config);
    uint8_t inputs[2 * kInputSize] = {};
    // One body serves both the setup frames below and the replayed ones. Inputs must be
    // synchronized before the step uses them, and the frame may be advanced only after the step,
    // as that saves the new state.
    game.on_advance = [&] {
        sync.SynchronizeInputs(inputs, sizeof inputs);
        game.Step(inputs, 2, kInputSize);
        sync.IncrementFrame();
    };
    // Runs 37 frames, one more than the rollback, with both players' inputs queued before each.
    for (int frame = 0; frame < kRollbackFrames + 1; ++frame) {
        GameInput local;
        local.init(-1, nullptr, kInputSize);
        sync.AddLocalInput(0, &local);
        GameInput remote;
        remote.init(frame, nullptr, kInputSize);
        sync.AddRemoteInput(1, &remote);
        game.on_advance();
    }
    // Read once: the replay brings the simulation back to this frame, so each iteration repeats
    // the same work. From a count of 37 the target is frame 1.
    const int now = sync.GetFrameCount();
    for (auto _ : state) {
        sync.AdjustSimulation(now - kRollbackFrames);
        benchmark::DoNotOptimize(game.state.mix);
    }
    state.SetItemsProcessed(state.iterations() * kRollbackFrames);
}
BENCHMARK(BM_SyncRollback36);

// The sync test as the game runs it: per frame idle, two inputs, synchronize, step, advance, with
// a 10-frame replay check every 10 frames.
void BM_SyncTestFrame(benchmark::State& state) {
    ToyGame game;
    const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
    GGPOSession* started = nullptr;
    ggpo_start_synctest(&started, &callbacks, "Vantorelle", 2, kInputSize, 5, 10);
    // Declared after `game`, so it closes first, while the toy still exists to take back the saved
    // states.
    std::unique_ptr<GGPOSession, GGPOSessionCloser> session(started);
    uint8_t inputs[2 * kInputSize] = {};
    game.on_advance = [&] {
        ggpo_synchronize_input(started, inputs, sizeof inputs, nullptr);
        game.Step(inputs, 2, kInputSize);
        ggpo_advance_frame(started);
    };
    // Checks print a line per frame; keep them out of the figures.
    ggpo::GGPOHost::SetConsole([](void*, const char*) {}, nullptr);
    const uint8_t local[kInputSize] = {1};
    for (auto _ : state) {
        ggpo_idle(started, 5);
        ggpo_add_local_input(started, ggpo_handle_from_int(0), local, kInputSize);
        ggpo_add_local_input(started, ggpo_handle_from_int(1), local, kInputSize);
        // Runs the present frame directly; a check replays frames through the same function. Ten
        // replayed frames every ten make an item cost about two simulated frames on average.
        game.on_advance();
    }
    // The console is set for the whole process, so the silent one is removed before other
    // benchmarks run.
    ggpo::GGPOHost::SetConsole(nullptr, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncTestFrame);

}  // namespace
