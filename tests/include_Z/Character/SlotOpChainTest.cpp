/*
 * Compiles short lines of script text into operation chains, runs them against slot holders and
 * checks what ends up in slots, flags and global state. Operands that the text form would clamp or
 * refuse are built by hand instead, so the run-time guards can be reached on their own. Later
 * tests send queries through fake owners and a fake scene, then cover copying, destruction and the
 * binary record format. The global slots and the random generator are shared by all holders, so
 * tests that set a global slot put it back to zero, and the random test seeds before it draws.
 */
#include "include_Z/Character/SlotOpChain.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "system/DJB2Hash.h"
#include "system/ZRNG.h"
#include "tests/include_Z/Character/FakeSlotOwner.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// Slot numbers behind the script names S0 and S1. The tests use them to set inputs and read
// results directly, without going through the compiler.
constexpr int kS0 = 163;
constexpr int kS1 = 164;

// A compile failure is recorded but does not stop the test, and the caller still gets a non-null
// chain. The source text is in the failure message because many callers loop over tables.
std::unique_ptr<SlotOpChain> Assignment(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    const SlotOpCompileResult result = SlotOpCompiler::CompileAssignment(text, op.get());
    EXPECT_TRUE(result.Ok()) << text << ": " << result.message;
    return op;
}

std::unique_ptr<SlotOpChain> Condition(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    const SlotOpCompileResult result = SlotOpCompiler::CompileCondition(text, op.get());
    EXPECT_TRUE(result.Ok()) << text << ": " << result.message;
    return op;
}

// Sets the raw kind and value bits with no clamping or name lookup, which lets a test build
// operands such as global slot 200.
SlotOpChain::SlotOrNum Operand(uint8_t kind, uint32_t bits) {
    SlotOpChain::SlotOrNum operand;
    operand.kind = kind;
    operand.bits = bits;
    return operand;
}

SlotOpChain::SlotOrNum Number(float value) {
    SlotOpChain::SlotOrNum operand;
    operand.SetFloat(value);
    return operand;
}

// A fight object's holder with a fake owner behind it.
}  // namespace

// Each row runs one assignment with S1 preset to the given input. Rows that expect the sentinel
// show operations that must write nothing, such as division or remainder by zero.
TEST(SlotOpChain, ArithmeticFollowsTheCodeTable) {
    struct Case {
        const char* text;
        float s1;
        float expected;
    };
    // A value that the other rows do not produce, so an untouched S0 can be told apart from a
    // written 0. The += row starts from it as well and must give -97.
    const float unchanged = -99.0f;
    // Remainder takes the sign of the dividend: -7 % 3 is -1 and 7 % -3 is 1. The lowest 32-bit
    // integer % -1 must give 0, although the plain C++ integer expression overflows. Angles are in
    // degrees, and ATAN2 takes x before y, so 0 ATAN2 1 is 90. IFNONZERO and IFZERO copy the first
    // operand only when the second passes the test. The bit operations work on integers: 6 | 9 is
    // 15 and 6 & 12 is 4.
    const Case cases[] = {
        {"S0 = S1 + 4", 6, 10},
        {"S0 = S1 - 4", 6, 2},
        {"S0 = S1 * 4", 6, 24},
        {"S0 = S1 / 4", 6, 1.5f},
        {"S0 = S1 / 0", 6, unchanged},
        {"S0 = 7 % 0", 0, unchanged},
        {"S0 = -7 % 3", 0, -1},
        {"S0 = 7 % -3", 0, 1},
        {"S0 = S1 % -1", -2147483648.0f, 0},
        {"S0 = ABS(S1", -3, 3},
        {"S0 = INT(S1", -2.7f, -2},
        {"S0 = SIN(S1", 90, 1},
        {"S0 = COS(S1", 180, -1},
        {"S0 = S1 MAX 4", 6, 6},
        {"S0 = S1 MIN 4", 6, 4},
        {"S0 = 0 ATAN2 1", 0, 90},
        {"S0 = -1 ATAN2 0", 0, 180.00000500895632f},
        {"S0 = 0 ATAN2 0", 0, unchanged},
        {"S0 = S1 IFNONZERO 1", 6, 6},
        {"S0 = S1 IFNONZERO 0", 6, unchanged},
        {"S0 = S1 IFZERO 0", 6, 6},
        {"S0 = S1 IFZERO 2", 6, unchanged},
        {"S0 = S1 | 9", 6, 15},
        {"S0 = S1 & 12", 6, 4},
        {"S0 = SQRT(S1", 16, 4},
        {"S0 = S1 POW 2", 3, 9},
        {"S0 = S1 EQUALS 6", 6, 1},
        {"S0 = S1 NOTEQUAL 6", 6, 0},
        {"S0 = S1 LESSTHAN 7", 6, 1},
        {"S0 += 2", 0, unchanged + 2},
        {"S0 = S1", -0.0f, -0.0f},
    };
    for (const Case& c : cases) {
        // A fresh holder for each row keeps one result from leaking into the next.
        SlotValueHolder holder(false);
        holder.SetCurrentValueOf(kS0, unchanged);
        holder.SetCurrentValueOf(kS1, c.s1);
        holder.DoArithmeticOps(Assignment(c.text).get());
        // The comparison allows a few units in the last place, which the trigonometric rows need.
        EXPECT_FLOAT_EQ(holder.GetCurrentValueOf(kS0), c.expected) << c.text;
    }
    // Unlike division by zero, the square root of a negative number does write its result. NaN is
    // unequal even to itself, so only isnan can confirm it.
    SlotValueHolder holder(false);
    holder.SetCurrentValueOf(kS1, -4.0f);
    holder.DoArithmeticOps(Assignment("S0 = SQRT(S1").get());
    EXPECT_TRUE(std::isnan(holder.GetCurrentValueOf(kS0)));
}

