/*
 * Checks one input record in its two roles: a pattern, which may hold wildcards, neighbouring
 * directions, negation and a condition, and a sampled input, which holds concrete states. Matching
 * goes from pattern to sample and depends on the facing. Directions 0 to 7 form a ring, 8 is
 * neutral, and there are 14 buttons with states 0 to 10. The later tests carry the record through
 * its network, replay, file and sequence forms, which differ in what they keep and in how they
 * treat bad bytes. The read calls that return a bool return true on failure.
 */
#include "include_Z/Character/ZInput.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// A sampled input: direction and the given button states, every other button up.
ZInput Sampled(int dir, std::initializer_list<std::pair<int, int>> buttons = {}) {
    ZInput in(dir, false);
    for (const auto& [button, state] : buttons) {
        in.SetButton(button, state);
    }
    return in;
}

std::unique_ptr<SlotOpChain> Condition(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    EXPECT_TRUE(SlotOpCompiler::CompileCondition(text, op.get()).Ok());
    return op;
}

// A null holder leaves the pattern's condition out of the match, so these checks depend on
// directions and buttons alone.
bool Matches(const ZInput& pattern, const ZInput& sampled, bool facingRight) {
    return pattern.Equals(&sampled, facingRight, nullptr);
}

std::string Text(const ZInput& in, int n = 128) {
    // The initial text must be replaced, not extended, by ToString. The limit passed as n counts
    // the terminator and must not exceed this array's 128 bytes.
    char out[128] = "junk";
    in.ToString(out, n);
    return out;
}

}  // namespace

TEST(ZInput, ConstructorsSetPatternAndSampledDefaults) {
    const ZInput pattern;
    EXPECT_EQ(pattern.GetDir(), ZInput::kDirAny);
    EXPECT_EQ(pattern.GetLazyDir1(), ZInput::kDirNone);
    EXPECT_EQ(pattern.GetButton(0), ZInput::kAnyState);
    const ZInput sampled(8, true);
    EXPECT_EQ(sampled.GetDir(), 8);
    EXPECT_EQ(sampled.GetButton(13), ZInput::kUp);
    EXPECT_FALSE(sampled.GetNotDir());
    // Button 13 is the last one. Reading outside the range gives the any state, not up.
    EXPECT_EQ(sampled.GetButton(14), ZInput::kAnyState);
    EXPECT_EQ(sampled.GetButton(-1), ZInput::kAnyState);
}

TEST(ZInput, DirectionSetters) {
    ZInput in(2, false);
    in.MakeLazy();
    // A refused direction leaves both the direction and its lazy neighbours alone, while an
    // accepted one clears the neighbours. MakeLazy therefore has to come after SetDir.
    EXPECT_FALSE(in.SetDir(10));
    EXPECT_EQ(in.GetDir(), 2);
    EXPECT_EQ(in.GetLazyDir1(), 1);
    EXPECT_TRUE(in.SetDir(9));
    EXPECT_EQ(in.GetLazyDir1(), ZInput::kDirNone);
    EXPECT_FALSE(in.SetDir(-1));

    struct Case {
        int x, y, dir;
    };
    // Only the signs of x and y count, so (5, 0) equals (1, 0). Positive y is up: the ring starts
    // at right with 0 and passes down at 2, left at 4 and up at 6.
    const Case cases[] = {{1, 1, 7},  {5, 0, 0},  {1, -3, 1}, {0, 1, 6},  {0, 0, 8},
                          {0, -1, 2}, {-1, 1, 5}, {-2, 0, 4}, {-1, -1, 3}};
    for (const Case& c : cases) {
        in.SetDir(c.x, c.y);
        EXPECT_EQ(in.GetDir(), c.dir) << c.x << "," << c.y;
    }

    // The mirror is left to right only: 0 swaps with 4, 1 with 3 and 5 with 7, while up, down and
    // the values from 8 on stay put.
    const int mirrored[11] = {4, 3, 2, 1, 0, 7, 6, 5, 8, 9, 10};
    for (int d = 0; d <= 10; ++d) {
        EXPECT_EQ(ZInput::OppositeDir(d), mirrored[d]);
    }
    EXPECT_EQ(ZInput::OppositeDir(200), ZInput::kDirNone);

    ZInput lazy(0, false);
    lazy.MakeLazy();
    // The neighbours are one step either way on the ring of eight, so both ends wrap: 0 gets 7 and
    // 1, and 7 gets 6 and 0. Neutral is not on the ring and gets none.
    EXPECT_EQ(lazy.GetLazyDir1(), 7);
    EXPECT_EQ(lazy.GetLazyDir2(), 1);
    lazy.SetDir(7);
    lazy.MakeLazy();
    EXPECT_EQ(lazy.GetLazyDir1(), 6);
    EXPECT_EQ(lazy.GetLazyDir2(), 0);
    lazy.SetDir(8);
    lazy.MakeLazy();
    EXPECT_EQ(lazy.GetLazyDir1(), ZInput::kDirNone);
}

