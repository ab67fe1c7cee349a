// The news pop-up's input: Ok alone without a link, the Yes/No choice with one, paging once per
// press with wrapping, back from anywhere, nothing while an animation runs.

#include "ui/views/NewsPopupChoice.h"

#include <gtest/gtest.h>

namespace {

NewsPopupChoice::Frame Frame(bool accept, bool back, int horizontal, int page) {
    NewsPopupChoice::Frame frame;
    frame.accept = accept;
    frame.back = back;
    frame.horizontal = horizontal;
    frame.page = page;
    return frame;
}

// A frame with everything released. The tests feed it between presses, since a direction held over
// from an earlier frame does not count as a new press.
const NewsPopupChoice::Frame kIdle = Frame(false, false, 0, 0);

}  // namespace

TEST(NewsPopupChoice, WithoutALinkOkCloses) {
    NewsPopupChoice choice;
    choice.Show(3, 0, "");
    // Uses up the first frame after Show, so that the refused toggle below cannot be put down to a
    // direction held from before the pop-up.
    choice.Input(kIdle, false);
    EXPECT_FALSE(choice.Input(Frame(false, false, 1, 0), false).toggled);
    const NewsPopupChoice::Result ok = choice.Input(Frame(true, false, 0, 0), false);
    EXPECT_TRUE(ok.close);
    EXPECT_FALSE(ok.openLink);
}

TEST(NewsPopupChoice, ALinkOffersNoThenYesOncePerPress) {
    NewsPopupChoice choice;
    choice.Show(2, 0, "store::480");
    EXPECT_FALSE(choice.Yes());
    EXPECT_FALSE(choice.Input(Frame(false, false, 1, 0), false).toggled)
        << "a direction held from before the pop-up does nothing";
    choice.Input(kIdle, false);
    EXPECT_TRUE(choice.Input(Frame(false, false, 1, 0), false).toggled);
    EXPECT_TRUE(choice.Yes());
    EXPECT_FALSE(choice.Input(Frame(false, false, 1, 0), false).toggled) << "held";
    // The direction is still held here; as a held direction does not toggle again, accept finds
    // Yes still chosen.
    const NewsPopupChoice::Result yes = choice.Input(Frame(true, false, 1, 0), false);
    EXPECT_TRUE(yes.openLink);
    EXPECT_FALSE(yes.close) << "the pop-up stays over the opened page";
    choice.Input(kIdle, false);
    choice.Input(Frame(false, false, -1, 0), false);
    EXPECT_FALSE(choice.Yes());
    const NewsPopupChoice::Result no = choice.Input(Frame(true, false, 0, 0), false);
    EXPECT_TRUE(no.close);
    EXPECT_FALSE(no.openLink);
    // A Result only reports what to do: the choice goes on answering after the close above,
    // without another Show.
    EXPECT_TRUE(choice.Input(Frame(false, true, 0, 0), false).close) << "back closes";
    EXPECT_FALSE(choice.Input(Frame(false, true, 0, 0), true).close) << "not while animating";
}

TEST(NewsPopupChoice, PagesWrapOncePerPressAndResetTheChoice) {
    struct Case {
        int start;
        int page;
        int expected;
    };
    // Each case is a start, a page step and the expected index among three items: 0 - 1 wraps to
    // 2, 2 + 1 wraps to 0, and 1 + 1 is a plain 2.
    for (const Case& c : {Case{0, -1, 2}, Case{2, +1, 0}, Case{1, +1, 2}}) {
        NewsPopupChoice choice;
        choice.Show(3, c.start, "");
        EXPECT_FALSE(choice.Input(Frame(false, false, 0, c.page), false).paged)
            << "the press that opened the pop-up is not a page turn";
        choice.Input(kIdle, false);
        EXPECT_TRUE(choice.Input(Frame(false, false, 0, c.page), false).paged);
        EXPECT_EQ(choice.Index(), c.expected);
        EXPECT_FALSE(choice.Input(Frame(false, false, 0, c.page), false).paged) << "held";
    }
    NewsPopupChoice choice;
    choice.Show(3, 0, "https://example.org");
    choice.Input(kIdle, false);
    choice.Input(Frame(false, false, 1, 0), false);
    ASSERT_TRUE(choice.Yes());
    // Pages from 0 to 1 without an idle frame, as the frame before already had page 0. The new
    // index is checked at the end.
    choice.Input(Frame(false, false, 0, 1), false);
    // The index just reached goes back in with the next item's link; by the end of this call the
    // earlier Yes must be gone.
    choice.Show(3, choice.Index(), "https://example.org/2");
    EXPECT_FALSE(choice.Yes()) << "a new item starts on No";
    EXPECT_EQ(choice.Index(), 1);
}
