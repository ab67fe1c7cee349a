/*
 * Checks that motion text is parsed into steps, that those steps are matched against recorded
 * input, and that motions survive copying and a round trip through bytes. Most tests build a
 * motion through Motion, which fails the test if parsing reports a fatal error, then inspect its
 * getters or pass it to Entered with a history. Step 0 is the final input of a motion and higher
 * numbers go back in time, the same direction in which histories are listed. Texts fall into three
 * groups: accepted, rejected but turned into the "any" motion, and fatal.
 */
#include "include_Z/Character/ZMotion.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/ZInputRingBuffer.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// A sampled frame; `punch` presses P (and Jab, from which it derives).
ZInput Frame(int dir, bool punch = false) {
    ZInput in(dir, false);
    if (punch) {
        in.SetButton(ZInput::kJab, ZInput::kPressed);
        // Must follow SetButton, because P is derived from the single punch buttons already set on
        // the input.
        in.FillInPK();
    }
    return in;
}

// These must equal the values GetDir returns, since the tables compare them directly. The circle
// starts at forward and runs through down and back; 7 is up-forward, as the name table test shows,
// and 8 is neutral.
constexpr int F = 0, DF = 1, D = 2, DB = 3, B = 4, U = 6, N = 8;

// A history whose newest input is the first of `newestFirst`.
ZInputRingBuffer History(std::initializer_list<ZInput> newestFirst, size_t length = 64) {
    ZInputRingBuffer history(length, ZInput(N, false));
    const std::vector<ZInput> frames(newestFirst);
    // The list is walked backwards so the oldest frame goes in first. For {F+P, DF, D} the order
    // of Enqueue is D, DF, F+P, which leaves F+P as the newest.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        history.Enqueue(*it);
    }
    return history;
}

ZMotion Motion(const char* text) {
    ZMotion motion;
    std::string fatal;
    // A rejected text also returns true here and yields the "any" motion, so this expectation
    // catches fatal texts alone. Tests of parsing must look at the steps too.
    EXPECT_TRUE(motion.TryConstructMotion(text, &fatal)) << text << ": " << fatal;
    return motion;
}

// Matching starts at offset 0, the newest frame. The three pointers are optional: a null holder
// suits motions without a condition, and null delay and used mean the caller doesn't want those
// results.
bool Entered(const ZMotion& motion, const ZInputRingBuffer& history, bool facingRight = true,
             SlotValueHolder* holder = nullptr, int* delay = nullptr, int* used = nullptr) {
    return motion.WasEntered(ZInputRingBufferIterator(&history, 0), facingRight, holder, delay,
                             used);
}

// Recognises the fallback motion by its shape: one step, a window of one frame, any direction and
// no button demand. The step count is tested first so that step 0 is known to exist before it is
// read.
bool IsAny(const ZMotion& motion) {
    return motion.GetNumSteps() == 1 && motion.GetTimeWindow() == 1 && motion.HasNoButtons() &&
           motion.GetInputByNumber(0)->GetDir() == ZInput::kDirAny &&
           motion.GetInputByNumber(0)->GetButton(0) == ZInput::kAnyState;
}

}  // namespace

