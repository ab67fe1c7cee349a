/*
 * Checks the loader pop-up's logic without a view or a GL context, by handing it messages and pad
 * states directly. Status texts queue up and come out one per call once a label exists. Other
 * messages return a Reaction that names the animation to play or stop, and also move the busy
 * state; a cancel command sets a flag that reading clears. Buttons are read by a static function
 * from both pads, apart from that state. Each test builds its own status, so nothing carries over.
 */
#include "ui/views/OnlineLoaderStatus.h"

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "ui/views/manager/UIMessage.h"

namespace {

// The default -1 matches no button index, so Pad() has every button up.
ZInput Pad(int pressed = -1) {
    ZInput input(8, false);
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        input.SetButton(b, b == pressed ? ZInput::kPressed : ZInput::kNotPressed);
    }
    return input;
}

}  // namespace

TEST(OnlineLoaderStatus, TextsWaitForTheLabelAndShowOnePerFrame) {
    OnlineLoaderStatus status;
    const std::string texts[] = {"Please Wait... Initializing Matchmaking_360", "Joined a room!",
                                 "ERROR_ROOM_CREATE"};
    for (const std::string& text : texts) {
        status.OnMessage(UIMSG_STATUS_TEXT, &text);
    }
    std::string shown;
    // A refused call must leave the queue whole: all three texts are still waiting afterwards and
    // then come out in the order they arrived.
    EXPECT_FALSE(status.NextStatus(false, &shown));  // the label is not bound yet
    EXPECT_EQ(status.Waiting(), 3u);
    for (const std::string& text : texts) {
        ASSERT_TRUE(status.NextStatus(true, &shown));
        EXPECT_EQ(shown, text);
    }
    // The last text stays: nothing new is taken.
    EXPECT_FALSE(status.NextStatus(true, &shown));
    // With the queue empty, the caller's string is left untouched.
    EXPECT_EQ(shown, "ERROR_ROOM_CREATE");
}

TEST(OnlineLoaderStatus, MessagesBecomeAnimations) {
    struct Case {
        uint32_t id;
        const char* text;  // null: no data
        bool stop;
        const char* play;
        bool keep;
    };
    // The id and the word count together: "hideloading" stops the animation under UIMSG_ANIMATE
    // but does nothing under UIMSG_LOADING_DONE, where "loading" is the word that stops it.
    const Case cases[] = {
        {UIMSG_ANIMATE, "loading", false, "PlayLoading", true},
        {UIMSG_ANIMATE, "hideloading", true, "HideLoading", false},
        {UIMSG_ANIMATE, "other", false, nullptr, false},
        {UIMSG_LOADING_DONE, "loading", true, "HideLoading", false},
        {UIMSG_LOADING_DONE, "hideloading", false, nullptr, false},
        {UIMSG_HIDE_ALL, nullptr, true, "HideAll", false},
        {UIMSG_SHOW_MESSAGE, nullptr, false, "ShowMessage", false},
        {UIMSG_COMMAND, "other", false, nullptr, false},
    };
    for (const Case& c : cases) {
        OnlineLoaderStatus status;
        const std::string text = c.text != nullptr ? c.text : "";
        // Rows without text pass a null pointer, not an empty string, as such messages carry no
        // data.
        const OnlineLoaderStatus::Reaction r = status.OnMessage(c.id, c.text ? &text : nullptr);
        const std::string name = std::to_string(c.id) + " " + text;
        EXPECT_EQ(r.stopLoading, c.stop) << name;
        EXPECT_EQ(r.keepAsLoading, c.keep) << name;
        if (c.play == nullptr) {
            EXPECT_EQ(r.play, nullptr) << name;
        } else {
            EXPECT_STREQ(r.play, c.play) << name;
        }
        // Holds for the UIMSG_COMMAND row too: a command with another word is no cancel.
        EXPECT_FALSE(status.TakeCancelled()) << name;
    }
}

TEST(OnlineLoaderStatus, CancelledOnceAndButtonsOfEitherPlayer) {
    OnlineLoaderStatus status;
    const std::string cancel = "onlinecancel";
    status.OnMessage(UIMSG_COMMAND, &cancel);
    EXPECT_TRUE(status.TakeCancelled());
    EXPECT_FALSE(status.TakeCancelled());  // cleared when taken

    EXPECT_TRUE(OnlineLoaderStatus::ReadButtons(Pad(), Pad(13)).cancel);
    EXPECT_TRUE(OnlineLoaderStatus::ReadButtons(Pad(13), Pad()).cancel);
    EXPECT_TRUE(OnlineLoaderStatus::ReadButtons(Pad(), Pad(3)).attack);
    EXPECT_FALSE(OnlineLoaderStatus::ReadButtons(Pad(5), Pad(6)).attack);
    // Select and an attack in one frame: both, the cancel first.
    const OnlineLoaderStatus::Buttons both = OnlineLoaderStatus::ReadButtons(Pad(13), Pad(0));
    EXPECT_TRUE(both.cancel);
    EXPECT_TRUE(both.attack);
}

TEST(OnlineLoaderStatus, TheBusyAnimationFollowsTheLastWordEvenBeforeThePopUpAppears) {
    const std::string loading = "loading";
    const std::string hide = "hideloading";
    OnlineLoaderStatus status;
    EXPECT_TRUE(status.Busy());  // it opens working
    // A pop-up opened only to show a failure is told to stop before it has appeared.
    status.OnMessage(UIMSG_STATUS_TEXT, &hide);
    // The same word sent as a status text is only text to show, so the busy state stays.
    EXPECT_TRUE(status.Busy());
    status.OnMessage(UIMSG_ANIMATE, &hide);
    EXPECT_FALSE(status.Busy());
    status.OnMessage(UIMSG_ANIMATE, &loading);
    EXPECT_TRUE(status.Busy());
    status.OnMessage(UIMSG_LOADING_DONE, &loading);
    EXPECT_FALSE(status.Busy());
    // Makes it busy again first, or the check after UIMSG_HIDE_ALL would pass without that message
    // doing anything.
    status.OnMessage(UIMSG_ANIMATE, &loading);
    status.OnMessage(UIMSG_HIDE_ALL, nullptr);
    EXPECT_FALSE(status.Busy());
}
