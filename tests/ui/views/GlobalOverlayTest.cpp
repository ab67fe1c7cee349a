/*
 * Checks the overlay as a state machine that touches no controls itself: messages, frames and
 * animation ends go in, and each call returns the ordered list of steps for a view to carry out.
 * The tests compare these lists whole, so the order of stopping, setting text and playing counts
 * as much as the content. State stays in the overlay between calls: the running slots, queued
 * banners, countdowns, the loading line, the interrupt and the arcade banners. A view must be
 * bound before most messages give any steps, and the caller has to report the end of an animation
 * for queued banners to follow or the interrupt to close.
 */
#include "ui/views/GlobalOverlay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/views/manager/UIMessageData.h"

namespace {

using Kind = GlobalOverlay::Step::Kind;
using Slot = GlobalOverlay::Slot;
using Step = GlobalOverlay::Step;
using Steps = GlobalOverlay::Steps;

Step Play(Slot slot, const char* name) {
    return {Kind::kPlay, "", name, 0, slot};
}
Step Stop(Slot slot) {
    return {Kind::kStop, "", "", 0, slot};
}
// Raw and Keyed differ only in their kind, which tells the view how to treat the string. Both
// leave the colour and the slot at their defaults, as text steps do not belong to a slot.
Step Raw(const char* control, const char* text) {
    return {Kind::kRawText, control, text};
}
Step Keyed(const char* control, const char* text) {
    return {Kind::kText, control, text};
}
Step Colour(const char* control, uint32_t colour) {
    return {Kind::kColour, control, "", colour};
}

// An unbound overlay drops banners, so nearly every test starts from this one.
GlobalOverlay BoundOverlay() {
    GlobalOverlay overlay;
    overlay.SetViewBound(true);
    return overlay;
}

// The raw flag picks the message type, and that alone decides whether the overlay answers with a
// kRawText or a kText step. The last argument of Receive is the beta state, which does not matter
// for banners.
Steps Banner(GlobalOverlay* overlay, const char* kind, const char* text, bool raw = false) {
    const UIMessagePair pair{kind, text};
    return overlay->Receive(
        raw ? MakeUIMessage<UIMSG_BANNER_2>(pair) : MakeUIMessage<UIMSG_BANNER>(pair), false);
}

}  // namespace