TEST(ZMotion, TextBuildsStepsNewestFirstWithComputedWindows) {
    struct Case {
        const char* text;
        std::vector<int> dirs;
        int window;
    };
    // Windows are sums or overrides. "B, F+P" gives 13, so a charge of 45 gives 45 + 13 = 58,
    // while TIME=30 replaces the computed value. "F, F" gains a neutral step between the equal
    // directions, but "F, F+P" does not. X reads as any direction.
    const Case cases[] = {
        {"D, DF, F+P", {F, DF, D}, 13}, {"F, F", {F, N, F}, 19},
        {"(C45)B, F+P", {F, B}, 58},    {"F, F+P", {F, F}, 7},
        {"B, F+P", {F, B}, 13},         {"X, F", {F, ZInput::kDirAny}, 4},
        {"TIME=30, D, F", {F, D}, 30},  {"neutral,any", {ZInput::kDirAny, N}, 4},
    };
    for (const Case& c : cases) {
        const ZMotion motion = Motion(c.text);
        // Stops the test on a wrong count, so the loop below can't dereference a step that isn't
        // there.
        ASSERT_EQ(motion.GetNumSteps(), static_cast<int>(c.dirs.size())) << c.text;
        for (size_t i = 0; i < c.dirs.size(); ++i) {
            EXPECT_EQ(motion.GetInputByNumber(static_cast<int>(i))->GetDir(), c.dirs[i])
                << c.text << " step " << i;
        }
        EXPECT_EQ(motion.GetTimeWindow(), c.window) << c.text;
    }
    const ZMotion charge = Motion("(C45)B, F+P");
    EXPECT_EQ(charge.GetInputByNumber(1)->GetChargeTime(), 45);
    EXPECT_FALSE(charge.HasNoButtons());
    EXPECT_TRUE(Motion("D, DF, F").HasNoButtons());
    // The marks ] and !~ don't count as asking for a button, so a step made of them still reports
    // none.
    EXPECT_TRUE(Motion("F+]P+!~K").HasNoButtons());
    // A charge without a number and a negative one both fall back to 60 frames.
    EXPECT_EQ(Motion("(C)B, F").GetInputByNumber(1)->GetChargeTime(), 60);
    EXPECT_EQ(Motion("(C-4)B, F").GetInputByNumber(1)->GetChargeTime(), 60);
    // Step 1 is the neutral that the parser inserted; it leaves the buttons free, so holding one
    // between the two taps does not matter to it.
    EXPECT_EQ(Motion("F, F").GetInputByNumber(1)->GetButton(0), ZInput::kAnyState);
}

TEST(ZMotion, ItemsSetOptionsMarksAndLazyDirections) {
    // VALID, MOSTRECENT and TIME are options and add no steps, which makes !D(L) step 1 and DF(l)
    // step 0. The lazy mark works in either case and adds the two neighbouring directions: DF and
    // DB for D, F and D for DF.
    const ZMotion motion = Motion("VALID=3, MOSTRECENT, !D(L), DF(l), TIME=-2");
    EXPECT_EQ(motion.GetValidAfterEnteredFrames(), 3);
    EXPECT_TRUE(motion.IsMostRecent());
    EXPECT_EQ(motion.GetTimeWindow(), 7);  // TIME=-2 reads 0, so the window is computed
    const ZInput* down = motion.GetInputByNumber(1);
    EXPECT_TRUE(down->GetNotDir());
    EXPECT_EQ(down->GetLazyDir1(), DF);
    EXPECT_EQ(down->GetLazyDir2(), DB);
    EXPECT_EQ(motion.GetInputByNumber(0)->GetLazyDir1(), F);
    EXPECT_EQ(motion.GetInputByNumber(0)->GetLazyDir2(), D);

    const ZMotion marks = Motion("N+JAB+^MP+*HP+[WK+~MK+]HK+@K+!P+!*2K+!^2P+!~3K+!@3P+START");
    // Indexed by button. A plain name gives 0, ^ gives 1, * gives 2, [ and ~ share 3, ] and @
    // share 4, and a leading ! adds 5, so !^ is 6 and !* is 7. The last entry is Select, which the
    // text doesn't name, so it keeps the any state, 10.
    const int expected[ZInput::kNumButtons] = {0, 1, 2, 3, 3, 4, 4, 5, 7, 6, 8, 9, 0, 10};
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        EXPECT_EQ(marks.GetInputByNumber(0)->GetButton(b), expected[b]) << b;
    }
    // INVALID sets a separate breaking input and is not counted as a step. Its lazy mark is
    // dropped: U(L) ends with no lazy direction.
    const ZMotion breaking = Motion("D(L), F, INVALID=U(L)+P");
    ASSERT_NE(breaking.GetInvalidInput(), nullptr);
    EXPECT_EQ(breaking.GetInvalidInput()->GetDir(), U);
    EXPECT_EQ(breaking.GetInvalidInput()->GetLazyDir1(), ZInput::kDirNone);
    EXPECT_EQ(breaking.GetNumSteps(), 2);
}