TEST(SlotOpChain, ComparisonsAreExactAndNotANumberOnlySatisfiesNotEqual) {
    struct Case {
        const char* text;
        bool expected;
    };
    // The bare forms fit the same rule: !S0 compiles to "equals 0" and is false for NaN, while S0
    // compiles to "not equal to 0" and is true.
    const Case cases[] = {
        {"S0<0", false},  {"S0>0", false}, {"S0=0", false}, {"S0>=0", false},
        {"S0<=0", false}, {"S0!=0", true}, {"!S0", false},  {"S0", true},
    };
    SlotValueHolder holder(false);
    // Stores the bit pattern of a quiet NaN directly, with no float conversion on the way in.
    holder.SetAsHashCurrentValueOf(kS0, 0x7FC00000u);
    for (const Case& c : cases) {
        EXPECT_EQ(holder.AndAllBooleanOps(Condition(c.text).get()), c.expected) << c.text;
    }
    // One representable step above 0.5 must already fail the equality, so no tolerance may be
    // added to the comparison. PRINT used as a condition counts as true, so it does not block the
    // conditions around it.
    holder.SetCurrentValueOf(kS0, std::nextafter(0.5f, 1.0f));
    EXPECT_FALSE(holder.AndAllBooleanOps(Condition("S0=1/2").get()));
    EXPECT_TRUE(holder.AndAllBooleanOps(Condition("PRINT(S0)").get()));
}

TEST(SlotOpChain, HashComparisonsUseTheBitPatterns) {
    LinkedHolders fight(2, false);
    SlotValueHolder& self = fight[0];
    SlotValueHolder& enemy = fight[1];
    self.SetEnemy(1);
    // The name is stored as a hash in mixed case, while the conditions below spell it in lower and
    // upper case. Both must match, because the hash ignores case.
    enemy.SetAsHashCurrentValueOf(SlotValueHolder::kSlotMyName, DJB2Hash("Idle", 5381u));
    // Slot 50 reads the enemy's slot 47 whatever the holder's own slot 50 holds.
    self.SetCurrentValueOf(SlotValueHolder::kSlotEnemyName, 123.0f);
    EXPECT_TRUE(self.AndAllBooleanOps(Condition("ENEMYNAME=\"idle\"").get()));
    EXPECT_FALSE(self.AndAllBooleanOps(Condition("ENEMYNAME!=\"IDLE\"").get()));
    // A copy must carry the 32 bits across unchanged; converting the hash to a number on the way
    // would lose it.
    self.DoArithmeticOps(Assignment("S0 = ENEMYNAME").get());
    EXPECT_EQ(self.GetAsHashCurrentValueOf(kS0), DJB2Hash("Idle", 5381u));
    // With no enemy, the enemy name reads as 0 and the copy still takes place. An E. prefix
    // without an enemy behaves differently: it leaves the destination alone.
    self.SetEnemy(SlotValueHolder::kNoLink);
    self.DoArithmeticOps(Assignment("S0 = ENEMYNAME").get());
    EXPECT_EQ(self.GetCurrentValueOf(kS0), 0.0f);
}