TEST(GlobalOverlay, EachBannerKindShowsAndHidesInItsOwnSlot) {
    struct Case {
        const char* kind;
        const char* text;
        bool raw;
        Steps expected;
    };
    // An empty text means hide. Banner1 and Notice1 play their hide animation even when nothing
    // was shown, while a staying banner does so only after it was shown. An unknown kind gives no
    // steps at all, not even a stop.
    const std::vector<Case> cases = {
        {"Banner1",
         "KEY",
         false,
         {Stop(Slot::kBanner), Keyed("MessageTXT", "KEY"), Play(Slot::kBanner, "Banner1")}},
        {"Banner1",
         "typed",
         true,
         {Stop(Slot::kBanner), Raw("MessageTXT", "typed"), Play(Slot::kBanner, "Banner1")}},
        {"Banner1", "", false, {Stop(Slot::kBanner), Play(Slot::kBanner, "HideBanner1")}},
        {"Notice1",
         "N",
         false,
         {Stop(Slot::kNotice), Keyed("NoticeTXT", "N"), Play(Slot::kNotice, "Notice1")}},
        {"Notice1", "", false, {Stop(Slot::kNotice), Play(Slot::kNotice, "HideNotice1")}},
        {"StayBanner1",
         "WAIT",
         false,
         {Stop(Slot::kStay),
          Keyed("MessageTXT", "WAIT"),
          Play(Slot::kStay, "BannerStay1"),
          {Kind::kPlaceStayBanner}}},
        // A staying banner that is not shown has nothing to hide.
        {"StayBanner1", "", false, {Stop(Slot::kStay)}},
        {"Banner9", "X", false, {}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh overlay, since a staying banner shown by one would change what
        // the next hide returns.
        GlobalOverlay overlay = BoundOverlay();
        EXPECT_EQ(Banner(&overlay, c.kind, c.text, c.raw), c.expected) << c.kind << " " << c.text;
    }
}

TEST(GlobalOverlay, AShownStayingBannerHidesOnceInItsHideSlot) {
    GlobalOverlay overlay = BoundOverlay();
    Banner(&overlay, "StayBanner1", "WAIT");
    // The hide animation runs in a slot of its own, apart from the show animation that is stopped
    // first. It also clears the shown state, so a second hide is left with the stop alone.
    EXPECT_EQ(Banner(&overlay, "StayBanner1", ""),
              (Steps{Stop(Slot::kStay), Play(Slot::kStayHide, "HideBannerStay1")}));
    EXPECT_EQ(Banner(&overlay, "StayBanner1", ""), (Steps{Stop(Slot::kStay)}));
}

TEST(GlobalOverlay, QueuedBannersFollowTheRunningOneInOrder) {
    GlobalOverlay overlay = BoundOverlay();
    const auto queue = [&overlay](const char* text) {
        const UIMessagePair pair{"Banner1", text};
        return overlay.Receive(MakeUIMessage<UIMSG_BANNER_QUEUED>(pair), false);
    };
    // The three steps are the stop, the text and the animation, just as for a banner that is not
    // queued.
    EXPECT_EQ(queue("A").size(), 3u);  // nothing running: shown at once
    EXPECT_TRUE(overlay.Running(Slot::kBanner));
    EXPECT_TRUE(queue("B").empty());
    EXPECT_TRUE(queue("C").empty());
    // Only the reported end of the running animation releases the next banner, oldest first. B
    // takes the slot at once, so C waits for one more end.
    EXPECT_EQ(
        overlay.AnimationEnded(Slot::kBanner),
        (Steps{Stop(Slot::kBanner), Keyed("MessageTXT", "B"), Play(Slot::kBanner, "Banner1")}));
    EXPECT_EQ(overlay.AnimationEnded(Slot::kBanner)[1], Keyed("MessageTXT", "C"));
    // With the queue empty the end frees the slot, so a later queued banner would show at once
    // again.
    EXPECT_TRUE(overlay.AnimationEnded(Slot::kBanner).empty());
    EXPECT_FALSE(overlay.Running(Slot::kBanner));
}

TEST(GlobalOverlay, WithoutItsViewOnlyCountdownsAndTheLoadingLineKeepState) {
    GlobalOverlay overlay;
    EXPECT_TRUE(Banner(&overlay, "Banner1", "KEY").empty());
    EXPECT_TRUE(overlay.Receive(MakeUIMessage<UIMSG_NEW_CHALLENGER>(), false).empty());
    // Even a beta state of true gives no steps while no view is bound.
    EXPECT_TRUE(overlay.Receive(MakeUIMessage<UIMSG_BETA_CHANGED>(), true).empty());
    // No banner was started, so a queued one is not left waiting on it.
    EXPECT_FALSE(overlay.Running(Slot::kBanner));
    // A countdown is the exception: it starts and returns its steps without a view.
    const UITimerMessage timer{"TimerEOF", 615};
    EXPECT_FALSE(overlay.Receive(MakeUIMessage<UIMSG_TIMER>(timer), false).empty());
}

TEST(GlobalOverlay, CountdownsShowTickAndHide) {
    GlobalOverlay overlay = BoundOverlay();
    // The time counts 60 units to a second, so 660 shows as 11.
    const UITimerMessage start{"TimerCharSelect", 660};
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_TIMER>(start), false),
              (Steps{Stop(Slot::kTimerShow), Stop(Slot::kTimerHide), Raw("CharSelectTimer", "11"),
                     Play(Slot::kTimerShow, "ShowCharSelectTimer")}));
    // Skipped frames do not count; the 45th drawn one shows the next second.
    for (int i = 0; i < 100; ++i) {
        // The first argument marks a skipped frame. A hundred of them would pass the 45 frame mark
        // twice if they counted.
        EXPECT_TRUE(overlay.Frame(true, false).empty());
    }
    // The displayed second lasts 45 drawn frames, not 60: the first 44 give nothing and the next
    // one writes the new number.
    for (int i = 1; i < 45; ++i) {
        EXPECT_TRUE(overlay.Frame(false, false).empty()) << i;
    }
    EXPECT_EQ(overlay.Frame(false, false), (Steps{Raw("CharSelectTimer", "10")}));
    // A time of zero hides the countdown. Both timer slots are stopped first, so a show animation
    // still running cannot go on beside the hide animation.
    const UITimerMessage stop{"TimerCharSelect", 0};
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_TIMER>(stop), false),
              (Steps{Stop(Slot::kTimerShow), Stop(Slot::kTimerHide),
                     Play(Slot::kTimerHide, "HideCharSelectTimer")}));
    const UITimerMessage unknown{"TimerOther", 600};
    EXPECT_TRUE(overlay.Receive(MakeUIMessage<UIMSG_TIMER>(unknown), false).empty());
}

TEST(GlobalOverlay, TheLoadingLineGoesWhenNoReplayLoads) {
    GlobalOverlay overlay = BoundOverlay();
    const std::string line = "Loading replay";
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_OVERLAY_TEXT>(line), false),
              (Steps{Raw("LoadingTXT", "Loading replay"), Colour("LoadingTXT", 0xFFFFFFFFu)}));
    // The second argument tells that a replay is loading. The line stays while it is true and is
    // emptied on the first frame where it is false; the frame after that has nothing left to
    // clear.
    EXPECT_TRUE(overlay.Frame(false, true).empty());
    EXPECT_EQ(overlay.Frame(false, false),
              (Steps{Raw("LoadingTXT", ""), Colour("LoadingTXT", 0x00FFFFFFu)}));
    EXPECT_TRUE(overlay.Frame(false, false).empty());
}