TEST(ZMotion, RejectedTextsBecomeAny) {
    // One bad item discards the whole text, even when the others are fine, as in "Q, F".
    // Construction still succeeds, so a caller sees no error and gets the "any" motion.
    for (const char* text :
         {"Q, F", "F+", "F++P", "F+(S(1)>2", "(C45B, F", "F+P+S0?1", "INVALID=, F", "F(L)(L)"}) {
        EXPECT_TRUE(IsAny(Motion(text))) << text;
    }
    const ZMotion any = Motion("ANY");
    EXPECT_TRUE(IsAny(any));
}

TEST(ZMotion, FatalTextsAreReportedByTheTryForm) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Options alone, such as TIME=5, leave no step to match and are fatal. So is a slot operation
    // on any step but the last, and a flag number above 31.
    const Case cases[] = {
        {"", "Motion constructor got blank string!"},
        {nullptr, "Motion constructor got blank string!"},
        {"TIME=5", "Cannot create motion with no text!"},
        {"D+(E.LIFEBAR<100), DF, F+P",
         "Motion has SlotOps on directions that aren't the END!\nMotion: D+(E.LIFEBAR<100), DF, "
         "F+P\n"},
        {"F+FLAG40>1", "Attempt to set Flag > 31! 31 is the max number of flags.\n"},
    };
    for (const Case& c : cases) {
        ZMotion motion;
        std::string message;
        EXPECT_FALSE(motion.TryConstructMotion(c.text, &message));
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(IsAny(motion));
    }
    // The same condition is accepted on the last step. The chain counts two operations: the
    // LIFEBAR comparison and the S0 assignment.
    const ZMotion condition = Motion("D, DF, F+P+(E.LIFEBAR<100)+S0=1");
    ASSERT_NE(condition.GetInputByNumber(0)->GetSlotOpChain(), nullptr);
    EXPECT_EQ(condition.GetInputByNumber(0)->GetSlotOpChain()->CountOperations(), 2);
}

TEST(ZMotion, ConstructMotionEndsTheProcessOnFatalText) {
    // The constructor exits the process where TryConstructMotion would return false, so the
    // statement runs in a child process and its exit code and error output are checked.
    EXPECT_EXIT(ZMotion motion(""), ::testing::ExitedWithCode(255),
                "Motion constructor got blank string!");
}

