/*
 * Plays the stage pick frame by frame with two scripted pads and checks where the world index
 * lands and on which frame the pick is confirmed. Each test builds a Stages, which links the
 * choice to the fixture's worlds, a seeded random generator and the save data, then opens it with
 * the cursor on Random. One call to Frame is one frame, so a tap takes two calls: the buttons
 * held, then nothing held. A neutral frame has to come between two steps, because a held direction
 * counts once.
 */
#include "ui/views/StageChoice.h"

#include <gtest/gtest.h>

#include <vector>

#include "system/ZRNG.h"
#include "tests/ui/views/CharSelectFixture.h"

namespace {

// Yard, Dock and Roof take indices 0 to 2, so 3 stands for Random until a confirm puts a drawn
// stage in its place.
constexpr int kRandom = 3;  // one past the fixture's three stages

// The links point into this object, so it must stay where it was built. Declaring choice last
// means it is destroyed first, while the worlds and the generator it points to still exist.
struct Stages {
    Stages() {
        StageChoice::Links links;
        links.worlds = &fixture.worlds;
        links.rng = &rng;
        // Looks the key up at the time of the call, so a lock that a test sets after construction
        // still counts.
        links.saveValue = [](const std::string& key) { return theSaveData.Get(key); };
        choice = std::make_unique<StageChoice>(links);
        fixture.worlds.SetWorldIndex(kRandom);
        choice->Open();
    }
    // One frame: player 1's and player 2's direction and held buttons.
    bool Frame(int dir1, std::vector<int> held1 = {}, int dir2 = ZInput::kDirNeutral,
               bool complete = true) {
        // Player 2 gets a direction but no buttons, so the taps in these tests come from player 1
        // alone.
        const ZInput inputs[2] = {pads[0].Hold(dir1, held1), pads[1].Hold(dir2, {})};
        return choice->Choose(inputs, complete);
    }
    int Index() const { return fixture.worlds.GetWorldIndex(); }

    CharSelectFixture fixture;
    ZRNG rng{7};
    ScriptPad pads[2];
    std::unique_ptr<StageChoice> choice;
};

}  // namespace

// The index goes 3, 0, 3, 2, 3, 0. In the last frame player 1 pushes back and player 2 forward;
// the result would be 2 if player 1's push counted.
TEST(StageChoice, StepsWrapThroughRandomAndPlayerTwoWins) {
    Stages s;
    s.Frame(ZInput::kDirForward);
    EXPECT_EQ(s.Index(), 0);
    s.Frame(ZInput::kDirForward);  // held: no second step
    EXPECT_EQ(s.Index(), 0);
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirBack);
    EXPECT_EQ(s.Index(), kRandom);
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirBack);
    EXPECT_EQ(s.Index(), 2);
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirForward);  // from the last real stage to Random
    EXPECT_EQ(s.Index(), kRandom);
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirBack, {}, ZInput::kDirForward);  // opposite pushes: player 2's counts
    EXPECT_EQ(s.Index(), 0);
}

TEST(StageChoice, CombinationsJumpAndATapConfirmsOnRelease) {
    struct Case {
        std::vector<int> held;
        int expectedIndex;
    };
    const Case cases[] = {
        {{ZInput::kJab, ZInput::kShort}, 0},            // combination 9: Yard
        {{ZInput::kJab, ZInput::kStrong}, 1},           // 16: Dock
        {{ZInput::kShort, ZInput::kFwd}, 2},            // 24: Roof
        {{ZInput::kJab}, kRandom},                      // one button never jumps
        {{ZInput::kStrong, ZInput::kFierce}, kRandom},  // 56: no stage has it
    };
    for (const Case& c : cases) {
        Stages s;
        EXPECT_FALSE(s.Frame(ZInput::kDirNeutral, c.held));
        EXPECT_FALSE(s.Frame(ZInput::kDirNeutral, c.held));
        EXPECT_EQ(s.Index(), c.expectedIndex);
        EXPECT_TRUE(s.Frame(ZInput::kDirNeutral));  // released: confirmed
        EXPECT_TRUE(s.choice->IsStageChosen());
        if (c.expectedIndex == kRandom) {
            // The confirm has replaced index 3 with a drawn stage, and IsRandomStage still tells
            // that it came from Random.
            EXPECT_TRUE(s.choice->IsRandomStage());
            EXPECT_GE(s.Index(), 0);
            EXPECT_LT(s.Index(), kRandom);
        } else {
            EXPECT_FALSE(s.choice->IsRandomStage());
            EXPECT_EQ(s.Index(), c.expectedIndex);
        }
    }
}

// With complete false the tap is remembered and the cursor stays frozen on 0. The first frame with
// complete teams then confirms it without another press.
TEST(StageChoice, ATapBeforeTheTeamsAreCompleteWaitsForThem) {
    Stages s;
    s.Frame(ZInput::kDirForward);
    s.Frame(ZInput::kDirNeutral);
    EXPECT_FALSE(s.Frame(ZInput::kDirNeutral, {ZInput::kJab}, ZInput::kDirNeutral, false));
    EXPECT_FALSE(s.Frame(ZInput::kDirNeutral, {}, ZInput::kDirNeutral, false));
    EXPECT_FALSE(s.Frame(ZInput::kDirForward, {}, ZInput::kDirNeutral, false));  // held: no step
    EXPECT_EQ(s.Index(), 0);
    EXPECT_TRUE(s.Frame(ZInput::kDirNeutral));
    EXPECT_EQ(s.Index(), 0);
}

TEST(StageChoice, LockedStagesAreRefusedAndNeverDrawn) {
    Stages s;
    theSaveData.Set("Yard", "L");
    theSaveData.Set("Roof", "L");
    s.Frame(ZInput::kDirForward);  // Yard, locked
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirNeutral, {ZInput::kJab});
    EXPECT_FALSE(s.Frame(ZInput::kDirNeutral));
    EXPECT_FALSE(s.choice->IsStageChosen());
    // The cursor is free again: on to Dock, which is open.
    s.Frame(ZInput::kDirForward);
    EXPECT_EQ(s.Index(), 1);
    s.Frame(ZInput::kDirNeutral);
    s.Frame(ZInput::kDirNeutral, {ZInput::kJab});
    EXPECT_TRUE(s.Frame(ZInput::kDirNeutral));
    // Random with two stages locked always draws the open one.
    for (int run = 0; run < 5; ++run) {
        Stages r;
        theSaveData.Set("Yard", "L");
        theSaveData.Set("Roof", "L");
        r.rng = ZRNG(static_cast<uint32_t>(run + 1));
        // No stage has index -1, so each run starts without a last loaded stage.
        r.fixture.worlds.mLastLoadedWorldIndex = -1;
        r.Frame(ZInput::kDirNeutral, {ZInput::kJab});
        ASSERT_TRUE(r.Frame(ZInput::kDirNeutral));
        EXPECT_EQ(r.Index(), 1) << run;
    }
}