TEST(ZInput, NumDirsBetweenIsSignedAndBounded) {
    struct Case {
        int a, b, steps;
    };
    // Steps take the shorter way round, with the sign giving the way: from 1 to 6 is 5 steps up,
    // which becomes 5 - 8 = -3. Opposite directions keep the sign of the plain difference, so 0 to
    // 4 is 4 and 4 to 0 is -4. If either end is off the ring the result is 20, larger than any
    // real distance.
    const Case cases[] = {{0, 4, 4},  {4, 0, -4}, {7, 0, 1}, {0, 7, -1},
                          {8, 0, 20}, {0, 9, 20}, {2, 2, 0}, {1, 6, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZInput::NumDirsBetween(c.a, c.b), c.steps) << c.a << "->" << c.b;
    }
}

TEST(ZInput, ButtonStateRule) {
    // accepts[p][s]: pattern state p against sampled state s (0..4, 10).
    const int sampledStates[] = {0, 1, 2, 3, 4, 10};
    // The last column is state 10, not 5, which is why the loop goes through sampledStates. A
    // sampled 2 stands for both a press and a release, so it satisfies patterns 0 and 1 and also 5
    // and 6. A sampled 10 satisfies every pattern.
    const bool accepts[11][6] = {
        {1, 0, 1, 0, 0, 1},  // 0 pressed
        {0, 1, 1, 0, 0, 1},  // 1 released
        {1, 1, 1, 0, 0, 1},  // 2 pressed or released
        {0, 0, 0, 1, 0, 1},  // 3 held
        {0, 0, 0, 0, 1, 1},  // 4 up
        {0, 1, 1, 1, 1, 1},  // 5 not pressed
        {1, 0, 1, 1, 1, 1},  // 6 not released
        {0, 0, 0, 1, 1, 1},  // 7 no change
        {1, 1, 1, 0, 1, 1},  // 8 not held
        {1, 1, 1, 1, 0, 1},  // 9 not up
        {1, 1, 1, 1, 1, 1},  // 10 any
    };
    for (int p = 0; p <= 10; ++p) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(ZInput::DoButtonStatesMatch(p, sampledStates[i]), accepts[p][i])
                << "pattern " << p << " sampled " << sampledStates[i];
        }
    }
}