TEST(ZMotion, MatchesInTheHistoryWithGapsAndHolds) {
    const ZMotion motion = Motion("D, DF, F+P");
    struct Case {
        std::vector<ZInput> newestFirst;
        bool facingRight;
        bool entered;
    };
    // In order: a held DF, a neutral gap, an extra F+P between D and DF that spoils the match,
    // steps in the wrong order, and a missing punch. The last two face left, where directions are
    // mirrored: B+P, DB, D matches and the right-facing input does not.
    const Case cases[] = {
        {{Frame(F, true), Frame(DF), Frame(DF), Frame(D)}, true, true},
        {{Frame(F, true), Frame(DF), Frame(N), Frame(D)}, true, true},
        {{Frame(F, true), Frame(DF), Frame(N), Frame(F, true), Frame(D)}, true, false},
        {{Frame(F, true), Frame(D), Frame(DF)}, true, false},
        {{Frame(F), Frame(DF), Frame(D)}, true, false},
        {{Frame(B, true), Frame(DB), Frame(D)}, false, true},
        {{Frame(F, true), Frame(DF), Frame(D)}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ZInputRingBuffer history(64, ZInput(N, false));
        for (auto it = cases[i].newestFirst.rbegin(); it != cases[i].newestFirst.rend(); ++it) {
            history.Enqueue(*it);
        }
        EXPECT_EQ(Entered(motion, history, cases[i].facingRight), cases[i].entered) << "case " << i;
    }
    // Too far apart for the window of 13.
    ZInputRingBuffer slow(64, ZInput(N, false));
    // With F+P at offset 0 and DF at 1, the twelve neutral frames fill offsets 2 to 13 and push D
    // to 14, outside the window.
    slow.Enqueue(Frame(D));
    for (int i = 0; i < 12; ++i) {
        slow.Enqueue(Frame(N));
    }
    slow.Enqueue(Frame(DF));
    slow.Enqueue(Frame(F, true));
    EXPECT_FALSE(Entered(motion, slow));
}

TEST(ZMotion, WindowOfOneNeedsOnlyTheLastStep) {
    const ZMotion motion = Motion("TIME=1, D, DF, F+P");
    // With a single frame to look at, D and DF can't be found and aren't required; the newest
    // frame just has to satisfy F+P.
    EXPECT_TRUE(Entered(motion, History({Frame(F, true)})));
    EXPECT_FALSE(Entered(motion, History({Frame(F)})));
    EXPECT_FALSE(Entered(ZMotion(), History({Frame(F)})));
    // A history without frames must give no match.
    ZInputRingBuffer empty;
    EXPECT_FALSE(Entered(motion, empty));
}

TEST(ZMotion, BreakingInputCancelsTheMotion) {
    const ZMotion motion = Motion("D, DF, F+P, INVALID=U");
    // The two histories differ in one frame, U against neutral between D and DF, so the breaking
    // input alone decides the result.
    EXPECT_FALSE(Entered(motion, History({Frame(F, true), Frame(DF), Frame(U), Frame(D)})));
    EXPECT_TRUE(Entered(motion, History({Frame(F, true), Frame(DF), Frame(N), Frame(D)})));
}

TEST(ZMotion, ChargeStepsNeedTheirFramesInsideTheWindow) {
    const ZMotion motion = Motion("(C45)B, F+P");
    auto charged = [](int backFrames) {
        ZInputRingBuffer history(128, ZInput(N, false));
        for (int i = 0; i < backFrames; ++i) {
            history.Enqueue(Frame(B));
        }
        history.Enqueue(Frame(F, true));
        return history;
    };
    // The charge needs one frame more than its number: 46 frames of back pass and 45 fail. With
    // the punch, 46 makes 47 frames, well inside the window of 58.
    EXPECT_TRUE(Entered(motion, charged(46)));
    EXPECT_FALSE(Entered(motion, charged(45)));
    const ZMotion tight = Motion("TIME=40, (C45)B, F+P");
    // A window of 40 can't contain a charge of 45, so even 60 frames of back fail.
    EXPECT_FALSE(Entered(tight, charged(60)));
}

TEST(ZMotion, ValidFramesReportTheDelay) {
    const ZMotion motion = Motion("VALID=3, D, DF, F+P");
    const ZInputRingBuffer history =
        History({Frame(N), Frame(N), Frame(F, true), Frame(DF), Frame(D)});
    // Starting at -1 shows that both results are really written on a match.
    int delay = -1;
    int used = -1;
    EXPECT_TRUE(Entered(motion, history, true, nullptr, &delay, &used));
    // Two neutral frames came after F+P, which VALID=3 tolerates, and delay counts them. Without
    // VALID the same history fails. Note that used doesn't grow in step with delay: it is 3 here
    // and 2 when delay is 0.
    EXPECT_EQ(delay, 2);
    EXPECT_EQ(used, 3);
    EXPECT_FALSE(Entered(Motion("D, DF, F+P"), history));
    EXPECT_TRUE(Entered(motion, History({Frame(F, true), Frame(DF), Frame(D)}), true, nullptr,
                        &delay, &used));
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(used, 2);
}

TEST(ZMotion, ConditionOfTheLastStepIsEvaluatedOnTheHolder) {
    const ZMotion motion = Motion("D, DF, F+P+(S0>0)");
    const ZInputRingBuffer history = History({Frame(F, true), Frame(DF), Frame(D)});
    SlotValueHolder holder(false);
    EXPECT_FALSE(Entered(motion, history, true, &holder));
    // Slot 163 is where the condition reads S0. A new holder fails S0>0, and setting this slot to
    // 1 is the one change between the two calls.
    holder.SetCurrentValueOf(163, 1.0f);
    EXPECT_TRUE(Entered(motion, history, true, &holder));
}

TEST(ZMotion, CopiesAndSettersKeepTheirOwnData) {
    ZMotion motion = Motion("(C30)B, F+P+(S0>0), INVALID=U");
    const ZMotion copy = motion;
    // Changes existing charges only: step 1 goes from 30 to 10, while step 0, which has none,
    // stays at 0.
    motion.SetAllChargeTimesTo(10);
    motion.SetValidAfterEnteredFrames(-5);
    EXPECT_EQ(motion.GetInputByNumber(1)->GetChargeTime(), 10);
    EXPECT_EQ(motion.GetInputByNumber(0)->GetChargeTime(), 0);
    EXPECT_EQ(motion.GetValidAfterEnteredFrames(), 0);
    EXPECT_EQ(copy.GetInputByNumber(1)->GetChargeTime(), 30);
    // The copy must own its chain and its breaking input; shared pointers would tie the lifetime
    // and edits of one motion to the other.
    EXPECT_NE(copy.GetInputByNumber(0)->GetSlotOpChain(),
              motion.GetInputByNumber(0)->GetSlotOpChain());
    EXPECT_NE(copy.GetInvalidInput(), motion.GetInvalidInput());
    EXPECT_EQ(motion.GetInputByNumber(2), nullptr);
    EXPECT_EQ(motion.GetInputByNumber(-1), nullptr);
    // Overwrites the last step's buttons: P was demanded as pressed and now must be up, as must
    // Start.
    motion.MakeAICompatible();
    EXPECT_EQ(motion.GetInputByNumber(0)->GetButton(ZInput::kStart), ZInput::kUp);
    EXPECT_EQ(motion.GetInputByNumber(0)->GetButton(ZInput::kP), ZInput::kUp);
}

TEST(ZMotion, NameTables) {
    // Lookups ignore the difference between long and short names, and unknown, empty or, for
    // buttons, null names give -1.
    EXPECT_EQ(ZMotion::IntForDirection("neutral"), 8);
    EXPECT_EQ(ZMotion::IntForDirection("UF"), 7);
    EXPECT_EQ(ZMotion::IntForDirection(""), -1);
    EXPECT_EQ(ZMotion::IntForDirection("FF"), -1);
    EXPECT_EQ(ZMotion::IntForButton("kkk"), 10);
    EXPECT_EQ(ZMotion::IntForButton("Select"), 13);
    EXPECT_EQ(ZMotion::IntForButton(""), -1);
    EXPECT_EQ(ZMotion::IntForButton(nullptr), -1);
}

TEST(ZMotion, RecordsRoundTripAndRefuseShortData) {
    RecordFile file;
    const ZMotion motion =
        Motion("VALID=4, MOSTRECENT, (C30)D, DF, F+P+(E.LIFEBAR<100), INVALID=U");
    const std::string bytes = file.Write([&](BufferedWriter& w) { motion.WriteToFile(w); });
    ZMotion back;
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back.GetNumSteps(), 3);
    EXPECT_EQ(back.GetTimeWindow(), motion.GetTimeWindow());
    EXPECT_EQ(back.GetValidAfterEnteredFrames(), 4);
    EXPECT_TRUE(back.IsMostRecent());
    EXPECT_FALSE(back.HasNoButtons());
    ASSERT_NE(back.GetInvalidInput(), nullptr);
    EXPECT_EQ(back.GetInputByNumber(2)->GetChargeTime(), 30);
    EXPECT_NE(back.GetInputByNumber(0)->GetSlotOpChain(), nullptr);
    // Writing the loaded motion again must give identical bytes, which also covers fields that
    // have no expectation of their own above.
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { back.WriteToFile(w); }), bytes);
    // Tries each proper prefix, so a read that ends inside any field has to report failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZMotion partial;
        EXPECT_FALSE(partial.ReadFromFile(*file.Reader(bytes.substr(0, cut)))) << cut;
    }
    // A stream that ends before the flags byte leaves the default of "no buttons".
    ZMotion headerOnly;
    // Six bytes reach just past the step count. Values read before the end stay in the motion,
    // hence the 4 below.
    EXPECT_FALSE(headerOnly.ReadFromFile(*file.Reader(bytes.substr(0, 6))));
    EXPECT_TRUE(headerOnly.HasNoButtons());
    EXPECT_FALSE(headerOnly.IsMostRecent());
    EXPECT_EQ(headerOnly.GetValidAfterEnteredFrames(), 4);
    // A step count far beyond the data stops at the end of the stream.
    std::string huge = bytes;
    // Bytes 4 and 5 hold the step count.
    huge[4] = '\xFF';
    huge[5] = '\xFF';
    ZMotion bounded;
    EXPECT_FALSE(bounded.ReadFromFile(*file.Reader(huge)));
    // The limit is the three stored steps plus at most one more begun from the remaining bytes.
    EXPECT_LE(bounded.GetNumSteps(), 4);
}
