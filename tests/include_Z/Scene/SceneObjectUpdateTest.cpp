#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

using namespace FighterSlots;

namespace {

constexpr int SUPERBAR = 66;
constexpr int kBoxerJab = 1;

// Both sides' inputs: side 1 and side 2 jab forward (side 2 faces left) when asked.
struct Inputs {
    Inputs(bool side1Jabs, bool side2Jabs)
        : both{SceneFight::Input(side1Jabs ? ZInput::kDirForward : ZInput::kDirNeutral, side1Jabs),
               SceneFight::Input(side2Jabs ? ZInput::kDirBack : ZInput::kDirNeutral, side2Jabs)} {}
    ZInput both[2];
};

void Step(Scene* scene, ZSprite* s, Inputs* in, bool freeze = false) {
    unsigned char ended = 0;
    unsigned char started = 0;
    scene->UpdateZSprite(s, ended, started, in->both, freeze);
}

}  // namespace

TEST(Scene, ObjectsReadTheirSidesInputOnlyWhenTheyMayAct) {
    struct Case {
        const char* name;
        int slot;
        float playerNum, life, assistReady;
        bool side1Jabs, side2Jabs;
        bool jabs;
    } cases[] = {
        {"point", 0, 1, 1000, 0, true, false, true},
        {"point reads its own side", 0, 1, 1000, 0, false, true, false},
        {"side 2 point", 3, 2, 1000, 0, false, true, true},
        {"dead point", 0, 1, 0, 0, true, false, false},
        {"assist not ready", 1, 1, 1000, 0, true, false, false},
        {"assist ready", 1, 1, 1000, 1, true, false, true},
        {"no side", 0, 0, 1000, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* s = f.Spawn(c.slot, 500);
        s->SetSlot(PLAYERNUM, c.playerNum);
        s->SetSlot(LIFEBAR, c.life);
        s->SetSlot(ASSISTREADY, c.assistReady);
        Inputs in(c.side1Jabs, c.side2Jabs);
        Step(f.scene.get(), s, &in);
        EXPECT_EQ(s->mState == f.boxer->GetStateByNumber(kBoxerJab), c.jabs);
    }
}

TEST(Scene, FrozenObjectsOnlyBufferTheirInput) {
    struct Case {
        const char* name;
        bool freeze;
        float meterBefore, meterAfter;
    } cases[] = {
        {"runs: meter cut to 500", false, 600.0f, 500.0f},
        {"runs: meter not below 0", false, -5.0f, 0.0f},
        {"frozen: nothing changes", true, 600.0f, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* s = f.Spawn(0, 500);
        s->SetSlot(SUPERBAR, c.meterBefore);
        Inputs in(true, false);
        Step(f.scene.get(), s, &in, c.freeze);
        EXPECT_EQ(s->Slot(SUPERBAR), c.meterAfter);
        EXPECT_EQ(s->mState == f.boxer->GetStateByNumber(kBoxerJab), !c.freeze);
        // The frozen boxer took the jab into its input history all the same.
        EXPECT_EQ(s->GetNthPreviousInput(0) != nullptr, true);
    }
}

TEST(Scene, LostLifeEndsTheSidesPerfect) {
    SceneFight f;
    f.scene->mPerfect = {{true, true}};
    ZSprite* p1 = f.Spawn(0, 100);
    ZSprite* p2 = f.Spawn(3, 140);
    p1->mEnemy = p2->mIndex;
    p2->mEnemy = p1->mIndex;
    Inputs jab(true, false);
    Inputs idle(false, false);
    for (int frame = 0; frame < 3; ++frame) {
        Step(f.scene.get(), p1, frame == 0 ? &jab : &idle);
        Step(f.scene.get(), p2, &idle);
    }
    f.scene->ProcessHits();
    // The victim takes the damage in its own next frame.
    Step(f.scene.get(), p1, &idle);
    Step(f.scene.get(), p2, &idle);
    EXPECT_LT(p2->Slot(LIFEBAR), 1000.0f);
    EXPECT_TRUE(f.scene->mPerfect[0]);
    EXPECT_FALSE(f.scene->mPerfect[1]);
}

TEST(Scene, SkippedFramesAreSimulatedLikeDrawnOnes) {
    // The same fight twice, once drawing every frame and once with one frame in six skipped:
    // every object ends the same, palette timers included.
    std::vector<std::vector<float>> ends;
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        SceneFight f;
        f.scene->mSceneState = Scene::SCENE_FIGHT;
        f.scene->mStateJustEntered = false;
        if (skipping) {
            f.scene->StartFrameSkipPattern();
        }
        ZSprite* p1 = f.Spawn(0, 100);
        ZSprite* p2 = f.Spawn(3, 140);
        p1->mEnemy = p2->mIndex;
        p2->mEnemy = p1->mIndex;
        p1->SetSlot(PALFXSELFTIME, 30.0f);
        int skipped = 0;
        for (int frame = 0; frame < 24; ++frame) {
            Inputs in(frame % 8 == 0, frame % 8 == 4);
            f.scene->Update(true, in.both);
            skipped += f.scene->IsCurrentFrameSkipped() ? 1 : 0;
            Step(f.scene.get(), p1, &in);
            Step(f.scene.get(), p2, &in);
            f.scene->ProcessHits();
        }
        EXPECT_EQ(skipped, skipping ? 4 : 0);
        // The palette timer ran (it holds during hit pauses).
        EXPECT_LT(p1->Slot(PALFXSELFTIME), 30.0f);
        std::vector<float> end;
        for (const ZSprite* s : {p1, p2}) {
            for (int slot = 0; slot < 172; ++slot) {
                end.push_back(s->Slot(slot));
            }
            end.push_back(static_cast<float>(s->getPosition().x));
        }
        ends.push_back(end);
    }
    EXPECT_EQ(ends[0], ends[1]);
}
