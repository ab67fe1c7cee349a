// The fight step on the build's sample content: one frame of a three-against-three fight with
// 0, 100 or 200 live hit sparks, restarted from a savestate before the match can end; the
// rollback session's work of loading a savestate and re-simulating 36 frames of that fight with
// 100 live sparks, saving each; and a savestate's save and load, with 36 kept live as the
// session keeps them, against memcpy of the same bytes into and out of 36 copies. Saves ask for
// no checksum, as a peer-to-peer session does (argument 0), or for every one, as the sync test
// does (argument 1).
//
// The sparks are the game's own (LiveSparks.h), topped up before every simulated frame, the
// re-simulated ones included: as many are live in every frame of every case, rather than dying
// after the first.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Fighter/ZSpriteStorageRecord.h"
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

// Where the fight step starts again: a savestate of the fight in its round, loaded before the
// match could end, so every timed frame is a frame of the fight (a match left to run ends within
// a few thousand frames, and frames after its end cost far less).
class FightRestart final {
public:
    explicit FightRestart(HeadlessFight* f) : mFight(f), mFrame(f->frame) {
        f->scene.createSaveState(&mBytes, &mLength, nullptr, f->frame);
    }
    ~FightRestart() { mFight->scene.freeSaveStateBuffer(mBytes); }
    FightRestart(const FightRestart&) = delete;
    FightRestart& operator=(const FightRestart&) = delete;

    // Loads the start again once `kFrames` frames have run since the last load, or at once when
    // the round is no longer being fought; the load is not timed.
    void BeforeFrame(benchmark::State* state) {
        if (++mSinceLoad < kFrames &&
            mFight->scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT) {
            return;
        }
        state->PauseTiming();
        mFight->scene.loadSaveState(mBytes, mLength);
        mFight->frame = mFrame;
        mSinceLoad = 0;
        ++mLoads;
        state->ResumeTiming();
    }
    int Loads() const { return mLoads; }

private:
    static constexpr int kFrames = 600;
    HeadlessFight* mFight;
    unsigned char* mBytes = nullptr;
    int mLength = 0;
    int mFrame;
    int mSinceLoad = 0;
    int mLoads = 0;
};

// Means over the timed frames: the live sparks after each step and the share of frames that
// were frames of the fight.
struct FrameCounts {
    int64_t frames = 0;
    int64_t liveSparks = 0;
    int64_t fightFrames = 0;
    void Count(const HeadlessFight& f) {
        ++frames;
        liveSparks += LiveSparks(f.scene);
        fightFrames += f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT ? 1 : 0;
    }
    void Report(benchmark::State* state) const {
        const double n = static_cast<double>(std::max<int64_t>(frames, 1));
        state->counters["live_sparks"] = static_cast<double>(liveSparks) / n;
        state->counters["fight_share"] = static_cast<double>(fightFrames) / n;
    }
};

// The argument is the number of live sparks beside the six characters.
void BM_FightFrameThreeOnThreeWithSparks(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    const int sparks = static_cast<int>(state.range(0));
    TopUpSparks(&f.scene, sparks);
    FightRestart restart(&f);
    FrameCounts counts;
    int64_t made = 0;
    for (auto _ : state) {
        restart.BeforeFrame(&state);
        const int before = LiveSparks(f.scene);
        TopUpSparks(&f.scene, sparks);
        made += LiveSparks(f.scene) - before;
        f.Step();
        counts.Count(f);
    }
    state.counters["objects"] = static_cast<double>(f.scene.mZSpriteList.size());
    counts.Report(&state);
    // Sparks made per frame to keep the count: the ones that ended the frame before.
    state.counters["made_per_frame"] =
        static_cast<double>(made) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["restarts"] = restart.Loads();
}
BENCHMARK(BM_FightFrameThreeOnThreeWithSparks)
    ->Arg(0)
    ->Arg(kSparks)
    ->Arg(2 * kSparks)
    ->Unit(benchmark::kMicrosecond);

// The argument: 0 saves as a peer-to-peer session does (no checksum is read), 1 as the sync test
// does (every checksum).
int* ChecksumOut(const benchmark::State& state, int* checksum) {
    return state.range(0) != 0 ? checksum : nullptr;
}

