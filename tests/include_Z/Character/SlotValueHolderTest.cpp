/*
 * Checks the holder's numeric slots, its flag groups, the condition chains it evaluates and the
 * questions it answers about an owner and the scene. Out-of-range access reads as zero or false
 * and changes nothing. The scene is not handed to the holder, yet team answers come from it, so a
 * scene must exist before those queries run. The random seed is also set outside any holder,
 * through static calls, so a test sets it before relying on its value.
 */
#include "include_Z/Character/SlotValueHolder.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Character/FakeSlotOwner.h"

namespace {

// Appends in list order, which matters because evaluation stops at the first false condition. A
// text that fails to compile is reported with its wording, but its op is still appended. An empty
// list gives a null chain.
std::unique_ptr<SlotOpChain> Conditions(std::initializer_list<const char*> texts) {
    std::unique_ptr<SlotOpChain> chain;
    for (const char* text : texts) {
        auto op = std::make_unique<SlotOpChain>();
        EXPECT_TRUE(SlotOpCompiler::CompileCondition(text, op.get()).Ok()) << text;
        SlotOpChain::AppendTo(&chain, std::move(op));
    }
    return chain;
}

}  // namespace

TEST(SlotValueHolder, SlotsOutsideTheRangeReadZeroAndIgnoreWrites) {
    SlotValueHolder holder(false);
    // The valid slots are 0 to 171, so 172 is the first one past the end. Both the float and the
    // hash accessors have to apply the same bounds.
    for (int n : {-1, 172, 1000}) {
        holder.SetCurrentValueOf(n, 5.0f);
        holder.SetAsHashCurrentValueOf(n, 77u);
        EXPECT_EQ(holder.GetCurrentValueOf(n), 0.0f) << n;
        EXPECT_EQ(holder.GetAsHashCurrentValueOf(n), 0u) << n;
    }
    holder.SetCurrentValueOf(171, 5.0f);
    EXPECT_EQ(holder.GetCurrentValueOf(171), 5.0f);
}

TEST(SlotValueHolder, HashesKeepTheirBitsEvenAsNotANumber) {
    SlotValueHolder holder(false);
    // A hash shares its slot's storage with a float, and patterns such as 0x7FC00001 are NaNs.
    // Comparing through the hash getter is necessary, since a NaN compares unequal even to itself.
    // The copy is checked too, because copying must not alter the bits either.
    for (uint32_t hash : {0x7FC00001u, 0xFFFFFFFFu, 0x7F800001u, DJB2Hash("Idle", 5381u)}) {
        holder.SetAsHashCurrentValueOf(47, hash);
        EXPECT_EQ(holder.GetAsHashCurrentValueOf(47), hash);
        SlotValueHolder copy = holder;
        EXPECT_EQ(copy.GetAsHashCurrentValueOf(47), hash);
    }
}

TEST(SlotValueHolder, FlagsLiveInThreeGroups) {
    SlotValueHolder holder(false);
    for (int n : {0, 31, 32, 63, 64, 95}) {
        holder.SetCurrentValueOfFlag(n, true);
        EXPECT_TRUE(holder.GetCurrentValueOfFlag(n)) << n;
    }
    holder.SetCurrentValueOfFlag(96, true);
    holder.SetCurrentValueOfFlag(-1, true);
    EXPECT_FALSE(holder.GetCurrentValueOfFlag(96));
    EXPECT_FALSE(holder.GetCurrentValueOfFlag(-1));
    // Flags 0 and 31 are the lowest and highest bits of group 0, giving 0x00000001 | 0x80000000.
    EXPECT_EQ(holder.GetFlagGroup(0), 0x80000001u);

    // Groups run from 0 to 2, so these two resets must leave everything alone. Resetting group 1
    // then clears flags 32 to 63, while the neighbours 31 and 64 survive.
    holder.ResetFlagGroupToZero(3);
    holder.ResetFlagGroupToZero(-1);
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(32));
    holder.ResetFlagGroupToZero(1);
    EXPECT_FALSE(holder.GetCurrentValueOfFlag(32));
    EXPECT_FALSE(holder.GetCurrentValueOfFlag(63));
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(31));
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(64));

    SlotValueHolder other(false);
    other.CopyAllFlagsFrom(holder);
    EXPECT_EQ(other.GetFlagGroup(2), holder.GetFlagGroup(2));
    other.ResetAllFlagsToZero();
    EXPECT_EQ(other.GetFlagGroup(0) | other.GetFlagGroup(2), 0u);
}

TEST(SlotValueHolder, DefaultsComeFromTheDefinition) {
    SlotValueHolder definition(false);
    definition.SetCurrentValueOf(64, 1000.0f);
    definition.SetAsHashCurrentValueOf(47, 0xABCDEF01u);
    SlotValueHolder holder(true);
    // With no definition attached, resetting falls back to zero.
    holder.ResetCurrentSlotsToDefaultValues();
    EXPECT_EQ(holder.GetCurrentValueOf(64), 0.0f);
    EXPECT_EQ(holder.GetDefaultValueOf(64), 0.0f);
    holder.SetDefaults(&definition);
    // The definition leaves slot 163 at zero, so the reset must overwrite this 3 as well as bring
    // in the 1000 for slot 64.
    holder.SetCurrentValueOf(163, 3.0f);
    holder.ResetCurrentSlotsToDefaultValues();
    EXPECT_EQ(holder.GetCurrentValueOf(64), 1000.0f);
    EXPECT_EQ(holder.GetCurrentValueOf(163), 0.0f);
    EXPECT_EQ(holder.GetAsHashDefaultValueOf(47), 0xABCDEF01u);
    holder.ResetAllSlotValuesToZero();
    EXPECT_EQ(holder.GetCurrentValueOf(64), 0.0f);
}

