// Calling a partner in for an assist in a fight of the sample content: the first assist button
// (light kick with medium punch) brings the waiting partner on screen to strike, and nothing
// happens while the point may not call it.
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

using namespace FighterSlots;

namespace {

constexpr int kAssistOk = 28;
constexpr int kPointAssistLock = 34;

const uint32_t kAssistCalled = DJB2Hash("AssistCalled", 5381);
const uint32_t kOffscreenIdle = DJB2Hash("OffscreenIdle", 5381);

ZInput Blank() {
    return ZInput(ZInput::kDirNeutral, false);
}

// The side's assist buttons as a pad gives them: pressed on the first frame, held after.
ZInput AssistButtons(int buttonA, int buttonB, bool first) {
    ZInput input(ZInput::kDirNeutral, false);
    input.SetButton(buttonA, first ? ZInput::kPressed : ZInput::kHeld);
    input.SetButton(buttonB, first ? ZInput::kPressed : ZInput::kHeld);
    input.FillInPK();
    return input;
}

// Brasca and Lioth against Lioth and Brasca, run into the round and a few frames of it.
struct TeamFight {
    TeamFight() {
        fight.AddPartners(999, 9);
        while (fight.frame < 3000 && fight.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT) {
            fight.StepWith(Blank(), Blank());
        }
    }
    ZSprite* Partner() { return fight.scene.GetPlayerByNum(1); }
    ZSprite* Point() { return fight.scene.GetPlayerByNum(0); }

    HeadlessFight fight{999, 9};
};

}  // namespace

TEST(SceneAssistCall, EitherAssistButtonBringsTheLonePartnerInToStrike) {
    struct Case {
        const char* name;
        int buttonA;
        int buttonB;
    };
    for (const Case c : {Case{"light kick and medium punch", ZInput::kShort, ZInput::kStrong},
                         Case{"medium kick and hard punch", ZInput::kFwd, ZInput::kFierce}}) {
        SCOPED_TRACE(c.name);
        TeamFight t;
        ASSERT_TRUE(t.fight.files.Found()) << "the build's sample content is missing";
        ASSERT_EQ(t.fight.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
        for (int i = 0; i < 30; ++i) {
            t.fight.StepWith(Blank(), Blank());
        }
        ZSprite* partner = t.Partner();
        ASSERT_NE(partner, nullptr);
        ASSERT_TRUE(partner->CurrentStateHasTag(kOffscreenIdle));
        EXPECT_GT(t.Point()->Slot(kPointAssistLock), 0.0f);
        EXPECT_GT(t.Point()->Slot(kAssistOk), 0.0f);
        const float waitingX = partner->Slot(XPOS);

        bool called = false;
        for (int i = 0; i < 6 && !called; ++i) {
            t.fight.StepWith(AssistButtons(c.buttonA, c.buttonB, i == 0), Blank());
            called = partner->CurrentStateHasTag(kAssistCalled);
        }
        ASSERT_TRUE(called);
        // The point stays the point; the partner is out while it strikes and is not ready again.
        EXPECT_EQ(t.Point()->Slot(ISPOINT), 1.0f);
        EXPECT_EQ(t.fight.scene.GetPlayerByNum(1), partner);
        bool onScreen = false;
        for (int i = 0; i < 40 && partner->CurrentStateHasTag(kAssistCalled); ++i) {
            t.fight.StepWith(Blank(), Blank());
            const Rect<float>& view = t.fight.scene.mFightCamera.mMainRect;
            const float x = partner->Slot(XPOS);
            onScreen = onScreen || (x > view.x0 && x < view.x1 && partner->mStateVisible);
            if (partner->CurrentStateHasTag(kAssistCalled)) {
                EXPECT_LE(t.Point()->Slot(kAssistOk), 0.0f) << "frame " << i;
            }
        }
        EXPECT_TRUE(onScreen) << "waited at x " << waitingX;
        // Its strike over, it goes back to wait, ready for the next call.
        for (int i = 0; i < 40 && !partner->CurrentStateHasTag(kOffscreenIdle); ++i) {
            t.fight.StepWith(Blank(), Blank());
        }
        EXPECT_TRUE(partner->CurrentStateHasTag(kOffscreenIdle));
    }
}

TEST(SceneAssistCall, NoAssistComesWhileThePointMayNotCallIt) {
    struct Case {
        const char* name;
        bool inRound;
        bool usedInCombo;
    };
    for (const Case c : {Case{"before the round starts", false, false},
                         Case{"once used in the combo", true, true}}) {
        SCOPED_TRACE(c.name);
        HeadlessFight fight(999, 9);
        ASSERT_TRUE(fight.files.Found()) << "the build's sample content is missing";
        fight.AddPartners(999, 9);
        // Before the round: as soon as both teams are loaded, well before the round's call.
        while (fight.frame < 3000 &&
               (c.inRound ? fight.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT
                          : fight.scene.GetPlayerByNum(1) == nullptr)) {
            fight.StepWith(Blank(), Blank());
        }
        for (int i = 0; i < 3; ++i) {
            fight.StepWith(Blank(), Blank());
        }
        ZSprite* partner = fight.scene.GetPlayerByNum(1);
        ASSERT_NE(partner, nullptr);
        if (!c.inRound) {
            ASSERT_LT(fight.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
        }
        for (int i = 0; i < 20; ++i) {
            if (c.usedInCombo) {
                fight.scene.mFight.mAssistUsedInCombo[0] = true;
            }
            fight.StepWith(AssistButtons(ZInput::kShort, ZInput::kStrong, i == 0), Blank());
            EXPECT_FALSE(partner->CurrentStateHasTag(kAssistCalled)) << "frame " << i;
            EXPECT_LE(fight.scene.GetPlayerByNum(0)->Slot(kPointAssistLock), 0.0f) << "frame " << i;
        }
    }
}
