// Slot-op evaluation: every fight object runs chains like these each frame, and rollback runs
// them again for every re-simulated frame. Compare chain evaluation with the same arithmetic
// written directly in C++ (the baseline), per operation.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/ZInputRingBuffer.h"
#include "include_Z/Character/ZMotion.h"
#include "tests/include_Z/Character/FakeSlotOwner.h"

namespace {

// The texts are compiled into chains before timing starts, so the loops measure evaluation alone.
// The assignment chain and the native loop do the same arithmetic from the same two positions, and
// both report items per operation, which makes their rates comparable. Slot values carry over from
// one pass to the next in both. The two motion cases stand apart: they test one motion against a
// prepared input history that the loop leaves as it is.
constexpr const char* kAssignments[] = {
    "S0 += 1",        "S1 = S0 * 3/4",  "S2 = E.XPOS - XPOS", "S3 = ABS(S2",
    "S4 = S3 MIN 80", "XVEL = S4 / 10", "FLAG3 = S4",         "S5 = S0 % 7",
};
constexpr const char* kConditions[] = {
    "S0>=0", "E.LIFEBAR>0", "!ONCEPERJUMP2", "XPOS<=E.XPOS", "FRAMESINSTATE<1000",
};
constexpr int kAssignmentCount = sizeof(kAssignments) / sizeof(kAssignments[0]);
constexpr int kConditionCount = sizeof(kConditions) / sizeof(kConditions[0]);

// Compiles each text into an op of its own and hands it to the chain, which the caller then owns;
// a count of zero returns null. Text order matters for assignments, since S1 reads the S0 set just
// before it.
std::unique_ptr<SlotOpChain> Chain(const char* const* texts, int count, bool conditions) {
    std::unique_ptr<SlotOpChain> chain;
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<SlotOpChain>();
        if (conditions) {
            SlotOpCompiler::CompileCondition(texts[i], op.get());
        } else {
            SlotOpCompiler::CompileAssignment(texts[i], op.get());
        }
        SlotOpChain::AppendTo(&chain, std::move(op));
    }
    return chain;
}

// Two fight objects naming each other by index: 0 and 1.
struct Fight {
    Fight() {
        self.SetEnemy(1);
        enemy.SetEnemy(0);
        // Slot 155 is XPOS: 100 against 160 makes XPOS<=E.XPOS hold and S2 come out as 60.
        self.SetCurrentValueOf(155, 100.0f);
        enemy.SetCurrentValueOf(155, 160.0f);
        enemy.SetCurrentValueOf(64, 1000.0f);
    }
    // Must be declared before the two references, which bind to its elements during construction.
    // A copied Fight would still refer to the original's holders.
    LinkedHolders holders{2, false};
    SlotValueHolder& self = holders[0];
    SlotValueHolder& enemy = holders[1];
};

void BM_NativeBaseline(benchmark::State& state) {
    // Indexes follow the slot numbers: S0 to S5 are 163 to 168, XVEL is 153 and XPOS 155.
    std::vector<float> slots(172, 0.0f);
    std::vector<float> enemy(172, 0.0f);
    slots[155] = 100.0f;
    enemy[155] = 160.0f;
    uint32_t flags = 0;
    for (auto _ : state) {
        // Letting the pointer escape makes ClobberMemory below count as touching the array, so the
        // stores can't be dropped or the loads hoisted out of the loop.
        benchmark::DoNotOptimize(slots.data());
        // Grows by one a pass until 16777216, where adding 1 to a float no longer changes it; the
        // conversion to int below therefore stays in range.
        slots[163] += 1.0f;
        slots[164] = slots[163] * 0.75f;
        slots[165] = enemy[155] - slots[155];
        slots[166] = slots[165] < 0 ? -slots[165] : slots[165];
        // With the starting positions the difference is 60, already below the limit of 80, so slot
        // 153 becomes 6.
        slots[167] = slots[166] < 80.0f ? slots[166] : 80.0f;
        slots[153] = slots[167] / 10.0f;
        // FLAG3 is bit 3, hence the mask 8; a value that truncates to zero clears it, and 60 sets
        // it.
        flags = static_cast<int>(slots[167]) != 0 ? (flags | 8u) : (flags & ~8u);
        slots[168] = static_cast<float>(static_cast<int>(slots[163]) % 7);
        benchmark::DoNotOptimize(flags);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAssignmentCount);
}

void BM_AssignmentChain(benchmark::State& state) {
    Fight fight;
    const std::unique_ptr<SlotOpChain> chain = Chain(kAssignments, kAssignmentCount, false);
    for (auto _ : state) {
        fight.self.DoArithmeticOps(chain.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAssignmentCount);
}

void BM_ConditionChain(benchmark::State& state) {
    Fight fight;
    const std::unique_ptr<SlotOpChain> chain = Chain(kConditions, kConditionCount, true);
    for (auto _ : state) {
        // Evaluation leaves only a result, which has to be consumed or the call could be optimized
        // away.
        benchmark::DoNotOptimize(fight.self.AndAllBooleanOps(chain.get()));
    }
    state.SetItemsProcessed(state.iterations() * kConditionCount);
}

// One motion tested against a 30-frame history whose newest input does not complete it, the
// common case of the per-frame motion check.
void BM_MotionCheckMiss(benchmark::State& state) {
    const ZMotion motion("D, DF, F+P");
    ZInputRingBuffer history(30, ZInput(8, false));
    for (int i = 0; i < 30; ++i) {
        // Thirty entries fill the history; the last, at i = 29, is direction 1 with no button, so
        // the closing F+P step is not met.
        history.Enqueue(ZInput(i % 3 == 0 ? 2 : 1, false));
    }
    for (auto _ : state) {
        int delay = 0;
        int used = 0;
        benchmark::DoNotOptimize(
            motion.WasEntered(ZInputRingBufferIterator(&history, 0), true, nullptr, &delay, &used));
    }
}

void BM_MotionCheckHit(benchmark::State& state) {
    const ZMotion motion("D, DF, F+P");
    ZInputRingBuffer history(30, ZInput(8, false));
    ZInput punch(0, false);
    punch.SetButton(ZInput::kJab, ZInput::kPressed);
    punch.FillInPK();
    // Entered oldest first, in the order of the motion's steps, with the punch as the newest
    // input.
    history.Enqueue(ZInput(2, false));
    history.Enqueue(ZInput(1, false));
    history.Enqueue(punch);
    for (auto _ : state) {
        // Passed by address, so both start from zero in every pass and no result leaks into the
        // next.
        int delay = 0;
        int used = 0;
        benchmark::DoNotOptimize(
            motion.WasEntered(ZInputRingBufferIterator(&history, 0), true, nullptr, &delay, &used));
    }
}

}  // namespace

// Benchmarks run in registration order, so the baseline's figure comes before the chains it is
// compared with.
BENCHMARK(BM_NativeBaseline);
BENCHMARK(BM_AssignmentChain);
BENCHMARK(BM_ConditionChain);
BENCHMARK(BM_MotionCheckMiss);
BENCHMARK(BM_MotionCheckHit);
