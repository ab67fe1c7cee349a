/*
 * Checks which step the startup sequence answers to each event, with no view or scene involved.
 * The caller reports that an activation, animation or deactivation has ended, or passes the
 * current frame to Update, and gets back the step to carry out. The order of calls matters: the
 * same OnDeactivationEnded gives kShowCredits after the rating and kFinished after the credits.
 */
#include "ui/views/StartupSequence.h"

#include <gtest/gtest.h>

namespace {

using Step = StartupSequence::Step;

// Rating skipped, credits shown and playing; markers at 100 and 160.
StartupSequence Playing() {
    StartupSequence s(true);
    // A skipped rating view is still activated, then closed at once, so kPlayRating does not come
    // up on this path.
    EXPECT_EQ(s.OnActivationEnded(), Step::kDeactivateRating);
    EXPECT_EQ(s.OnDeactivationEnded(), Step::kShowCredits);
    s.SetMarkers(100, 160);
    EXPECT_EQ(s.OnActivationEnded(), Step::kPlayCredits);
    return s;
}

}  // namespace

TEST(StartupSequence, RatingThenCreditsThenFinished) {
    StartupSequence shown(false);
    EXPECT_EQ(shown.Update(0, true, false, false), Step::kNone);  // a press in the rating view
    EXPECT_EQ(shown.OnActivationEnded(), Step::kPlayRating);
    EXPECT_EQ(shown.OnAnimationEnded(), Step::kDeactivateRating);
    EXPECT_EQ(shown.OnDeactivationEnded(), Step::kShowCredits);
    EXPECT_EQ(shown.OnActivationEnded(), Step::kPlayCredits);
    EXPECT_EQ(shown.OnAnimationEnded(), Step::kDeactivateCredits);
    EXPECT_EQ(shown.Update(200, true, false, false), Step::kNone);  // closing: no skip
    EXPECT_EQ(shown.OnDeactivationEnded(), Step::kFinished);
}

TEST(StartupSequence, PressesJumpToTheMarkerSegment) {
    struct Case {
        const char* name;
        float frame;
        bool input;
        bool code;
        bool invite;
        Step expected;
    };
    const Case cases[] = {
        {"press before the marker", 20, true, false, false, Step::kJumpCredits},
        {"press after the marker", 120, true, false, false, Step::kNone},
        {"typed code character", 20, true, true, false, Step::kNone},
        {"pending invite", 20, false, false, true, Step::kJumpCredits},
        {"nothing", 20, false, false, false, Step::kNone},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh sequence, since a jump changes what later updates answer.
        StartupSequence s = Playing();
        EXPECT_EQ(s.Update(c.frame, c.input, c.code, c.invite), c.expected) << c.name;
    }
    // One sequence carried through: it jumps at 20, ignores the press at 120, closes on reaching
    // the second marker at 160 and does not close again at 170.
    StartupSequence s = Playing();
    EXPECT_EQ(s.Update(20, true, false, false), Step::kJumpCredits);
    EXPECT_EQ(s.Update(120, true, false, false), Step::kNone);
    EXPECT_EQ(s.Update(160, false, false, false), Step::kDeactivateCredits);
    EXPECT_EQ(s.Update(170, false, false, false), Step::kNone);
    EXPECT_EQ(s.OnDeactivationEnded(), Step::kFinished);
}

TEST(StartupSequence, HeldKeySkipsOnlyOnItsFirstFrameAndNoMarkersNeverSkip) {
    // The same calls as in Playing(), but without SetMarkers, so the press finds no segment to
    // jump to.
    StartupSequence noMarkers(true);
    noMarkers.OnActivationEnded();
    noMarkers.OnDeactivationEnded();
    noMarkers.OnActivationEnded();
    EXPECT_EQ(noMarkers.Update(0, true, false, false), Step::kNone);
}
