// The fight step on the build's sample content: one frame of a three-against-three fight with
// 0, 100 or 200 live hit sparks; the rollback session's work of loading a savestate and
// re-simulating 36 frames of that fight with 100 live sparks, saving each; and a savestate's
// save and load against memcpy of the same bytes.
//
// The sparks are the game's own (LiveSparks.h), topped up before every simulated frame, the
// re-simulated ones included: as many are live in every frame of every case, rather than dying
// after the first.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/include_Z/Scene/LiveSparks.h"

namespace {

constexpr int kSparks = 100;

// Three against three: Brasca and Lioth alternate on both sides.
void FillTeams(HeadlessFight* f) {
    const char* files[] = {"temp/Brasca.foit", "temp/Lioth.foit"};
    for (int slot = 0; slot < Scene::kNumSlots; ++slot) {
        Scene::MatchSlot& s = f->scene.mMatchSlots[static_cast<size_t>(slot)];
        s.fileName = files[(slot + slot / 3) % 2];
        s.takesPart = true;
        s.colour = 1 + slot / 3;
    }
}

// A fight into its round with both teams acting.
bool StartFight(HeadlessFight* f, benchmark::State& state) {
    if (!f->files.Found()) {
        state.SkipWithError("no sample content next to the benchmark (build the data first)");
        return false;
    }
    FillTeams(f);
    while (f->scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f->frame < 2000) {
        f->Step();
    }
    for (int i = 0; i < 120; ++i) {
        f->Step();
    }
    return true;
}

// The argument is the number of live sparks beside the six characters.
void BM_FightFrameThreeOnThreeWithSparks(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    const int sparks = static_cast<int>(state.range(0));
    int liveAfterStep = 0;
    int64_t made = 0;
    for (auto _ : state) {
        const int before = LiveSparks(f.scene);
        TopUpSparks(&f.scene, sparks);
        made += LiveSparks(f.scene) - before;
        f.Step();
        liveAfterStep = LiveSparks(f.scene);
    }
    state.counters["objects"] = static_cast<double>(f.scene.mZSpriteList.size());
    state.counters["live_sparks"] = static_cast<double>(liveAfterStep);
    // Sparks made per frame to keep the count: the ones that ended the frame before.
    state.counters["made_per_frame"] =
        static_cast<double>(made) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_FightFrameThreeOnThreeWithSparks)
    ->Arg(0)
    ->Arg(kSparks)
    ->Arg(2 * kSparks)
    ->Unit(benchmark::kMicrosecond);

// Load a savestate and run 36 frames again, saving each, as a rollback of the session's full
// prediction window does; the sparks are topped up before every re-simulated frame.
void BM_Rollback36Frames(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    unsigned char* start = nullptr;
    int length = 0;
    int checksum = 0;
    f.scene.createSaveState(&start, &length, &checksum, f.frame);
    const int startFrame = f.frame;
    std::vector<unsigned char*> saved(36, nullptr);
    f.files.rollback = true;
    int liveAfterStep = 0;
    for (auto _ : state) {
        f.scene.loadSaveState(start, length);
        f.frame = startFrame;
        for (unsigned char*& bytes : saved) {
            TopUpSparks(&f.scene, kSparks);
            f.Step();
            liveAfterStep = LiveSparks(f.scene);
            f.scene.createSaveState(&bytes, &length, &checksum, f.frame);
        }
        for (unsigned char* bytes : saved) {
            f.scene.freeSaveStateBuffer(bytes);
        }
    }
    f.scene.freeSaveStateBuffer(start);
    // The goal is 15% of a 60 Hz frame.
    state.counters["goal_ms"] = 1000.0 / 60.0 * 0.15;
    state.counters["live_sparks"] = static_cast<double>(liveAfterStep);
}
BENCHMARK(BM_Rollback36Frames)->Unit(benchmark::kMillisecond);

// Bytes a savestate copies: its plain part and every handed-out object.
size_t SavedBytes(const Scene& scene, int length) {
    return static_cast<size_t>(length) + scene.mZSpriteList.size() * sizeof(ZSprite);
}

void BM_SavestateSaveAndLoad(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    int length = 0;
    for (auto _ : state) {
        unsigned char* bytes = nullptr;
        int checksum = 0;
        f.scene.createSaveState(&bytes, &length, &checksum, f.frame);
        f.scene.loadSaveState(bytes, length);
        f.scene.freeSaveStateBuffer(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(2 * SavedBytes(f.scene, length)));
    // The input histories the savestate copies besides the objects (not in the bytes above).
    size_t inputs = 0;
    size_t longest = 0;
    for (unsigned i = 0; i < f.scene.mZSpriteList.size(); ++i) {
        inputs += f.scene.mZSpriteList[i].mInputHistory.Size();
        longest = std::max(longest, f.scene.mZSpriteList[i].mInputHistory.Size());
    }
    state.counters["history_inputs"] = static_cast<double>(inputs);
    state.counters["longest_history"] = static_cast<double>(longest);
}
BENCHMARK(BM_SavestateSaveAndLoad)->Unit(benchmark::kMicrosecond);

// The bytes a savestate of the fight copies, from one taken and freed.
size_t SavestateBytesOf(HeadlessFight* f) {
    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    f->scene.createSaveState(&bytes, &length, &checksum, f->frame);
    f->scene.freeSaveStateBuffer(bytes);
    return SavedBytes(f->scene, length);
}

// The baseline of the savestate: the same bytes copied out and back with memcpy.
struct MemcpyBothWays {
    explicit MemcpyBothWays(size_t size) : live(size, 1), copy(size) {}
    void Run() {
        std::memcpy(copy.data(), live.data(), live.size());
        benchmark::ClobberMemory();
        std::memcpy(live.data(), copy.data(), live.size());
        benchmark::ClobberMemory();
    }
    std::vector<unsigned char> live;
    std::vector<unsigned char> copy;
};

void BM_SavestateMemcpyBaseline(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    MemcpyBothWays baseline(SavestateBytesOf(&f));
    for (auto _ : state) {
        baseline.Run();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(2 * baseline.live.size()));
}
BENCHMARK(BM_SavestateMemcpyBaseline)->Unit(benchmark::kMicrosecond);

// Save + load and the memcpy baseline in turn in every iteration, each timed on its own: both
// see the same machine at the same moment, so their ratio does not depend on what else the
// machine ran between two benchmark cases.
void BM_SavestateAgainstMemcpyInTurn(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    MemcpyBothWays baseline(SavestateBytesOf(&f));
    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration savestate{};
    Clock::duration copies{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        f.scene.createSaveState(&bytes, &length, &checksum, f.frame);
        f.scene.loadSaveState(bytes, length);
        f.scene.freeSaveStateBuffer(bytes);
        const Clock::time_point t1 = Clock::now();
        baseline.Run();
        const Clock::time_point t2 = Clock::now();
        savestate += t1 - t0;
        copies += t2 - t1;
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["savestate_us"] =
        std::chrono::duration<double, std::micro>(savestate).count() / n;
    state.counters["memcpy_us"] = std::chrono::duration<double, std::micro>(copies).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(savestate).count() /
                              std::max(std::chrono::duration<double>(copies).count(), 1e-12);
}
BENCHMARK(BM_SavestateAgainstMemcpyInTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
