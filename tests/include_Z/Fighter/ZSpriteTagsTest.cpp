// Tags, forbidden tags, assist permissions and the per-frame slot upkeep of the fight object.
#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/FightFixture.h"

using namespace FighterSlots;

namespace {

constexpr int F = 0, B = 4, N = 8;

// Idle (state 0) goes to Super on F and to Assist on B; Super (tagged "Super") re-enters itself
// on F. Idle's record counts a combo hit, sets INVINCIBLE 17 and CAMSHAKE from S2.
const char* kTaggerSource = R"(NAME Tagger
MOTIONLENGTH 4
SLOT 56 1
SLOT 83 1
STATE Idle
  ASSIST 3
  NEXT Idle
  TRANSITION Super F
  TRANSITION Assist B
  RECORD - 1
  FLAG COUNTSASCOMBOHIT
  OPS INVINCIBLE = 17
  OPS CAMSHAKE = S2
END
STATE Super
  TAG Super Lv3
  NEXT Super
  TRANSITION Super F
  RECORD - 1
END
STATE Assist
  TAG AssistCalled
  NEXT Idle
  RECORD - 1
END
START Idle
)";

struct Tagger {
    Tagger() : fight(kTaggerSource) {}
    ZSprite* Spawn(float isPoint) {
        ZSprite* s = fight.Spawn();
        s->SetSlot(ISPOINT, isPoint);
        return s;
    }
    FightFixture fight;
};

bool Enters(ZSprite* s, int dir) {
    const ZInput in = FightFixture::Input(dir);
    s->checkZMotions(&in);
    return s->mTransitionEntered.any();
}

}  // namespace

TEST(ZSprite, ForbiddenTagsRefuseTransitions) {
    const uint32_t super = DJB2Hash("Super");
    const uint32_t assistCalled = DJB2Hash("AssistCalled");
    struct Case {
        const char* what;
        float isPoint;
        uint32_t forbidden;  // 0: none
        bool startInSuper;
        int dir;
        bool enters;
    };
    const Case cases[] = {
        {"empty set", 1, 0, false, F, true},
        {"point, ordinary state", 1, super, false, F, false},
        {"point, from a forbidden state", 1, super, true, F, true},
        {"waiting assist, AssistCalled", 0, assistCalled, false, B, false},
        {"waiting assist, other tag", 0, super, false, F, true},
        {"point, AssistCalled", 1, assistCalled, false, B, false},
    };
    for (const Case& c : cases) {
        Tagger t;
        ZSprite* s = t.Spawn(c.isPoint);
        if (c.forbidden != 0) {
            s->AddForbiddenTag(c.forbidden);
        }
        if (c.startInSuper) {
            s->mState = t.fight.data->GetStateByNumber(1);
        }
        EXPECT_EQ(Enters(s, c.dir), c.enters) << c.what;
    }
}

TEST(ZSprite, ForbiddenSetOperations) {
    Tagger t;
    ZSprite* s = t.Spawn(1);
    s->AddForbiddenTag(7);
    s->AddForbiddenTag(7);
    s->AddForbiddenTag(3);
    s->RemoveForbiddenTag(7);
    EXPECT_FALSE(s->HasForbiddenTag(7));
    EXPECT_TRUE(s->HasForbiddenTag(3));
    s->RemoveForbiddenTag(99);
    EXPECT_TRUE(s->HasForbiddenTag(3));
    // A full set says so instead of dropping the tag quietly; a tag already there still counts.
    for (uint32_t tag = 100; s->AddForbiddenTag(tag); ++tag) {
        ASSERT_LT(tag, 100u + ZSprite::kMaxForbiddenTags);
    }
    EXPECT_TRUE(s->AddForbiddenTag(3));
    EXPECT_FALSE(s->AddForbiddenTag(5000));
    EXPECT_FALSE(s->HasForbiddenTag(5000));
    s->ClearForbiddenTags();
    EXPECT_FALSE(s->HasForbiddenTag(3));
}