TEST(ZInput, EqualsMirrorsLazyAndNegatedDirections) {
    ZInput back(4, false);
    back.Init();
    back.SetDir(4);
    // Facing left mirrors the comparison, so a pattern of 4 accepts a sampled 0; facing right it
    // does not.
    EXPECT_TRUE(Matches(back, Sampled(0), false));
    EXPECT_FALSE(Matches(back, Sampled(0), true));

    ZInput down;
    down.SetDir(2);
    down.MakeLazy();
    struct Case {
        int sampled;
        bool plain, negated;
    };
    // The lazy pattern 2 accepts 1, 2 and 3, and negation turns that result around for real
    // directions and neutral. A sampled 9 passes either way and a sampled 10 fails either way, so
    // negation must not be a plain inversion of the result.
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, true, false}, {3, true, false},
                          {4, false, true}, {8, false, true}, {9, true, true},  {10, false, false}};
    for (const Case& c : cases) {
        down.SetNotDir(false);
        EXPECT_EQ(Matches(down, Sampled(c.sampled), true), c.plain) << c.sampled;
        down.SetNotDir(true);
        EXPECT_EQ(Matches(down, Sampled(c.sampled), true), c.negated) << c.sampled;
    }
    EXPECT_FALSE(Matches(ZInput(10, false), Sampled(2), true));

    ZInput noChange;
    // No change accepts held (3) and up (4), the states without a transition, and refuses pressed
    // (0) and released (1).
    noChange.SetButton(ZInput::kJab, ZInput::kNoChange);
    EXPECT_TRUE(Matches(noChange, Sampled(8, {{0, 3}}), true));
    EXPECT_TRUE(Matches(noChange, Sampled(8, {{0, 4}}), true));
    EXPECT_FALSE(Matches(noChange, Sampled(8, {{0, 0}}), true));
    EXPECT_FALSE(Matches(noChange, Sampled(8, {{0, 1}}), true));
}

TEST(ZInput, EqualsEvaluatesTheConditionOnTheHolder) {
    ZInput pattern;
    pattern.SetSlotOpChain(Condition("S0>2"));
    SlotValueHolder holder(false);
    const ZInput sampled = Sampled(8);
    // S0 reads slot 163, which is 0 on a fresh holder, so S0>2 fails although the input itself
    // matches. Without a holder the condition is skipped, and with 3 in the slot it holds.
    EXPECT_FALSE(pattern.Equals(&sampled, true, &holder));
    EXPECT_TRUE(pattern.Equals(&sampled, true, nullptr));
    holder.SetCurrentValueOf(163, 3.0f);
    EXPECT_TRUE(pattern.Equals(&sampled, true, &holder));
}

TEST(ZInput, StrictEqualsIgnoresWildcardsAndConditions) {
    ZInput a(2, false);
    ZInput b(2, false);
    EXPECT_TRUE(a.StrictEquals(&b));
    b.SetSlotOpChain(Condition("S0>2"));
    EXPECT_TRUE(a.StrictEquals(&b));
    // Here the any state is just another value: it differs from up, so the inputs are unequal.
    b.SetButton(0, ZInput::kAnyState);
    EXPECT_FALSE(a.StrictEquals(&b));
    ZInput lazy(2, false);
    lazy.MakeLazy();
    const ZInput downForward = Sampled(1);
    // The comparison is not symmetric. The lazy neighbours of the object it is called on count, so
    // 2 with neighbour 1 equals a plain 1, but those of the argument do not.
    EXPECT_TRUE(lazy.StrictEquals(&downForward));
    EXPECT_FALSE(downForward.StrictEquals(&lazy));
    ZInput negated(2, false);
    negated.SetNotDir(true);
    EXPECT_FALSE(negated.StrictEquals(&a));
}