TEST(SlotOpChain, ReadOnlySlotsAreOnlyGuardedUpTo36AtRunTime) {
    struct Case {
        int slot;
        bool written;
    };
    // Slot 36 is the last one protected and 37 the first that accepts a write; 171 is the highest
    // slot number.
    const Case cases[] = {{0, false}, {20, false}, {36, false}, {37, true}, {171, true}};
    for (const Case& c : cases) {
        // Built by hand because the compiler refuses read-only destinations such as slot 0, so
        // compiled text would not reach this guard.
        SlotOpChain op;
        op.mOpcode = SlotOpChain::kOpCopy;
        op.Src1 = Number(5.0f);
        op.Dest = Operand(SlotOpChain::kKindSlot, static_cast<uint32_t>(c.slot));
        SlotValueHolder holder(false);
        holder.DoArithmeticOps(&op);
        EXPECT_EQ(holder.GetCurrentValueOf(c.slot), c.written ? 5.0f : 0.0f) << c.slot;
    }
}

TEST(SlotOpChain, LinksSelectTheirHolders) {
    // The names double as indices into the linked holders, so the setters below take them directly
    // as link values.
    enum { kSelf, kLeader, kEnemy, kEnemysEnemy, kVictim, kAttacker, kParent, kLeadersVictim };
    LinkedHolders fight(8, false);
    SlotValueHolder& self = fight[kSelf];
    SlotValueHolder& leader = fight[kLeader];
    SlotValueHolder& enemy = fight[kEnemy];
    SlotValueHolder& enemysEnemy = fight[kEnemysEnemy];
    SlotValueHolder& victim = fight[kVictim];
    SlotValueHolder& attacker = fight[kAttacker];
    SlotValueHolder& parent = fight[kParent];
    SlotValueHolder& leadersVictim = fight[kLeadersVictim];
    self.SetLeader(kLeader);
    self.SetEnemy(kEnemy);
    // PT. follows two links, self to enemy and then enemy to that holder's enemy, so the second
    // link must be set on the enemy and not on self.
    enemy.SetEnemy(kEnemysEnemy);
    self.SetThrowVictim(kVictim);
    self.SetAttacker(kAttacker);
    self.SetParent(kParent);
    leader.SetThrowVictim(kLeadersVictim);
    struct Case {
        const char* prefix;
        SlotValueHolder* target;
    };
    // E.A. is another spelling of PRNT. and reaches the parent, not the enemy's attacker.
    const Case cases[] = {
        {"", &self},           {"L.", &leader},   {"E.", &enemy},
        {"PT.", &enemysEnemy}, {"T.", &victim},   {"A.", &attacker},
        {"PRNT.", &parent},    {"E.A.", &parent}, {"L.T.", &leadersVictim},
    };
    for (const Case& c : cases) {
        c.target->SetCurrentValueOf(kS1, 7.0f);
        // The prefix is on both the source and the destination, so 2 + 7 = 9 appears in the
        // target's S0 only if both resolve to the same holder.
        const std::string text = std::string(c.prefix) + "S0 = 2 + " + c.prefix + "S1";
        self.DoArithmeticOps(Assignment(text.c_str()).get());
        EXPECT_EQ(c.target->GetCurrentValueOf(kS0), 9.0f) << text;
        // Two rows share the parent as target. Without this reset the second could pass on the 9
        // left by the first.
        c.target->SetCurrentValueOf(kS0, 0.0f);
        c.target->SetCurrentValueOf(kS1, 0.0f);
    }
    // A link that leads nowhere cancels the operation rather than reading as 0. S0 keeps its 4,
    // and even the negated condition is false, although a value of 0 would have made it true.
    SlotValueHolder lonely(false);
    lonely.SetCurrentValueOf(kS0, 4.0f);
    lonely.DoArithmeticOps(Assignment("S0 = E.LIFEBAR").get());
    EXPECT_EQ(lonely.GetCurrentValueOf(kS0), 4.0f);
    EXPECT_FALSE(lonely.AndAllBooleanOps(Condition("E.LIFEBAR>0").get()));
    EXPECT_FALSE(lonely.AndAllBooleanOps(Condition("!E.LIFEBAR").get()));
}

