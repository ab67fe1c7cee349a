#include "ui/views/OnlineConfirmFlow.h"

#include <cstring>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"

namespace {

constexpr int kSelect = 13;

// A pad with `pressed` pressed this frame (state 0) and every other button up.
ZInput Pad(int pressed = -1) {
    ZInput input(8, false);
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        input.SetButton(b, b == pressed ? ZInput::kPressed : ZInput::kNotPressed);
    }
    return input;
}

const OnlineConfirmFlow::Skill kKnown{true, 25.0, 25.0 / 3.0};

}  // namespace

TEST(OnlineConfirmFlow, RankedWaitsForTheRatingAndTheLabelsThenShowsItOnce) {
    OnlineConfirmFlow flow(OnlineConfirmFlow::CONFIRM_RANKED);
    EXPECT_FALSE(flow.Update(Pad(0), Pad(), kKnown).openView);  // not initialised: nothing
    flow.Initialised();
    // Without the rating the dialog asks for it and takes no confirm.
    OnlineConfirmFlow::Step step = flow.Update(Pad(0), Pad(), {});
    EXPECT_TRUE(step.querySkill);
    EXPECT_EQ(step.openView, nullptr);
    // The rating is known, but the activation has not ended: no labels, a confirm is ignored.
    step = flow.Update(Pad(0), Pad(), kKnown);
    EXPECT_FALSE(step.writeSkill);
    EXPECT_EQ(step.openView, nullptr);
    flow.ActivationEnded();
    flow.AnimationEnded();
    step = flow.Update(Pad(), Pad(), kKnown);
    EXPECT_TRUE(step.writeSkill);
    EXPECT_EQ(step.skillText, "25.000000");
    EXPECT_EQ(step.confidenceText, "8.333333");
    EXPECT_TRUE(step.playPlaceBegin);
    step = flow.Update(Pad(), Pad(), kKnown);
    EXPECT_FALSE(step.writeSkill);
    EXPECT_FALSE(step.playPlaceBegin);
    EXPECT_EQ(step.openView, nullptr);
    // "PlaceBegin" plays; when it ends a confirm of player 2 opens the ranked search.
    step = flow.Update(Pad(), Pad(4), kKnown);
    EXPECT_STREQ(step.openView, "Online_RankedSearch");
}

TEST(OnlineConfirmFlow, ConfirmAndCancelButtonsOfEitherPlayer) {
    struct Case {
        int pad1;
        int pad2;
        bool opens;
        bool cancels;
    };
    const Case cases[] = {
        {0, -1, true, false},       {-1, 2, true, false},      {4, -1, true, false},
        {5, -1, false, false},      {-1, 12, false, false},    {kSelect, -1, false, true},
        {-1, kSelect, false, true}, {kSelect, 0, false, true},  // Select wins over a confirm
    };
    for (const Case& c : cases) {
        OnlineConfirmFlow flow(OnlineConfirmFlow::CONFIRM_CREATE_UNRANKED);
        flow.Initialised();
        flow.ActivationEnded();
        flow.AnimationEnded();
        const OnlineConfirmFlow::Step step = flow.Update(Pad(c.pad1), Pad(c.pad2), {});
        EXPECT_EQ(step.openView != nullptr, c.opens) << c.pad1 << " " << c.pad2;
        EXPECT_EQ(step.cancel, c.cancels) << c.pad1 << " " << c.pad2;
        if (c.opens) {
            EXPECT_STREQ(step.openView, "Online_CreatingUnrankedRoom");
        }
        if (c.cancels) {
            EXPECT_TRUE(flow.Busy());
            // Removed next frame: a confirm in the meantime opens nothing.
            EXPECT_EQ(flow.Update(Pad(0), Pad(), {}).openView, nullptr);
        }
    }
}

TEST(OnlineConfirmFlow, EachTypeOpensItsScreenAndTheInvitePassesThrough) {
    const struct {
        int32_t type;
        const char* view;
        const char* opens;
    } rows[] = {
        {OnlineConfirmFlow::CONFIRM_RANKED, "Online_RankedConfirm", "Online_RankedSearch"},
        {OnlineConfirmFlow::CONFIRM_CREATE_UNRANKED, "Online_CreateUnrankedConfirm",
         "Online_CreatingUnrankedRoom"},
        {OnlineConfirmFlow::CONFIRM_SEARCH_UNRANKED, "Online_SearchUnrankedConfirm",
         "Online_SearchingUnrankedRoom"},
        {OnlineConfirmFlow::CONFIRM_INVITE, "Online_HandleInvite", "Online_JoiningRoomByInvite"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(OnlineConfirmFlow::ViewName(row.type), row.view);
        EXPECT_STREQ(OnlineConfirmFlow::OpensView(row.type), row.opens);
        EXPECT_EQ(OnlineConfirmFlow(row.type).HidesSkill(),
                  row.type != OnlineConfirmFlow::CONFIRM_RANKED);
    }
    // The invitation opens its screen at its first update, during its activation animation.
    OnlineConfirmFlow invite(OnlineConfirmFlow::CONFIRM_INVITE);
    invite.Initialised();
    EXPECT_STREQ(invite.Update(Pad(), Pad(), {}).openView, "Online_JoiningRoomByInvite");
    // The unranked ones play "PlaceBegin" once, without a rating, and wait for their activation.
    OnlineConfirmFlow search(OnlineConfirmFlow::CONFIRM_SEARCH_UNRANKED);
    search.Initialised();
    OnlineConfirmFlow::Step step = search.Update(Pad(1), Pad(), {});
    EXPECT_TRUE(step.playPlaceBegin);
    EXPECT_FALSE(step.querySkill);
    EXPECT_EQ(step.openView, nullptr);
    EXPECT_FALSE(search.Update(Pad(), Pad(), {}).playPlaceBegin);
    // Deinitialised and initialised again (a second scene load re-binds only): it starts over.
    search.Deinitialised();
    EXPECT_EQ(search.Update(Pad(0), Pad(), {}).openView, nullptr);
    search.Initialised();
    EXPECT_TRUE(search.Update(Pad(), Pad(), {}).playPlaceBegin);
}
