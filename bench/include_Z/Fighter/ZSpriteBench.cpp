// One fight frame of six characters and about a hundred spawned objects (the update only), and a
// savestate of the whole object storage (save + load), as a full copy or as the compact record a
// scene savestate keeps, against a memcpy of the same bytes.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Fighter/ZSpriteStorageRecord.h"
#include "include_Z/Modes/Fletcher32.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

// The input history length of the fighter tests' Walker (its MOTIONLENGTH).
constexpr int kMotionLength = 8;
constexpr int kCharacters = 6;
constexpr int kSpawned = 100;

// The fighter tests' fixture and character (the Walker): its storage holds the characters and
// their spawned objects.
struct Fight {
    Fight() {
        ZSpriteListManager& list = fixture.list;
        const std::unique_ptr<SpriteData>& data = fixture.data;
        for (int i = 0; i < kCharacters + kSpawned && data; ++i) {
            ZSprite* s = list.requestZSprite(data.get());
            s->initZMotionList();
            s->restart(i % 2 == 1, {100 + 7 * i, i < kCharacters ? 0 : 40});
            if (i >= kCharacters) {
                // Spawned objects belong to a character and fall with their own velocities.
                s->mLeader = s->mParent = i % kCharacters;
                s->SetSlot(153, 1.5f);
                s->SetSlot(154, 6.0f);
                s->SetSlot(59, 2.0f);
            }
            s->mEnemy = (i % 2 == 0) ? 1 : 0;
        }
        for (int d = 0; d < 8; ++d) {
            inputs.emplace_back(d, false);
        }
        inputs[0].SetButton(ZInput::kJab, ZInput::kPressed);
        inputs[0].FillInPK();
    }

    void RunFrame(int frame) {
        ZSpriteListManager& list = fixture.list;
        for (unsigned i = 0; i < list.size(); ++i) {
            ZSprite& s = list[i];
            s.checkZMotions(&inputs[static_cast<size_t>((frame + static_cast<int>(i)) % 8)]);
            s.Update(true, i < kCharacters);
        }
        for (unsigned i = 0; i < list.size(); ++i) {
            list[i].updateTetheredPosition();
            list[i].ApplyPositionChanges();
        }
    }

    FightFixture fixture{kWalkerSource, kCharacters + kSpawned};
    std::vector<ZInput> inputs;
};

void BM_FightFrame(benchmark::State& state) {
    Fight fight;
    int frame = 0;
    for (auto _ : state) {
        fight.RunFrame(frame++);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(fight.fixture.list.size());
}
BENCHMARK(BM_FightFrame);

// The object storage's part of a savestate: saved as a peer-to-peer session saves (no checksum,
// argument 0) or as the sync test does (summed while copied, argument 1), and loaded back.
void BM_SaveAndLoadObjects(benchmark::State& state) {
    Fight fight;
    fight.RunFrame(0);
    ZSpriteListManager snapshot(fight.fixture.list.capacity());
    fight.fixture.list.SaveTo(snapshot);
    const bool summed = state.range(0) != 0;
    Fletcher32 sum;
    for (auto _ : state) {
        if (summed) {
            sum.Reset();
            fight.fixture.list.SaveTo(snapshot, &sum);
            benchmark::DoNotOptimize(sum.Result());
        } else {
            fight.fixture.list.SaveTo(snapshot);
        }
        fight.fixture.list.LoadFrom(snapshot);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * 2 *
        static_cast<int64_t>((sizeof(ZSprite) + kMotionLength * sizeof(ZInput)) *
                             fight.fixture.list.size()));
}
BENCHMARK(BM_SaveAndLoadObjects)->Arg(0)->Arg(1);

// The object storage saved into the compact record a scene savestate keeps and loaded back,
// with the AVX-512 coding loop (argument 0), the AVX2 one (2) or the plain one (1), each where the
// processor has it (else the next narrower).
// Counters: the record's bytes against the storage's.
void BM_RecordAndLoadObjects(benchmark::State& state) {
    Fight fight;
    fight.RunFrame(0);
    using Loop = ZSpriteStorageRecord::Loop;
    const Loop loop = ZSpriteStorageRecord::UseLoop(state.range(0) == 0   ? Loop::kAvx512
                                                    : state.range(0) == 2 ? Loop::kAvx2
                                                                          : Loop::kPlain);
    ZSpriteStorageRecord record(fight.fixture.list.capacity());
    fight.fixture.list.SaveTo(&record);
    for (auto _ : state) {
        fight.fixture.list.SaveTo(&record);
        fight.fixture.list.CleanupAndLoadFrom(record);
        benchmark::ClobberMemory();
    }
    ZSpriteStorageRecord::UseLoop(Loop::kAvx512);
    state.counters["loop"] = static_cast<double>(loop);
    state.counters["record_bytes"] = static_cast<double>(record.BytesUsed());
    state.counters["storage_bytes"] =
        static_cast<double>(sizeof(ZSprite) * fight.fixture.list.size());
}
BENCHMARK(BM_RecordAndLoadObjects)->Arg(0)->Arg(1)->Arg(2);

// The baseline: the same number of bytes (the objects and their input histories) copied there
// and back with memcpy.
void BM_MemcpyObjectBytes(benchmark::State& state) {
    const size_t bytes =
        (sizeof(ZSprite) + kMotionLength * sizeof(ZInput)) * (kCharacters + kSpawned);
    std::vector<unsigned char> live(bytes, 1), saved(bytes, 2);
    for (auto _ : state) {
        std::memcpy(saved.data(), live.data(), bytes);
        std::memcpy(live.data(), saved.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyObjectBytes);

}  // namespace