TEST(SlotOpChain, FlagsAndGroupsAreWrittenByTruncatedValue) {
    SlotValueHolder holder(false);
    holder.DoArithmeticOps(Assignment("ONCEPERCOMBOALL = 1").get());
    EXPECT_EQ(holder.GetFlagGroup(2), 0xFFFFFFFFu);
    EXPECT_EQ(holder.GetFlagGroup(1), 0u);
    // 1/2 is 0.5, which truncates to 0 and clears flag 67. Its neighbour 66 stays set from the
    // group write, so only one bit changes. Any value that truncates to non-zero sets a flag,
    // hence the -1 below, and a set flag reads back as 1.
    holder.DoArithmeticOps(Assignment("ONCEPERCOMBO3 = 1/2").get());
    EXPECT_FALSE(holder.GetCurrentValueOfFlag(67));
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(66));
    holder.DoArithmeticOps(Assignment("FLAG5 = -1").get());
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(5));
    holder.DoArithmeticOps(Assignment("S0 = FLAG5").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 1.0f);
    // A group operand names its group by flag number / 32, truncated toward zero.
    struct GroupCase {
        float flag;
        int group;  // -1: no group is written
    };
    // -31.9 / 32 is about -0.997 and truncates to group 0, while -32 gives exactly -1 and is out
    // of range. At the top, 95 / 32 truncates to 2, the last group, and 96 / 32 is 3, which must
    // write nothing.
    for (const GroupCase& c : {GroupCase{-5.0f, 0}, GroupCase{-31.9f, 0}, GroupCase{-32.0f, -1},
                               GroupCase{95.0f, 2}, GroupCase{96.0f, -1}}) {
        SlotValueHolder groups(false);
        SlotOpChain op;
        op.mOpcode = SlotOpChain::kOpCopy;
        op.Src1 = Number(1.0f);
        op.Dest = Number(c.flag);
        // Set after the number is stored, so the operand keeps the float bits of the flag number
        // but is treated as a whole group.
        op.Dest.kind = SlotOpChain::kKindFlag | SlotOpChain::kKindGlobal;
        groups.DoArithmeticOps(&op);
        for (int g = 0; g < SlotValueHolder::kNumFlagGroups; ++g) {
            EXPECT_EQ(groups.GetFlagGroup(g), g == c.group ? 0xFFFFFFFFu : 0u) << c.flag;
        }
    }
    // A whole-group operand reads global slot 0.
    FightGlobals::Current().slots[0] = 42.0f;
    holder.DoArithmeticOps(Assignment("S0 = ALLFLAGS").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 42.0f);
    // The globals outlive this test, so the slot is cleared for whatever runs next.
    FightGlobals::Current().slots[0] = 0.0f;
}

TEST(SlotOpChain, GlobalSlotsAreSharedAndBoundsChecked) {
    SlotValueHolder a(false);
    SlotValueHolder b(false);
    a.DoArithmeticOps(Assignment("G3 = 7").get());
    // This holder has no enemy, yet E.G3 still reads 7: link prefixes have no effect on global
    // slots.
    b.DoArithmeticOps(Assignment("S0 = E.G3").get());
    EXPECT_EQ(b.GetCurrentValueOf(kS0), 7.0f);
    SlotOpChain op;
    op.mOpcode = SlotOpChain::kOpCopy;
    // Script text clamps global numbers to 8, so an index of 200 has to be built by hand. The read
    // must fail and leave S0 at 1.
    op.Src1 = Operand(SlotOpChain::kKindSlot | SlotOpChain::kKindGlobal, 200);
    op.Dest = Operand(SlotOpChain::kKindSlot, kS0);
    b.SetCurrentValueOf(kS0, 1.0f);
    b.DoArithmeticOps(&op);
    EXPECT_EQ(b.GetCurrentValueOf(kS0), 1.0f);
    FightGlobals::Current().slots[3] = 0.0f;
}