TEST(ZSprite, AssistPermissionsFollowTheStateAndTheLock) {
    struct Case {
        float normalJump;
        int interact;
        int expected;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, kExternalAssistLock, -1}};
    for (const Case& c : cases) {
        Tagger t;
        ZSprite* s = t.Spawn(1);
        s->SetSlot(NORMALJUMP, c.normalJump);
        s->SetSlot(INTERACT, static_cast<float>(c.interact));
        EXPECT_EQ(s->GetAssistPermissions(), c.expected) << c.normalJump << " " << c.interact;
        s->ClearExternalAssistLock();
        EXPECT_EQ(s->SlotInt(INTERACT) & kExternalAssistLock, 0);
    }
    Tagger t;
    ZSprite* s = t.Spawn(1);
    s->mState = nullptr;
    EXPECT_EQ(s->GetAssistPermissions(), 1);
    EXPECT_EQ(s->GetAssistState(), nullptr);
}

TEST(ZSprite, FrameUpkeepScalesDamageAndClearsOneFrameBits) {
    Tagger t;
    ZSprite* s = t.Spawn(1);
    ZSprite::_maxCameraShakeWanted = 0;
    s->SetSlot(165, 3.0f);  // S2: the camera shake the record asks for
    const float expected[] = {1, 1, 0.875f, 0.765625f};
    for (float scale : expected) {
        FightFixture::Frame(s, FightFixture::Input(N));
        EXPECT_FLOAT_EQ(s->Slot(DAMAGESCALE), scale) << s->mComboHits;
        EXPECT_EQ(s->Slot(INVINCIBLE), 1.0f);
    }
    EXPECT_EQ(ZSprite::_maxCameraShakeWanted, 3);
    for (int i = 0; i < 30; ++i) {
        FightFixture::Frame(s, FightFixture::Input(N));
    }
    EXPECT_FLOAT_EQ(s->Slot(DAMAGESCALE), 0.2f);
    // A shake of 10 goes to the scene at once.
    TestScene scene;
    const FighterSceneQueries::Installation installed(&scene);
    s->SetSlot(165, 10.0f);
    FightFixture::Frame(s, FightFixture::Input(N));
    EXPECT_EQ(scene.lastShake, 10);
    ZSprite::_maxCameraShakeWanted = 0;
}

TEST(ZSprite, CopiesCarryEveryMember) {
    Tagger t;
    ZSprite* a = t.Spawn(1);
    ZSprite* b = t.Spawn(1);
    a->AddForbiddenTag(DJB2Hash("Super"));
    a->SetBlockingAllowed(false);
    a->mEnemy = b->mIndex;
    const ZSprite copy(*a);
    EXPECT_TRUE(copy.HasForbiddenTag(DJB2Hash("Super")));
    EXPECT_FALSE(copy.GetBlockingAllowed());
    EXPECT_EQ(copy.GetEnemy(), b);
    // The copy's variable set answers for the copy and reaches the enemy's.
    EXPECT_EQ(copy.mSlots.GetOwner(), &copy);
    EXPECT_EQ(copy.mSlots.GetEnemy(), &b->mSlots);
    *b = *a;
    EXPECT_TRUE(b->HasForbiddenTag(DJB2Hash("Super")));
    EXPECT_EQ(b->mIndex, 1);
    EXPECT_EQ(b->mSlots.GetOwner(), b);
}