TEST(GlobalOverlay, TheInterruptOpensPlaysAndClosesOnce) {
    GlobalOverlay overlay = BoundOverlay();
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_NEW_CHALLENGER>(), false),
              (Steps{{Kind::kOpenInterrupt}}));
    // The interrupt counts as open from the request on, before its view has appeared. Its
    // animation starts only when the caller reports the view through InterruptShown.
    EXPECT_TRUE(overlay.InterruptOpen());
    EXPECT_EQ(overlay.InterruptShown(), (Steps{Play(Slot::kInterrupt, "2P Interrupt")}));
    // A second challenger while it shows cuts the animation short.
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_NEW_CHALLENGER>(), false),
              (Steps{Stop(Slot::kInterrupt)}));
    // Stopping the animation does not close the interrupt by itself: the close step comes with the
    // reported end, and only once.
    EXPECT_EQ(overlay.AnimationEnded(Slot::kInterrupt), (Steps{{Kind::kCloseInterrupt}}));
    EXPECT_FALSE(overlay.InterruptOpen());
    EXPECT_TRUE(overlay.AnimationEnded(Slot::kInterrupt).empty());
}

TEST(GlobalOverlay, TheBetaMarkFollowsTheShell) {
    GlobalOverlay overlay = BoundOverlay();
    // The intro is played by a step without a slot. The mark's text is written here once, and
    // later changes of the beta state only switch its colour between opaque and transparent white.
    EXPECT_EQ(overlay.Opened(true), (Steps{{Kind::kPlayFree, "", "Intro"},
                                           Raw("BetaTXT", "BETA"),
                                           Colour("BetaTXT", 0xFFFFFFFFu)}));
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_BETA_CHANGED>(), false),
              (Steps{Colour("BetaTXT", 0x00FFFFFFu)}));
    EXPECT_EQ(overlay.Receive(MakeUIMessage<UIMSG_LANGUAGE_CHANGED>(), false),
              (Steps{{Kind::kReloadFonts}}));
}

TEST(GlobalOverlay, ArcadeBannersAnswerOnlyTheirApplicationAndKeepTheirAlpha) {
    // The alpha travels in the step's colour member.
    const auto arcadeAlpha = [](const char* control, uint32_t alpha) {
        return Step{Kind::kArcadeAlpha, control, "", alpha};
    };
    const auto send = [](GlobalOverlay* overlay, UIArcadeBanners record) {
        return overlay->Receive(MakeUIMessage<UIMSG_ARCADE_BANNERS>(record), false);
    };
    GlobalOverlay overlay = BoundOverlay();
    // Records name the application they are meant for, and only those with 7 may change this
    // overlay.
    overlay.SetApplicationId(7);

    // Another program's record changes nothing.
    EXPECT_TRUE(send(&overlay, {8, true, "LINE", "TWO", 200}).empty());
    EXPECT_FALSE(overlay.ArcadeBannersShown());

    // Shown: the show animation, both labels' alpha, then each non-empty line as it stands.
    EXPECT_EQ(send(&overlay, {7, true, "INSERT COIN", "", 200}),
              (Steps{Play(Slot::kArcade, "ArcadeBanners_Show"), arcadeAlpha("Arcade_TXT_1", 200),
                     arcadeAlpha("Arcade_TXT_2", 200), Raw("Arcade_TXT_1", "INSERT COIN")}));
    // The shown state decides whether the next record plays the show animation again or only
    // updates the labels.
    EXPECT_TRUE(overlay.ArcadeBannersShown());

    // Shown again: no animation; one blank empties its label.
    EXPECT_EQ(send(&overlay, {7, true, "", " ", 90}),
              (Steps{arcadeAlpha("Arcade_TXT_1", 90), arcadeAlpha("Arcade_TXT_2", 90),
                     Raw("Arcade_TXT_2", "")}));

    // The animation's end gives both labels the last alpha again.
    EXPECT_EQ(overlay.AnimationEnded(Slot::kArcade),
              (Steps{arcadeAlpha("Arcade_TXT_1", 90), arcadeAlpha("Arcade_TXT_2", 90)}));

    // Hidden: the hide animation.
    EXPECT_EQ(send(&overlay, {7, false, "", "", 0}),
              (Steps{Play(Slot::kArcade, "ArcadeBanners_Hide"), arcadeAlpha("Arcade_TXT_1", 0),
                     arcadeAlpha("Arcade_TXT_2", 0)}));
    // The state changes with the record itself, without waiting for the hide animation to end.
    EXPECT_FALSE(overlay.ArcadeBannersShown());
}