TEST(SlotOpChain, DefaultsComeFromTheDefinitionHolder) {
    SlotValueHolder definition(false);
    definition.SetCurrentValueOf(64, 1000.0f);
    SlotValueHolder holder(false);
    holder.DoArithmeticOps(Assignment("S0 = DEFAULT(LIFEBAR)").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 0.0f);
    // The holder's own LIFEBAR is never set, so the 1000 read afterwards can only come from the
    // definition holder.
    holder.SetDefaults(&definition);
    holder.DoArithmeticOps(Assignment("S0 = DEFAULT(LIFEBAR)").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 1000.0f);
    float out = 0.0f;
    // Only a holder slot has a default. A plain number is refused, and so is kind 0x03, a global
    // slot.
    EXPECT_FALSE(SlotOpChain::GetDefaultValueFromSlot(Number(3.0f), &holder, &out, false));
    EXPECT_FALSE(SlotOpChain::GetDefaultValueFromSlot(Operand(0x03, 1), &holder, &out, false));
}

TEST(SlotOpChain, RandomOperandsDrawFromTheSharedGenerator) {
    SlotOpChain::SetCurrentRandomSeed(12345);
    // A second generator with the same seed repeats the draws in step, giving both the expected
    // values and the expected final seed.
    ZRNG expected;
    expected.SetSeed(12345u);
    SlotValueHolder holder(false);
    holder.DoArithmeticOps(Assignment("S0 = RANDOM100").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), static_cast<float>(expected.IRange(0, 100)));
    // RANDOM1 and RANDOM0 can only give 0, but each still uses up one draw. Skipping the draw
    // would shift every later random value and break replay from a seed, which the final seed
    // comparison catches.
    holder.DoArithmeticOps(Assignment("S0 = RANDOM1").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 0.0f);
    expected.GetRand();
    holder.DoArithmeticOps(Assignment("S0 = RANDOM0").get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 0.0f);
    expected.GetRand();
    EXPECT_EQ(static_cast<uint32_t>(SlotOpChain::GetCurrentRandomSeed()), expected.GetSeed());

    // Negative seeds must be repeatable too: seeding again with the same value replays both draws
    // in order.
    SlotOpChain::SetCurrentRandomSeed(-7);
    const int first = SlotOpChain::RandomIntegerZeroToN(100);
    const int second = SlotOpChain::RandomIntegerZeroToN(100);
    SlotOpChain::SetCurrentRandomSeed(-7);
    EXPECT_EQ(SlotOpChain::RandomIntegerZeroToN(100), first);
    EXPECT_EQ(SlotOpChain::RandomIntegerZeroToN(100), second);
    // The whole state is one copyable generator.
    const ZRNG saved = SlotOpChain::RandomGenerator();
    // Putting the saved generator back must repeat this draw, so no random state may be kept
    // outside that object.
    const int next = SlotOpChain::RandomIntegerZeroToN(1000);
    SlotOpChain::RandomGenerator() = saved;
    EXPECT_EQ(SlotOpChain::RandomIntegerZeroToN(1000), next);
}

TEST(SlotOpChain, WrongKindsAndUnknownCodesDoNothing) {
    SlotValueHolder holder(false);
    holder.SetCurrentValueOf(kS0, 3.0f);
    auto condition = Condition("S0=3");
    // The condition flag decides which entry point works. Executing a condition writes nothing,
    // and evaluating an assignment, or a condition without a holder, gives false.
    condition->DoOperation(&holder);
    EXPECT_EQ(holder.GetCurrentValueOf(kS0), 3.0f);
    EXPECT_FALSE(Assignment("S0 = 1")->GetValueFor(&holder));
    EXPECT_FALSE(condition->GetValueFor(nullptr));
    // Codes with no operation behind them must be harmless in both roles, so each is first
    // executed as an assignment and then evaluated as a condition.
    for (uint8_t code : {0, 16, 22, 54, 255}) {
        SlotOpChain op;
        op.mOpcode = code;
        op.Src1 = Number(9.0f);
        op.Dest = Operand(SlotOpChain::kKindSlot, kS0);
        op.DoOperation(&holder);
        EXPECT_EQ(holder.GetCurrentValueOf(kS0), 3.0f) << int(code);
        op.mIsCondition = true;
        EXPECT_FALSE(op.GetValueFor(&holder)) << int(code);
    }
}