TEST(ZSprite, ComboStageFollowsIPSStageWhileTheComboContinues) {
    struct Case {
        float ipsStage;
        bool continues;
        int stage;
        bool forceAdvance;
    };
    const Case cases[] = {
        {3, true, 3, false},  {7, true, 2, false},  {100, true, 3, true},
        {-1, true, 2, false}, {0, false, 0, false},
    };
    for (const Case& c : cases) {
        FightFixture fight;
        ZSprite* s = fight.Spawn();
        ZSprite* enemy = fight.Spawn(true, {300, 0});
        s->mEnemy = enemy->mIndex;
        if (c.continues) {
            enemy->mComboHitsWereNonzero = true;
            s->mComboEnemy = enemy->mIndex;
            s->mComboEnemyId = enemy->mComboId;
            s->mContinuingCombo = true;
        }
        s->mComboStage = 2;
        s->mSlots.SetCurrentValueOfFlag(70, true);  // a once-per-combo flag
        s->SetSlot(SPRITESTATE, 2);                 // on the ground
        s->SetSlot(IPSSTAGE, c.ipsStage);
        s->InternalAdvance();
        EXPECT_EQ(s->mComboStage, c.stage) << c.ipsStage;
        EXPECT_EQ(s->mIPSForceAdvance, c.forceAdvance) << c.ipsStage;
        // A reset or an ended combo clears the once-per-combo flags.
        const bool cleared = c.ipsStage < 0 || !c.continues;
        EXPECT_EQ(s->mSlots.GetCurrentValueOfFlag(70), !cleared) << c.ipsStage;
    }
}

TEST(ZSprite, PracticeLifeRefills) {
    struct Case {
        int mode;
        bool kosAllowed;
        float refill;
        int comboHits;
        float life;
        float expectedLife;
        float expectedRed;
    };
    // Maximum life 1000 (the definition's default).
    const Case cases[] = {
        {1, true, 1.0f, 3, 500, 1000, 1000},  // mode 1 refills at once
        {1, true, 0.0f, 0, 500, 1, 1},        // no fraction: refills to 1
        {0, true, 0.5f, 2, 300, 300, 1000},   // mid-combo: red life keeps the old value
        {0, true, 0.5f, 0, 300, 500, 500},    // combo over: refilled
        {0, false, 0.5f, 2, -40, 1, 1000},    // no KO: never below 1
    };
    for (const Case& c : cases) {
        FightFixture fight;
        TestScene scene;
        scene.values.trainingOptionsActive = true;
        scene.values.trainingRefillMode = c.mode;
        scene.values.trainingKOsAllowed = c.kosAllowed;
        scene.values.trainingRefill = c.refill;
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* s = fight.Spawn();
        s->SetSlot(REDLIFE, 1000);
        s->SetSlot(LIFEBAR, c.life);
        s->mComboHits = c.comboHits;
        s->MoveForCurrentFrame();
        EXPECT_EQ(s->Slot(LIFEBAR), c.expectedLife) << c.mode << " " << c.life;
        EXPECT_EQ(s->Slot(REDLIFE), c.expectedRed) << c.mode << " " << c.life;
    }
}

namespace {

// Gives Walker's standing record a modifier entered with F whose record sets BLOCKTYPE 2 and
// XVEL 5 (the assembler writes no modifiers, so it is added to the loaded definition).
void AddStandModifier(SpriteData* data) {
    FrameHolder* stand = data->GetStartState()->mAnimation->mFrameHolders[0].get();
    auto modifier = std::make_unique<FrameHolder::ModifierData>();
    modifier->mMotion = std::make_unique<ZMotion>("F");
    modifier->mHolder = FrameHolder::NewFrameHolder();
    modifier->mHolder->mFlags |= FrameHolder::kCollides;
    std::unique_ptr<SlotOpChain> ops;
    for (const char* text : {"BLOCKTYPE = 2", "XVEL = 5"}) {
        auto op = std::make_unique<SlotOpChain>();
        SlotOpCompiler::CompileAssignment(text, op.get());
        SlotOpChain::AppendTo(&ops, std::move(op));
    }
    modifier->mHolder->mSlotOps = std::move(ops);
    stand->mModifier = std::move(modifier);
}

}  // namespace