TEST(ZInput, CombinedButtonsCountPunchesAndKicks) {
    ZInput in = Sampled(8, {{ZInput::kJab, 0}, {ZInput::kStrong, 3}});
    // The combined buttons need one, two or three punches or kicks in the same state. One pressed
    // and one held punch give a pressed P, but 2P stays up because no state is shared by two.
    in.FillInPK();
    EXPECT_EQ(in.GetButton(ZInput::kP), 0);
    EXPECT_EQ(in.GetButton(ZInput::k2P), 4);
    EXPECT_EQ(in.GetButton(ZInput::k3P), 4);
    EXPECT_EQ(in.GetButton(ZInput::kK), 4);

    in = Sampled(8, {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
    in.FillInPK();
    // Two released punches outrank the one held, so P and 2P are released, while 3P would need all
    // three to agree. The three held kicks satisfy 3K.
    EXPECT_EQ(in.GetButton(ZInput::kP), 1);
    EXPECT_EQ(in.GetButton(ZInput::k2P), 1);
    EXPECT_EQ(in.GetButton(ZInput::k3P), 4);
    EXPECT_EQ(in.GetButton(ZInput::kK), 3);
    EXPECT_EQ(in.GetButton(ZInput::k3K), 3);
    EXPECT_TRUE(in.IsAnyButtonDown());
    // A combined button by itself does not count as a button being down.
    EXPECT_FALSE(Sampled(8, {{ZInput::k3P, 3}}).IsAnyButtonDown());

    ZInput pattern;
    pattern.SetButton(ZInput::kFierce, ZInput::kPressed);
    // This replaces the pattern's wildcards with concrete values: the any direction becomes
    // neutral and unset buttons become up. The combined buttons are filled in as well, so a
    // pressed Fierce also presses P.
    pattern.MakeAICompatible();
    EXPECT_EQ(pattern.GetDir(), ZInput::kDirNeutral);
    EXPECT_EQ(pattern.GetButton(ZInput::kJab), ZInput::kUp);
    EXPECT_EQ(pattern.GetButton(ZInput::kP), ZInput::kPressed);
    EXPECT_EQ(pattern.GetButton(ZInput::kStart), ZInput::kUp);
}

TEST(ZInput, SetButtonChecksItsRange) {
    ZInput in(8, false);
    // State 10 and button 13 are the highest accepted values. One step beyond either is refused,
    // and a refused write leaves the button as it was.
    EXPECT_TRUE(in.SetButton(13, 10));
    EXPECT_FALSE(in.SetButton(14, 0));
    EXPECT_FALSE(in.SetButton(0, 11));
    EXPECT_FALSE(in.SetButton(-1, 0));
    EXPECT_EQ(in.GetButton(0), ZInput::kUp);
}

TEST(ZInput, TextDescribesDirectionsChargesAndButtons) {
    ZInput in = Sampled(1, {{ZInput::kFierce, 3}});
    in.SetChargeTime(30);
    EXPECT_EQ(Text(in), "(C30)DF+[Fierce]");
    ZInput lazy = Sampled(2, {{ZInput::kJab, 0}, {ZInput::kShort, 1}, {ZInput::kStart, 2}});
    lazy.MakeLazy();
    lazy.SetNotDir(true);
    // The lazy neighbours 1 and 3 appear in brackets after the main direction. The marks around a
    // button give its state: none for pressed, ]x[ for released, [x] for held and a star for
    // pressed or released.
    EXPECT_EQ(Text(lazy), "Any dir but D(DF/DB)+Jab+]Short[+*Start");
    // Six bytes hold the five characters of the charge part and the terminator; one byte holds the
    // terminator alone.
    EXPECT_EQ(Text(in, 6), "(C30)");
    EXPECT_EQ(Text(in, 1), "");
    char out[16] = "";
    // These helpers append to the text already in the buffer, so it must start out terminated.
    // Together the fallback texts take 15 characters, which fills the 16 bytes exactly.
    ZInput::DirToString(11, out, sizeof out);
    ZInput::ButtonToString(14, out, sizeof out);
    ZInput::ButtonStateToStringPrefix(7, out, sizeof out);
    ZInput::ButtonStateToStringSuffix(4, out, sizeof out);
    EXPECT_STREQ(out, "UNKNOWNunknown?");
}

TEST(ZInput, CopiesDeepCopyTheCondition) {
    ZInput pattern(3, false);
    pattern.SetSlotOpChain(Condition("S0>2"));
    const ZInput copy = pattern;
    ASSERT_NE(copy.GetSlotOpChain(), nullptr);
    // Each copy owns a chain of its own, hence the different pointers. Passing false to CopyTo
    // copies the values and leaves the condition out.
    EXPECT_NE(copy.GetSlotOpChain(), pattern.GetSlotOpChain());
    ZInput shallow;
    pattern.CopyTo(&shallow, false);
    EXPECT_EQ(shallow.GetSlotOpChain(), nullptr);
    EXPECT_EQ(shallow.GetDir(), 3);
    EXPECT_NE(pattern.DeepCopy()->GetSlotOpChain(), nullptr);
}

TEST(ZInput, NetworkFormRoundTripsAndChecksItsBytes) {
    ZInput in = Sampled(6, {{ZInput::kRH, 1}, {ZInput::kSelect, 0}});
    in.MakeLazy();
    in.SetChargeTime(300);
    in.SetNotDir(true);
    in.SetSlotOpChain(Condition("S0>2"));
    unsigned char bytes[ZInput::kSerializedSize + 1] = {};
    unsigned char* cursor = bytes;
    in.Serialize(cursor);
    EXPECT_EQ(cursor - bytes, ZInput::CalcSerializedSize());
    // The charge time is stored low byte first: 300 is 0x012C, so byte 17 is 0x2C and byte 18 is
    // 0x01. The negation flag is the last of the 20 bytes.
    EXPECT_EQ(bytes[17], 0x2C);
    EXPECT_EQ(bytes[18], 0x01);
    EXPECT_EQ(bytes[19], 1);
    ZInput back;
    cursor = bytes;
    back.Deserialize(cursor);
    EXPECT_EQ(cursor - bytes, 20);
    EXPECT_TRUE(back.StrictEquals(&in));
    EXPECT_EQ(back.GetChargeTime(), 300);
    EXPECT_EQ(back.GetLazyDir2(), 7);
    // The network form carries no condition.
    EXPECT_EQ(back.GetSlotOpChain(), nullptr);

    unsigned char hostile[ZInput::kSerializedSize];
    // 0xEE is out of range for directions and button states. Deserialize replaces such values with
    // no direction and up, and reads the flag as false. The result then fails to match even a
    // default pattern.
    std::fill(std::begin(hostile), std::end(hostile), 0xEE);
    cursor = hostile;
    back.Deserialize(cursor);
    EXPECT_EQ(back.GetDir(), ZInput::kDirNone);
    EXPECT_EQ(back.GetLazyDir1(), ZInput::kDirNone);
    EXPECT_EQ(back.GetButton(0), ZInput::kUp);
    EXPECT_FALSE(back.GetNotDir());
    EXPECT_FALSE(ZInput().Equals(&back, false, nullptr));
}

TEST(ZInput, ReplayFormPacksTwoBitsPerButton) {
    RecordFile file;
    const ZInput in = Sampled(3, {{ZInput::kJab, 3}, {ZInput::kStrong, 1}});
    const std::string bytes = file.Write([&](BufferedWriter& w) { in.WriteToReplayFile(w); });
    // One direction byte is followed by three bytes with two bits per button, the first button in
    // the top bits. Here 0x9F is 10 01 11 11: Jab held, Strong released and the next two up.
    EXPECT_EQ(bytes, std::string("\x03\x9F\xFF\xFF", 4));

    // Two bits cannot express state 2, so 3P comes back as pressed. The 24 bits cover twelve
    // buttons; Start is not among them and comes back up.
    ZInput pressed = Sampled(0, {{ZInput::kFierce, 0}, {ZInput::k3P, 2}, {ZInput::kStart, 0}});
    const std::string pressedBytes =
        file.Write([&](BufferedWriter& w) { pressed.WriteToReplayFile(w); });
    ZInput back;
    // The old values show what a replay read touches: it resets the charge time and drops the
    // condition, but leaves the negation flag as it was.
    back.SetChargeTime(9);
    back.SetSlotOpChain(Condition("S0>2"));
    back.SetNotDir(true);
    EXPECT_FALSE(back.ReadFromReplayFile(*file.Reader(pressedBytes)));
    EXPECT_EQ(back.GetDir(), 0);
    EXPECT_EQ(back.GetButton(ZInput::kFierce), ZInput::kPressed);
    EXPECT_EQ(back.GetButton(ZInput::k3P), ZInput::kPressed);
    EXPECT_EQ(back.GetButton(ZInput::kStart), ZInput::kUp);
    EXPECT_EQ(back.GetButton(ZInput::kJab), ZInput::kUp);
    EXPECT_EQ(back.GetChargeTime(), 0);
    EXPECT_EQ(back.GetSlotOpChain(), nullptr);
    EXPECT_TRUE(back.GetNotDir());

    ZInput keeps(5, false);
    // Direction 10 is not taken over, so the earlier 5 stays, yet the read still succeeds. Running
    // out of bytes, as in the last check, is a failure.
    EXPECT_FALSE(keeps.ReadFromReplayFile(*file.Reader(std::string("\x0A\xFF\xFF\xFF", 4))));
    EXPECT_EQ(keeps.GetDir(), 5);
    EXPECT_TRUE(keeps.ReadFromReplayFile(*file.Reader(std::string("\x01\xFF", 2))));
}

TEST(ZInput, FileAndSequenceFormsRoundTrip) {
    RecordFile file;
    ZInput in = Sampled(2, {{ZInput::kFwd, 3}, {ZInput::kSelect, 0}});
    in.MakeLazy();
    in.SetChargeTime(45);
    in.SetNotDir(true);
    in.SetSlotOpChain(Condition("E.LIFEBAR<100"));
    const std::string bytes = file.Write([&](BufferedWriter& w) { in.WriteToFile(w); });
    ZInput back;
    EXPECT_FALSE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_TRUE(back.StrictEquals(&in));
    EXPECT_EQ(back.GetChargeTime(), 45);
    ASSERT_NE(back.GetSlotOpChain(), nullptr);
    // Writing the loaded input again must give identical bytes, which also covers the contents of
    // its condition.
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { back.WriteToFile(w); }), bytes);

    const std::string seq = file.Write([&](BufferedWriter& w) { in.WriteToSEQFile(w); });
    // The sequence form is two bytes shorter because it lacks Select, which therefore comes back
    // up. The second argument tells the reader which layout to expect: 1 for this shorter one, 0
    // for fourteen buttons. Reading the short form with 0 runs out of data and fails.
    EXPECT_EQ(seq.size(), bytes.size() - 2);
    ZInput fromSeq;
    EXPECT_FALSE(fromSeq.ReadFromSEQFile(*file.Reader(seq), 1));
    EXPECT_EQ(fromSeq.GetButton(ZInput::kFwd), ZInput::kHeld);
    EXPECT_EQ(fromSeq.GetButton(ZInput::kSelect), ZInput::kUp);
    ZInput fourteen;
    EXPECT_FALSE(fourteen.ReadFromSEQFile(*file.Reader(bytes), 0));
    EXPECT_EQ(fourteen.GetButton(ZInput::kSelect), ZInput::kPressed);
    ZInput shortSeq;
    EXPECT_TRUE(shortSeq.ReadFromSEQFile(*file.Reader(seq), 0));

    // Every shorter prefix, including an empty file, must be reported as a failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZInput partial;
        EXPECT_TRUE(partial.ReadFromFile(*file.Reader(bytes.substr(0, cut)))) << cut;
    }
    std::string hostile = bytes;
    // Overwriting the first and last bytes spoils the direction and Select. The length is still
    // right, so the read succeeds and those values fall back to no direction and up.
    hostile[0] = '\x63';
    hostile[bytes.size() - 1] = '\x63';
    ZInput checked;
    EXPECT_FALSE(checked.ReadFromFile(*file.Reader(hostile)));
    EXPECT_EQ(checked.GetDir(), ZInput::kDirNone);
    EXPECT_EQ(checked.GetButton(ZInput::kSelect), ZInput::kUp);
}