TEST(SlotOpChain, OwnerAndSceneQueriesReachTheTarget) {
    // Declared before the holders, so it is destroyed after them.
    FakeScene scene;
    LinkedHolders fight(2, true);
    struct Ref {
        SlotValueHolder& holder;
        FakeSlotOwner& owner;
    };
    Ref self{fight[0], fight.Owner(0)};
    Ref enemy{fight[1], fight.Owner(1)};
    self.holder.SetEnemy(1);
    const uint32_t air = DJB2Hash("Air", 5381u);
    const uint32_t hand = DJB2Hash("Hand", 5381u);
    enemy.owner.mStateTags.insert({12, air});
    enemy.owner.mPointHash = hand;
    enemy.owner.mPoint = {2.5f, -4.0f};
    enemy.owner.mRawPoint = {7, 8};
    enemy.owner.mPalette = 3;
    enemy.owner.mLastHitOps = true;
    // Slot 39 is STATENUM. The value 12 matches the state that was given the Air tag above, so the
    // tag query succeeds for the enemy and fails for self.
    enemy.holder.SetCurrentValueOf(39, 12.0f);
    enemy.holder.SetCurrentValueOf(25, 2.0f);
    scene.mLastLifebarTeam = 2;
    scene.mWorldHash = DJB2Hash("Dock", 5381u);
    scene.mTeamSizes[1] = 3;
    struct Case {
        const char* text;
        float expected;
    };
    // The E. prefix picks whose owner is asked. Row order matters at the end: the hit operations
    // are reported, then cleared, then reported as gone.
    const Case cases[] = {
        {"S0 = E.STATENUM HASTAG \"Air\"", 1}, {"S0 = E.STATENUM NOTHASTAG \"Air\"", 0},
        {"S0 = STATENUM HASTAG \"Air\"", 0},   {"S0 = E.S0 GETPOINTX \"Hand\"", 2.5f},
        {"S0 = E.S0 GETPOINTY \"Hand\"", -4},  {"S0 = E.S0 GETRAWPOINTY \"Hand\"", 8},
        {"S0 = E.S0 PALCOLOR 0", 0},           {"S0 = E.S0 NUMCHARSONTEAM 0", 3},
        {"S0 = E.S0 GETPALFXCYCLE 4", 8},      {"S0 = E.S0 ISLASTLIFEBAR 0", 1},
        {"S0 = S0 ISLASTLIFEBAR 0", 0},        {"S0 = 0 BLINDHELPON 0", 0},
        {"S0 = E.S0 HASLASTHITSLOTOPS 0", 1},  {"S0 = E.S0 CLEARLASTHITSLOTOPS 0", 1},
        {"S0 = E.S0 HASLASTHITSLOTOPS 0", 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 proves that rows expecting 0 really wrote it.
        self.holder.SetCurrentValueOf(kS0, -1.0f);
        self.holder.DoArithmeticOps(Assignment(c.text).get());
        EXPECT_EQ(self.holder.GetCurrentValueOf(kS0), c.expected) << c.text;
    }
    EXPECT_TRUE(self.holder.AndAllBooleanOps(Condition("E.STATENUM:HasTag:\"air\"").get()));
    EXPECT_TRUE(self.holder.AndAllBooleanOps(Condition("E.S0:PaletteIndexIs:3").get()));
    EXPECT_TRUE(self.holder.AndAllBooleanOps(Condition("S0:WorldNameIs:\"DOCK\"").get()));
    EXPECT_TRUE(self.holder.AndAllBooleanOps(Condition("E.S0:IsLastLifebar:0").get()));
    EXPECT_FALSE(self.holder.AndAllBooleanOps(Condition("S0:BlindHelpOn:0").get()));

    // VICTIMPTX takes no prefix and follows the throw victim link, so the link must be set first.
    self.holder.SetThrowVictim(1);
    self.holder.DoArithmeticOps(Assignment("S0 = VICTIMPTX(\"Hand\")").get());
    EXPECT_EQ(self.holder.GetCurrentValueOf(kS0), 2.5f);
    self.holder.DoArithmeticOps(Assignment("S1 = 2 PALCOLOR 7").get());
    // Only the low byte is kept: 2007 & 0xFF is 215.
    EXPECT_EQ(self.holder.GetCurrentValueOf(kS1), static_cast<float>((2007) & 0xFF));
}

TEST(SlotOpChain, CopiesAreDeepAndIndependent) {
    auto chain = Assignment("S0 += 1");
    chain->Append(Assignment("S1 = S0 * 2"));
    chain->Append(Assignment("FLAG3 = 1"));
    auto copy = chain->DeepCopy();
    ASSERT_EQ(copy->CountOperations(), 3);
    // Destroying the original first means the copy must own all three operations. Run in order,
    // they take S0 from 0 to 1 and then S1 to 2.
    chain.reset();
    SlotValueHolder holder(false);
    holder.DoArithmeticOps(copy.get());
    EXPECT_EQ(holder.GetCurrentValueOf(kS1), 2.0f);
    EXPECT_TRUE(holder.GetCurrentValueOfFlag(3));

    SlotOpChain shallow;
    // With the second argument false, only this operation is copied and the link to the rest of
    // the chain is left out.
    copy->CopyTo(&shallow, false);
    EXPECT_EQ(shallow.GetNext(), nullptr);
    EXPECT_EQ(shallow.mOpcode, copy->mOpcode);
}

// Destroying nested owning pointers normally uses stack for each link, which a million links would
// exhaust. The chain therefore has to be taken apart iteratively.
TEST(SlotOpChain, LongChainsAreDestroyedWithoutDeepRecursion) {
    auto head = std::make_unique<SlotOpChain>();
    // Tracking the tail keeps the building linear, with no walk from the head for each new link.
    SlotOpChain* tail = head.get();
    for (int i = 0; i < 1000000; ++i) {
        tail->SetNext(std::make_unique<SlotOpChain>());
        tail = tail->GetNext();
    }
    EXPECT_EQ(head->CountOperations(), 1000001);
    head.reset();
}

TEST(SlotOpChain, RecordsRoundTripByteForByte) {
    RecordFile file;
    auto chain = Assignment("S0 = S1 + 3/4");
    chain->Append(Condition("ENEMYNAME=\"Idle\""));
    chain->Append(Assignment("G2 = RANDOM7 MAX ONCEPERJUMP3"));
    const std::string bytes = file.Write([&](BufferedWriter& w) { chain->WriteToFile(w); });
    // 5 header bytes each; slots take 1 value byte, everything else 4.
    ASSERT_EQ(bytes.size(), (5u + 1 + 4 + 1) + (5u + 1 + 4 + 4) + (5u + 4 + 4 + 1));
    // The fourth header byte holds flags: bit 0 marks a condition and bit 1 says another record
    // follows. The first record is an assignment with a successor (2), the second a condition with
    // a successor (3), and the last an assignment with none (0). The records are 11, 14 and 14
    // bytes long, which gives the offsets.
    EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 0x02);
    EXPECT_EQ(static_cast<uint8_t>(bytes[11 + 3]), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(bytes[11 + 14 + 3]), 0x00);

    SlotOpChain read;
    auto reader = file.Reader(bytes);
    ASSERT_TRUE(read.ReadFromFile(*reader));
    ASSERT_EQ(read.CountOperations(), 3);
    EXPECT_TRUE(read.GetNext()->mIsCondition);
    EXPECT_EQ(read.GetNext()->Dest.bits, DJB2Hash("Idle", 5381u));
    // Writing the loaded chain again must give identical bytes, which covers the fields not
    // checked one by one above.
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { read.WriteToFile(w); }), bytes);
}

TEST(SlotOpChain, MalformedRecordsAreRefused) {
    RecordFile file;
    auto chain = Assignment("S0 = G2");
    chain->Append(Assignment("S1 = 5"));
    const std::string bytes = file.Write([&](BufferedWriter& w) { chain->WriteToFile(w); });

    std::string badGlobal = bytes;
    // The value bytes start right after the 5 header bytes, with Src1 first. 9 is one past the
    // highest global slot, 8.
    badGlobal[5] = 9;  // Src1's global slot number
    SlotOpChain read;
    EXPECT_FALSE(read.ReadFromFile(*file.Reader(badGlobal)));

    // Every shorter prefix must fail, including a cut at 11 bytes: the first record is then
    // complete, but its flag promises another. Whatever was read before the failure must still be
    // a chain of at most two operations.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SlotOpChain partial;
        EXPECT_FALSE(partial.ReadFromFile(*file.Reader(bytes.substr(0, cut)))) << cut;
        EXPECT_LE(partial.CountOperations(), 2) << cut;
    }
    // The uncut bytes do load, so the failures above come from the cuts and not from the record
    // itself.
    SlotOpChain whole;
    EXPECT_TRUE(whole.ReadFromFile(*file.Reader(bytes)));
}
