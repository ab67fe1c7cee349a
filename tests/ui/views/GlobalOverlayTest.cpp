// What the overlay "Global" shows for each message, without a UI scene.
#include "ui/views/GlobalOverlay.h"

#include <gtest/gtest.h>

#include "ui/views/UIMessageData.h"

TEST(GlobalOverlay, BannersAndTimersSetTheirViewsLabel) {
    using Change = GlobalOverlay::Change;
    const UIMessagePair stay{"StayBanner1", "WAITING_FOR_OPPONENT"};
    const UIMessagePair notice{"Notice1", "REPLAY_SAVED"};
    const UIMessagePair hiddenBanner{"Banner1", ""};
    const UITimerMessage oneSecond{"TimerCharSelect", 60};
    const UITimerMessage justOver{"TimerCharSelect", 61};
    const UITimerMessage lastFrame{"TimerEOF", 1};
    const UITimerMessage stopped{"TimerEOF", 0};
    const UITimerMessage negative{"TimerEOF", -5};
    const struct {
        UIMessage message;
        Change change;
    } cases[] = {
        {MakeUIMessage<UIMSG_BANNER>(stay), {"StayBanner1", "Text", "WAITING_FOR_OPPONENT", false}},
        {MakeUIMessage<UIMSG_BANNER_QUEUED>(notice), {"Notice1", "Text", "REPLAY_SAVED", false}},
        {MakeUIMessage<UIMSG_BANNER_2>(hiddenBanner), {"Banner1", "Text", "", false}},
        // Frames at 60 a second, shown as whole seconds rounded up.
        {MakeUIMessage<UIMSG_TIMER>(oneSecond), {"TimerCharSelect", "Count", "1", true}},
        {MakeUIMessage<UIMSG_TIMER>(justOver), {"TimerCharSelect", "Count", "2", true}},
        {MakeUIMessage<UIMSG_TIMER>(lastFrame), {"TimerEOF", "Count", "1", true}},
        {MakeUIMessage<UIMSG_TIMER>(stopped), {"TimerEOF", "Count", "", true}},
        {MakeUIMessage<UIMSG_TIMER>(negative), {"TimerEOF", "Count", "", true}},
    };
    for (const auto& c : cases) {
        const std::optional<Change> change = GlobalOverlay::ChangeFor(c.message);
        ASSERT_TRUE(change.has_value()) << c.message.id << " " << c.change.view;
        EXPECT_EQ(*change, c.change) << c.message.id << " " << c.change.view << " " << change->text;
        EXPECT_EQ(change->Hides(), c.change.text.empty());
    }
}

TEST(GlobalOverlay, OtherMessagesAndMissingDataChangeNothing) {
    const std::string text = "hello";
    EXPECT_FALSE(GlobalOverlay::ChangeFor(MakeUIMessage<UIMSG_OVERLAY_TEXT>(text)).has_value());
    EXPECT_FALSE(GlobalOverlay::ChangeFor(MakeUIMessage<UIMSG_BETA_CHANGED>()).has_value());
    EXPECT_FALSE(GlobalOverlay::ChangeFor(UIMessage{UIMSG_BANNER, nullptr}).has_value());
    EXPECT_FALSE(GlobalOverlay::ChangeFor(UIMessage{UIMSG_TIMER, nullptr}).has_value());
}
