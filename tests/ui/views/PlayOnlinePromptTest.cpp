#include "ui/views/PlayOnlinePrompt.h"

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"

namespace {

ZInput Pad(int dir, int pressedButton = -1) {
    ZInput input(dir, false);
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        input.SetButton(b, b == pressedButton ? 0 : 4);
    }
    return input;
}

}  // namespace

TEST(PlayOnlinePrompt, PushesToggleOncePerPushAndConfirmTakesTheChoice) {
    using R = PlayOnlinePrompt::Result;
    PlayOnlinePrompt prompt;
    prompt.Opened(false);
    // Held from before: no toggle until a frame without a push.
    EXPECT_EQ(prompt.Update(Pad(6), Pad(8)), R::kNone);
    EXPECT_EQ(prompt.Update(Pad(8), Pad(8)), R::kNone);
    EXPECT_EQ(prompt.Update(Pad(2), Pad(8)), R::kChanged);
    EXPECT_TRUE(prompt.Yes());
    EXPECT_EQ(prompt.Update(Pad(8), Pad(8)), R::kNone);  // waits for the animation
    prompt.AnimationEnded();
    EXPECT_EQ(prompt.Update(Pad(2), Pad(8)), R::kNone);  // still held
    // Pad 1 up with pad 2 down is no push and clears the hold; pad 1 down with pad 2 up is one.
    EXPECT_EQ(prompt.Update(Pad(6), Pad(2)), R::kNone);
    EXPECT_EQ(prompt.Update(Pad(2), Pad(6)), R::kChanged);
    EXPECT_FALSE(prompt.Yes());
    prompt.AnimationEnded();
    // A confirm with a new push takes the new choice, without a change animation.
    EXPECT_EQ(prompt.Update(Pad(8), Pad(8)), R::kNone);
    EXPECT_EQ(prompt.Update(Pad(8), Pad(6, ZInput::kShort)), R::kYes);

    PlayOnlinePrompt rh;
    rh.Opened(false);
    EXPECT_EQ(rh.Update(Pad(8, ZInput::kRH), Pad(8)), R::kNone);
    EXPECT_EQ(rh.Update(Pad(8), Pad(8, ZInput::kSelect)), R::kCancelled);

    PlayOnlinePrompt automatic;
    automatic.Opened(true);
    EXPECT_EQ(automatic.Update(Pad(8), Pad(8)), R::kNo);
}