TEST(SlotValueHolder, AndAllBooleanOpsStopsAtTheFirstFalse) {
    SlotValueHolder holder(false);
    // A null chain counts as false, not as an empty list of conditions that all hold. The
    // arithmetic call must accept null as well.
    EXPECT_FALSE(holder.AndAllBooleanOps(nullptr));
    holder.DoArithmeticOps(nullptr);
    EXPECT_TRUE(holder.AndAllBooleanOps(Conditions({"S0=0", "S1=0"}).get()));
    // The third condition draws a random number when it is evaluated.
    SlotOpChain::SetCurrentRandomSeed(99);
    // S1=1 is false on a fresh holder, so RANDOM9 is not reached and the seed stays 99. In the
    // next chain S0=0 holds, the draw happens and the seed moves on.
    EXPECT_FALSE(holder.AndAllBooleanOps(Conditions({"S0=0", "S1=1", "RANDOM9>=0"}).get()));
    EXPECT_EQ(SlotOpChain::GetCurrentRandomSeed(), 99);
    EXPECT_TRUE(holder.AndAllBooleanOps(Conditions({"S0=0", "RANDOM9>=0"}).get()));
    EXPECT_NE(SlotOpChain::GetCurrentRandomSeed(), 99);
}

TEST(SlotValueHolder, QueriesNeedAFightObjectWithAnOwner) {
    FakeScene scene;
    FakeSlotOwner owner;
    owner.mPalette = 4;
    owner.mCurrentTags.insert(5u);
    // The constructor flag decides whether owner queries are answered: a holder built with false
    // gives 0 even with an owner, and one built with true gives 0 until its owner is set.
    SlotValueHolder definition(false);
    definition.SetOwner(&owner);
    EXPECT_EQ(definition.GetCurrentPaletteNumber(), 0);
    EXPECT_FALSE(definition.CurrentSpriteStateHasTag(5u));
    SlotValueHolder fighter(true);
    EXPECT_EQ(fighter.GetCurrentPaletteNumber(), 0);
    fighter.SetOwner(&owner);
    EXPECT_EQ(fighter.GetCurrentPaletteNumber(), 4);
    EXPECT_TRUE(fighter.CurrentSpriteStateHasTag(5u));
    const uint32_t noHash = 1u;
    EXPECT_EQ(fighter.GetThrowVictimPt(&noHash).x, 0.0f);
    EXPECT_EQ(fighter.GetGenericPtOffset(nullptr).y, 0.0f);
}

TEST(SlotValueHolder, SideQueriesVisitTheSidesTeamPositions) {
    FakeScene scene;
    FakeSlotOwner point;
    FakeSlotOwner assist;
    FakeSlotOwner enemyAssist;
    assist.mAssistAttacking = true;
    assist.mCurrentTags.insert(9u);
    enemyAssist.mAssistAttacking = true;
    point.mCurrentTags.insert(3u);
    // Keys are team positions. Side 1 covers positions 0 and 2, while position 4 belongs to side
    // 2; the team size of side 1 is stored at index 0.
    scene.mPlayers = {{0, &point}, {2, &assist}, {4, &enemyAssist}};
    scene.mTeamSizes[0] = 2;
    SlotValueHolder holder(true);
    holder.SetOwner(&point);

    holder.SetCurrentValueOf(SlotValueHolder::kSlotPlayerNum, 1.0f);
    EXPECT_TRUE(holder.IsAnyAssistAttacking());
    EXPECT_TRUE(holder.DoesAnyAssistHaveTag(9u));
    // Tag 3 belongs to the character at position 0, so the tag query looks at that position too.
    EXPECT_TRUE(holder.DoesAnyAssistHaveTag(3u));
    EXPECT_FALSE(holder.DoesAnyAssistHaveTag(4u));
    EXPECT_EQ(holder.GetNumCharactersOnMyTeam(), 2);

    // The side is stored as a float and truncated: 2.9 means side 2, where position 4 is
    // attacking. Rounding up would give 3, which is rejected below.
    holder.SetCurrentValueOf(SlotValueHolder::kSlotPlayerNum, 2.9f);
    EXPECT_TRUE(holder.IsAnyAssistAttacking());
    EXPECT_FALSE(holder.DoesAnyAssistHaveTag(9u));

    for (float side : {0.0f, 3.0f, -1.0f}) {
        holder.SetCurrentValueOf(SlotValueHolder::kSlotPlayerNum, side);
        // An invalid side must be turned away before any player lookup, so the counter is cleared
        // for each side and has to stay at zero.
        scene.mPlayerQueries = 0;
        EXPECT_FALSE(holder.IsAnyAssistAttacking()) << side;
        EXPECT_EQ(scene.mPlayerQueries, 0) << side;
        EXPECT_EQ(holder.GetNumCharactersOnMyTeam(), 0) << side;
    }
}
