// The banner's turning: the idle timer, manual turns and their longer wait, wrapping, held
// directions, and input while a turn runs.

#include "ui/views/NewsBannerRotation.h"

#include <gtest/gtest.h>

namespace {

using Action = NewsBannerRotation::Action;

// Runs idle visible frames until the banner asks to turn; the frame count, or -1.
int FramesToTurn(NewsBannerRotation* banner, int most = 2000) {
    // The count includes the frame that asks for the turn, so 300 quiet frames give 301. The
    // default limit of 2000 leaves room for the 601 frames expected after a manual turn.
    for (int frame = 1; frame <= most; ++frame) {
        if (banner->Tick(true) == Action::kPlayHide) {
            return frame;
        }
    }
    return -1;
}

// Plays the turn's two animations to their ends.
void FinishTurn(NewsBannerRotation* banner, uint32_t hideId) {
    // The two animations take the ids hideId and hideId + 1, so callers keep their ids at least
    // two apart. True from AnimationEnded asks for the show animation; false after the show ends
    // the turn.
    banner->HideStarted(hideId);
    EXPECT_TRUE(banner->AnimationEnded(hideId));
    banner->ShowStarted(hideId + 1);
    EXPECT_FALSE(banner->AnimationEnded(hideId + 1));
    EXPECT_FALSE(banner->Turning());
}

}  // namespace

TEST(NewsBannerRotation, TurnsByItselfAfter300IdleFramesAndWraps) {
    NewsBannerRotation banner;
    banner.Start(3);
    EXPECT_EQ(FramesToTurn(&banner), 301);
    FinishTurn(&banner, 10);
    EXPECT_EQ(banner.Index(), 1);
    EXPECT_EQ(FramesToTurn(&banner), 301);
    FinishTurn(&banner, 20);
    EXPECT_EQ(FramesToTurn(&banner), 301);
    FinishTurn(&banner, 30);
    EXPECT_EQ(banner.Index(), 0) << "after the last item comes the first";

    // Hidden, or while a turn runs, the timer stands still.
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(banner.Tick(false), Action::kNone);
    }
    // Had hidden frames counted, 400 of them would have passed the 300 mark.
    EXPECT_EQ(banner.Timer(), 0);
    // Starting the hide without ending it keeps the banner mid-turn for the ticks and both inputs
    // below.
    banner.HideStarted(40);
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(banner.Tick(true), Action::kNone);
    }
    EXPECT_EQ(banner.Input(1, false, false, true), Action::kNone) << "ignored mid-turn";
    EXPECT_EQ(banner.Input(0, true, false, true), Action::kNone);

    NewsBannerRotation single;
    single.Start(1);
    EXPECT_EQ(FramesToTurn(&single, 1000), -1) << "one item never turns by itself";
    EXPECT_LE(single.Timer(), 300);
    NewsBannerRotation empty;
    empty.Start(0);
    EXPECT_EQ(empty.Input(1, false, false, true), Action::kNone);
    EXPECT_EQ(empty.Input(0, true, false, true), Action::kNone);
}

TEST(NewsBannerRotation, ManualTurnsStepOnceAndDelayTheNext) {
    struct Case {
        int count;
        int start;  // right turns first
        int direction;
        int expected;
    };
    // The first two cases wrap: left from 0 of 3 gives 2, right from 2 gives 0. In the last, a
    // single item, which the timer leaves alone, still plays a manual turn and lands on 0 again.
    const Case cases[] = {{3, 0, -1, 2}, {3, 2, +1, 0}, {3, 1, +1, 2}, {1, 0, +1, 0}};
    for (const Case& c : cases) {
        NewsBannerRotation banner;
        banner.Start(c.count);
        for (int i = 0; i < c.start; ++i) {
            ASSERT_EQ(banner.Input(1, false, false, true), Action::kPlayHide);
            FinishTurn(&banner, 100 + 2 * i);
        }
        ASSERT_EQ(banner.Input(c.direction, false, false, true), Action::kPlayHide);
        FinishTurn(&banner, 200);
        EXPECT_EQ(banner.Index(), c.expected) << c.count << " items from " << c.start;
    }
    NewsBannerRotation banner;
    banner.Start(3);
    EXPECT_EQ(banner.Input(1, false, false, true), Action::kPlayHide);
    FinishTurn(&banner, 1);
    EXPECT_EQ(banner.Input(1, false, true, true), Action::kNone) << "a held direction turns once";
    EXPECT_EQ(FramesToTurn(&banner), 601);
    // The last Tick asked for a turn, but HideStarted has not been called, so no turn is running
    // yet and accept still opens the pop-up.
    EXPECT_EQ(banner.Input(0, true, false, true), Action::kOpenPopup);
    EXPECT_EQ(banner.Input(0, true, false, false), Action::kNone) << "hidden: nothing opens";
}

TEST(NewsBannerRotation, PipTextMarksTheShownItem) {
    // The index counts from 0, so 1 fills the middle pip of three.
    EXPECT_EQ(NewsBannerRotation::PipText(3, 1), "{arlh}{pipe}{pipf}{pipe}{arrh}");
    EXPECT_EQ(NewsBannerRotation::PipText(0, 0), "{arlh}{arrh}");
    EXPECT_EQ(NewsBannerRotation::PipDisplay("{arlh}{pipe}{pipf}{arrh}"), "< o O >");
}