TEST(ZSprite, ModifiersActOnTheFrameAndOnlyOnBlockTypeInHitpause) {
    struct Case {
        float hitpause;
        float blockType;
        float xvel;
        int x;
    };
    // Without hitpause the modifier's record applies after the base record (XVEL 5 moves the
    // object); in hitpause only the block type it sets survives and nothing moves.
    const Case cases[] = {{0, 2, 5, 105}, {3, 2, 0, 100}};
    for (const Case& c : cases) {
        FightFixture fight;
        AddStandModifier(fight.data.get());
        ZSprite* s = fight.Spawn(false, {100, 0});
        s->SetSlot(ISPOINT, 1);
        s->SetSlot(HITPAUSE, c.hitpause);
        s->mInAttackHitpause = c.hitpause > 0;  // lets modifiers act in hitpause
        // Walker's stand state would walk on F: keep it standing by locking its transitions.
        s->SetSlot(BLOCKTYPE, 0);
        const ZInput in = FightFixture::Input(F);
        s->checkZMotions(&in);
        s->mTransitionEntered.reset();
        s->Update(true, true);
        s->ApplyPositionChanges();
        EXPECT_EQ(s->Slot(BLOCKTYPE), c.blockType) << c.hitpause;
        EXPECT_EQ(s->Slot(XVEL), c.xvel) << c.hitpause;
        EXPECT_EQ(s->mPos.x, c.x) << c.hitpause;
        EXPECT_EQ(s->Slot(HITPAUSE), c.hitpause > 0 ? c.hitpause - 1 : 0) << c.hitpause;
    }
}

TEST(ZSprite, PaletteEffectTimersAndOutlineBands) {
    struct Case {
        const char* effect;
        float hitpause;
        float timeAfter;
    };
    // Own effects wait out hitpause, except the recovery flash.
    const Case cases[] = {{"RecoveryFlash", 3, 9}, {"Glow", 3, 10}, {"Glow", 0, 9}};
    for (const Case& c : cases) {
        FightFixture fight;
        ZSprite* s = fight.Spawn();
        s->mSlots.SetAsHashCurrentValueOf(PALFXSELF, DJB2Hash(c.effect));
        s->SetSlot(PALFXSELFTIME, 10);
        s->SetSlot(HITPAUSE, c.hitpause);
        s->Update(true, true);
        EXPECT_EQ(s->Slot(PALFXSELFTIME), c.timeAfter) << c.effect << " " << c.hitpause;
        EXPECT_EQ(s->mPalFXFrames, 1) << c.effect;
    }
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    s->mSlots.SetAsHashCurrentValueOf(MYNAME, DJB2Hash("Rirur"));
    ASSERT_NE(ZSprite::SuperOutlineBands(DJB2Hash("Rirur")), nullptr);
    for (int frame = 1; frame <= 140; ++frame) {
        s->Update(true, true);
        EXPECT_EQ(s->mOutlineBandIndex, (frame / 20) % 7) << frame;
    }
    EXPECT_EQ(ZSprite::SuperOutlineSlotCondition(DJB2Hash("Rirur")), 99);
}

TEST(ZSprite, GoesFirstFollowsTheStatesTagAndIsCopied) {
    // Idle goes to TagIn (tagged "GoesFirst", two frames) on F, then back to Idle.
    const char* source = R"(NAME Leader
MOTIONLENGTH 4
SLOT 56 1
STATE Idle
  NEXT Idle
  TRANSITION TagIn F
  RECORD - 1
END
STATE TagIn
  TAG GoesFirst
  NEXT Idle
  RECORD - 2
END
START Idle
)";
    FightFixture fight(source);
    ZSprite* s = fight.Spawn();
    EXPECT_FALSE(s->mGoesFirst);
    FightFixture::Frame(s, ZInput(F, false));
    ASSERT_EQ(s->SlotInt(STATENUM), 1);
    EXPECT_TRUE(s->mGoesFirst);
    // A copy (as a savestate keeps it) carries the flag.
    ZSprite copy(*s);
    EXPECT_TRUE(copy.mGoesFirst);
    for (int frame = 0; frame < 3 && s->SlotInt(STATENUM) == 1; ++frame) {
        FightFixture::Frame(s, ZInput(N, false));
    }
    ASSERT_EQ(s->SlotInt(STATENUM), 0);
    EXPECT_FALSE(s->mGoesFirst);
}
