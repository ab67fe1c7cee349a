#include "include_Z/Character/FightGlobals.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotValueHolder.h"

namespace {

constexpr int kS0 = 163;

// One fight frame of slot ops that both draw random numbers and carry values in global slots.
const char* const kFrameOps[] = {"G1 = RANDOM1000", "G2 += G1", "S0 = RANDOM50", "G4 += S0",
                                 "G0 += 1"};

std::unique_ptr<SlotOpChain> Assignment(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    const SlotOpCompileResult result = SlotOpCompiler::CompileAssignment(text, op.get());
    EXPECT_TRUE(result.Ok()) << text << ": " << result.message;
    return op;
}

// Runs `frames` frames on `holder` and returns what they left: each frame's S0 and global slots.
std::vector<float> RunFrames(SlotValueHolder* holder, int frames) {
    std::vector<float> seen;
    for (int f = 0; f < frames; ++f) {
        for (const char* text : kFrameOps) {
            holder->DoArithmeticOps(Assignment(text).get());
        }
        seen.push_back(holder->GetCurrentValueOf(kS0));
        for (const float slot : FightGlobals::Current().slots) {
            seen.push_back(slot);
        }
    }
    return seen;
}

// Installs `globals` for the test's scope and restores the fallback afterwards.
using Installed = FightGlobals::Installation;

}  // namespace

TEST(FightGlobals, RestoredCopyRepeatsRandomDrawsAndSlots) {
    const uint32_t seeds[] = {0u, 1u, 12345u, 0xFFFFFFFFu};
    for (const uint32_t seed : seeds) {
        FightGlobals fight;
        fight.random.SetSeed(seed);
        Installed installed(&fight);
        SlotValueHolder holder(false);
        RunFrames(&holder, 3);

        const FightGlobals saved = fight;
        const float savedS0 = holder.GetCurrentValueOf(kS0);
        const std::vector<float> first = RunFrames(&holder, 8);
        ASSERT_NE(fight.random.GetSeed(), saved.random.GetSeed()) << seed;

        fight = saved;
        holder.SetCurrentValueOf(kS0, savedS0);
        EXPECT_EQ(RunFrames(&holder, 8), first) << seed;
    }
}

TEST(FightGlobals, SlotOpsReachTheInstalledOwnerOnly) {
    FightGlobals fallback = FightGlobals::Current();
    FightGlobals a;
    FightGlobals b;
    a.random.SetSeed(7u);
    b.random.SetSeed(7u);
    SlotValueHolder holder(false);
    {
        Installed installed(&a);
        holder.DoArithmeticOps(Assignment("G3 = 7").get());
        holder.DoArithmeticOps(Assignment("S0 = RANDOM1000").get());
    }
    EXPECT_EQ(a.slots[3], 7.0f);
    EXPECT_EQ(b.slots[3], 0.0f);
    EXPECT_NE(a.random.GetSeed(), 7u);
    EXPECT_EQ(b.random.GetSeed(), 7u);
    {
        Installed installed(&b);
        holder.DoArithmeticOps(Assignment("S0 = G3").get());
        EXPECT_EQ(holder.GetCurrentValueOf(kS0), 0.0f);
    }
    // Back on the fallback, which the fights above left alone.
    EXPECT_EQ(FightGlobals::Current().slots, fallback.slots);
    EXPECT_EQ(FightGlobals::Current().random.GetSeed(), fallback.random.GetSeed());
}