// Load a savestate and run 36 frames again, saving each, as a rollback of the session's full
// prediction window does; the sparks are topped up before every re-simulated frame. The 36
// savestates stay live until the next rollback, as the session keeps its window.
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
    FrameCounts counts;
    for (auto _ : state) {
        f.scene.loadSaveState(start, length);
        f.frame = startFrame;
        for (unsigned char*& bytes : saved) {
            f.scene.freeSaveStateBuffer(bytes);
            TopUpSparks(&f.scene, kSparks);
            f.Step();
            counts.Count(f);
            f.scene.createSaveState(&bytes, &length, ChecksumOut(state, &checksum), f.frame);
        }
    }
    for (unsigned char* bytes : saved) {
        f.scene.freeSaveStateBuffer(bytes);
    }
    f.scene.freeSaveStateBuffer(start);
    // The goal is 15% of a 60 Hz frame.
    state.counters["goal_ms"] = 1000.0 / 60.0 * 0.15;
    counts.Report(&state);
}
BENCHMARK(BM_Rollback36Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Bytes a savestate copies: its plain part and every handed-out object.
size_t SavedBytes(const Scene& scene, int length) {
    return static_cast<size_t>(length) + scene.mZSpriteList.size() * sizeof(ZSprite);
}

// The savestates a rollback session keeps live, and a save and a load as it makes them: the
// oldest is freed, the frame is saved into the storage it gives back, and the coldest of the
// rest is loaded, as a rollback loads a frame saved long before.
class SavestateWindow final {
public:
    static constexpr size_t kLive = 36;
    SavestateWindow(HeadlessFight* f, int* checksumOut) : mFight(f), mChecksumOut(checksumOut) {
        for (unsigned char*& bytes : mLive) {
            f->scene.createSaveState(&bytes, &mLength, mChecksumOut, f->frame);
        }
    }
    ~SavestateWindow() {
        for (unsigned char* bytes : mLive) {
            mFight->scene.freeSaveStateBuffer(bytes);
        }
    }
    SavestateWindow(const SavestateWindow&) = delete;
    SavestateWindow& operator=(const SavestateWindow&) = delete;

    void SaveAndLoad() {
        unsigned char*& oldest = mLive[mNext];
        mFight->scene.freeSaveStateBuffer(oldest);
        mFight->scene.createSaveState(&oldest, &mLength, mChecksumOut, mFight->frame);
        mNext = (mNext + 1) % kLive;
        mFight->scene.loadSaveState(mLive[mNext], mLength);
    }
    int Length() const { return mLength; }

private:
    HeadlessFight* mFight;
    int* mChecksumOut;
    std::array<unsigned char*, kLive> mLive{};
    size_t mNext = 0;
    int mLength = 0;
};

// The input histories the savestate copies besides the objects (not in the bytes above).
void CountHistories(const HeadlessFight& f, benchmark::State* state) {
    size_t inputs = 0;
    size_t longest = 0;
    for (unsigned i = 0; i < f.scene.mZSpriteList.size(); ++i) {
        inputs += f.scene.mZSpriteList[i].mInputHistory.Size();
        longest = std::max(longest, f.scene.mZSpriteList[i].mInputHistory.Size());
    }
    state->counters["history_inputs"] = static_cast<double>(inputs);
    state->counters["longest_history"] = static_cast<double>(longest);
}

void BM_SavestateSaveAndLoad(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    int checksum = 0;
    SavestateWindow window(&f, ChecksumOut(state, &checksum));
    for (auto _ : state) {
        window.SaveAndLoad();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(2 * SavedBytes(f.scene, window.Length())));
    CountHistories(f, &state);
    // What a savestate holds of the objects: the compact record's bytes against the storage's.
    ZSpriteStorageRecord record(f.scene.mZSpriteList.capacity());
    f.scene.mZSpriteList.SaveTo(&record);
    state.counters["record_bytes"] = static_cast<double>(record.BytesUsed());
    state.counters["storage_bytes"] =
        static_cast<double>(f.scene.mZSpriteList.size() * sizeof(ZSprite));
}
BENCHMARK(BM_SavestateSaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bytes a savestate of the fight copies, from one taken and freed.
size_t SavestateBytesOf(HeadlessFight* f) {
    unsigned char* bytes = nullptr;
    int length = 0;
    f->scene.createSaveState(&bytes, &length, nullptr, f->frame);
    f->scene.freeSaveStateBuffer(bytes);
    return SavedBytes(f->scene, length);
}

// The baseline of the savestate: the same bytes copied with memcpy out of one live block into
// the oldest of 36 copies, and back from the coldest of the rest, as the savestate window does.
class MemcpyWindow final {
public:
    explicit MemcpyWindow(size_t size) : mLive(size, 1) {
        for (std::vector<unsigned char>& copy : mCopies) {
            copy.assign(size, 2);
        }
    }
    void Run() {
        std::memcpy(mCopies[mNext].data(), mLive.data(), mLive.size());
        benchmark::ClobberMemory();
        mNext = (mNext + 1) % mCopies.size();
        std::memcpy(mLive.data(), mCopies[mNext].data(), mLive.size());
        benchmark::ClobberMemory();
    }
    size_t Size() const { return mLive.size(); }

private:
    std::vector<unsigned char> mLive;
    std::array<std::vector<unsigned char>, SavestateWindow::kLive> mCopies;
    size_t mNext = 0;
};

void BM_SavestateMemcpyBaseline(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    MemcpyWindow baseline(SavestateBytesOf(&f));
    for (auto _ : state) {
        baseline.Run();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(2 * baseline.Size()));
}
BENCHMARK(BM_SavestateMemcpyBaseline)->Unit(benchmark::kMicrosecond);

// Save + load and the memcpy baseline in turn in every iteration, each timed on its own: both
// see the same machine at the same moment, so their ratio does not depend on what else the
// machine ran between two benchmark cases. Both keep 36 live copies.
void BM_SavestateAgainstMemcpyInTurn(benchmark::State& state) {
    HeadlessFight f;
    if (!StartFight(&f, state)) {
        return;
    }
    TopUpSparks(&f.scene, kSparks);
    MemcpyWindow baseline(SavestateBytesOf(&f));
    int checksum = 0;
    SavestateWindow window(&f, ChecksumOut(state, &checksum));
    using Clock = std::chrono::steady_clock;
    Clock::duration savestate{};
    Clock::duration copies{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        window.SaveAndLoad();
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
BENCHMARK(BM_SavestateAgainstMemcpyInTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
