/*
 * Checks how a throw ties two ZSprites together and what the thrower then does to its victim:
 * placement, damage, release and takeover by another sprite. The tie is kept on both sides by
 * index, as mThrower and THROWN on the victim and mHeldVictim and mThrowVictim on the thrower, so
 * the tests look at both ends. Most tests join a pair through Hold, write throw slots on the
 * thrower, make one call and read the result off the victim. Tests that depend on fight type or
 * team slots also install a scene, which has to be in place before the call.
 */
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/CombatFixture.h"
#include "tests/include_Z/Fighter/ModeScene.h"

using namespace FighterSlots;

namespace {

// `t` holds `v` as a throw would leave them.
void Hold(ZSprite* t, ZSprite* v) {
    // This call fills the victim's side, mThrower and THROWN, and also clears mHeldVictim on a
    // previous holder, which SecondThrowerTakesTheVictimOver relies on.
    v->getThrownBy(t);
    // The thrower's side is written by hand. Without it ThrowUpkeep and SetThrowVarsOnVictim would
    // have no victim index to work from.
    t->mHeldVictim = t->mThrowVictim = v->mIndex;
}

}  // namespace

TEST(ZSprite, ThrownVictimIsPlacedAtTheThrowPoint) {
    struct Case {
        // THROWX is measured along the thrower's facing: from x 100 an offset of 20 gives 120
        // facing right and 80 facing left. THROWY is added as it is.
        bool throwerFacesLeft;
        float throwX, throwY;
        int x, y;
    } cases[] = {
        {false, 0.0f, 0.0f, 100, 0},
        {false, 20.0f, 5.0f, 120, 5},
        {true, 0.0f, 0.0f, 100, 0},
        {true, 20.0f, 0.0f, 80, 0},
    };
    for (const Case& c : cases) {
        FightFixture fight(kBoxerSource);
        ZSprite* t = fight.Spawn(c.throwerFacesLeft, {100, 0});
        // The victim starts at x 160, which no case expects, so a call that leaves it in place
        // fails.
        ZSprite* v = fight.Spawn(!c.throwerFacesLeft, {160, 0});
        FightFixture::Frame(t, FightFixture::Input(8));
        Hold(t, v);
        t->SetSlot(THROW, 1.0f);
        t->SetSlot(CombatSlots::THROWX, c.throwX);
        t->SetSlot(CombatSlots::THROWY, c.throwY);
        t->SetThrowVarsOnVictim(true);
        EXPECT_EQ(v->mPos.x, c.x) << c.throwerFacesLeft << " " << c.throwX;
        EXPECT_EQ(v->mPos.y, c.y) << c.throwerFacesLeft << " " << c.throwX;
    }
}

// Throw damage of 80 against 50 life stops at 1 and sets THROWFATAL. The death is carried out by a
// later call with THROWFINALIZE set, unless practice forbids knock-outs, where life stays at 1.
TEST(ZSprite, ThrowDamageCannotKillUntilTheFinish) {
    struct Case {
        const char* name;
        bool practice, deathAllowed;
        float lifeAfterFinish;
    } cases[] = {
        {"versus", false, true, 0.0f},
        {"practice, death allowed", true, true, 0.0f},
        {"practice", true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeScene scene;
        scene.values.fightType = c.practice ? 8 : 0;
        scene.values.trainingOptionsActive = c.practice;
        scene.values.trainingKOsAllowed = c.deathAllowed;
        FightFixture fight(kBoxerSource);
        // The installation needs a name to last until the end of the iteration; an unnamed
        // temporary would be gone after this statement. The scene is declared earlier, so it
        // outlives the installation that points to it.
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* t = fight.Spawn(false, {100, 0});
        ZSprite* v = fight.Spawn(true, {160, 0});
        v->SetSlot(ISPOINT, 1.0f);
        v->SetSlot(TOTALSTUN, 0.0f);
        v->SetSlot(LIFEBAR, 50.0f);
        Hold(t, v);
        t->SetSlot(THROWADDDMG, 80.0f);
        t->SetSlot(THROWADDHITS, 2.0f);
        t->SetThrowVarsOnVictim(false);
        EXPECT_EQ(v->Slot(LIFEBAR), 1.0f);
        EXPECT_EQ(v->Slot(CombatSlots::THROWFATAL), 1.0f);
        EXPECT_EQ(v->mComboHits, 2);
        // Damage and hits go back to zero so that the second call brings none of its own, and the
        // fall from 1 to 0 can come from the finish alone.
        t->SetSlot(THROWADDDMG, 0.0f);
        t->SetSlot(THROWADDHITS, 0.0f);
        t->SetSlot(THROWFINALIZE, 1.0f);
        t->SetThrowVarsOnVictim(false);
        EXPECT_EQ(v->Slot(LIFEBAR), c.lifeAfterFinish);
    }
}

// A positive THROW keeps the hold, while zero and a negative value both end it. The release must
// undo the victim's mThrower and THROWN as well as the thrower's mHeldVictim, or one side would
// keep pointing at the other.
TEST(ZSprite, ThrowUpkeepLetsGoAsThrowSays) {
    struct Case {
        float throwValue;
        bool held;
    } cases[] = {{1.0f, true}, {0.0f, false}, {-4.0f, false}};
    for (const Case& c : cases) {
        FightFixture fight(kBoxerSource);
        ZSprite* t = fight.Spawn(false, {100, 0});
        ZSprite* v = fight.Spawn(true, {160, 0});
        Hold(t, v);
        t->SetSlot(THROW, c.throwValue);
        t->ThrowUpkeep();
        EXPECT_EQ(v->mThrower == t->mIndex, c.held) << c.throwValue;
        EXPECT_EQ(v->Slot(THROWN), c.held ? 1.0f : 0.0f) << c.throwValue;
        EXPECT_EQ(t->mHeldVictim == v->mIndex, c.held) << c.throwValue;
    }
}

TEST(ZSprite, SecondThrowerTakesTheVictimOver) {
    FightFixture fight(kBoxerSource);
    ZSprite* first = fight.Spawn(false, {100, 0});
    ZSprite* second = fight.Spawn(false, {50, 0});
    ZSprite* v = fight.Spawn(true, {160, 0});
    Hold(first, v);
    Hold(second, v);
    // The first thrower is never told directly: its link is dropped while the victim is handed to
    // the second. THROWN stays 1 because the victim goes from one hold straight into the next.
    EXPECT_EQ(first->mHeldVictim, ZSprite::kNone);
    EXPECT_EQ(v->mThrower, second->mIndex);
    EXPECT_EQ(v->Slot(THROWN), 1.0f);
}

// Team slots 0 to 2 belong to side 0 and slots 3 to 5 to side 1, so a victim in slot 2 reports
// side 0 and one in slot 3 reports side 1. Negative damage reports nothing even for a victim that
// has a team slot.
TEST(ZSprite, ThrowDamageTakesTheVictimsSideOffAPerfectRound) {
    struct Case {
        const char* name;
        int victimSlot;  // team slot of the victim, -1 for none
        float damage;
        // Compared as a whole list, so a side reported twice by one call would fail too.
        std::vector<int> cleared;
    } cases[] = {
        {"first side's point", 0, 80, {0}},
        {"first side's third", 2, 80, {0}},
        {"second side's point", 3, 80, {1}},
        {"no team slot", -1, 80, {}},
        {"healing", 3, -80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeScene scene;
        FightFixture fight(kBoxerSource);
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* t = fight.Spawn(false, {100, 0});
        ZSprite* v = fight.Spawn(true, {160, 0});
        v->SetSlot(ISPOINT, 1.0f);
        v->SetSlot(TOTALSTUN, 0.0f);
        // With -1 the victim stays out of the scene's players; the test also keeps a negative
        // number from being turned into a huge index.
        if (c.victimSlot >= 0) {
            scene.players[static_cast<size_t>(c.victimSlot)] = v;
        }
        Hold(t, v);
        t->SetSlot(THROWADDDMG, c.damage);
        t->SetThrowVarsOnVictim(false);
        EXPECT_EQ(scene.perfectRoundsCleared, c.cleared);
    }
}

TEST(ZSprite, ATransitionOutOfTheThrownStateReleasesTheVictim) {
    FightFixture fight(kBoxerSource);
    ZSprite* t = fight.Spawn(false, {100, 0});
    ZSprite* v = fight.Spawn(true, {160, 0});
    Hold(t, v);
    // Set by hand so that the check below can tell that the release clears it along with the
    // links.
    v->SetSlot(CombatSlots::THROWFATAL, 1.0f);
    v->SetSlot(GOTHIT, 1.0f);
    v->mTransitionEntered.set(0);
    // The pending move is still applied in the advance that releases the victim: 160 + 7 = 167.
    v->mPendingMove = {7.0f, 0.0f};
    v->InternalAdvance();
    EXPECT_EQ(v->mThrower, ZSprite::kNone);
    EXPECT_EQ(v->Slot(THROWN), 0.0f);
    EXPECT_EQ(v->Slot(CombatSlots::THROWFATAL), 0.0f);
    EXPECT_EQ(t->mHeldVictim, ZSprite::kNone);
    EXPECT_EQ(t->mThrowVictim, ZSprite::kNone);
    EXPECT_EQ(v->mPos.x, 167);
}

namespace {

// A thrower whose grab puts a colour effect on the held victim, and a family member that takes the
// leader's victim over.
const char* kGrabberSource = R"(NAME Grabber
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 159 1
SLOT 160 1
FRAME stand
  ORIGIN 0 0
END
STATE Stand
  NEXT Stand
  RECORD stand 1
END
STATE Grab
  NEXT Grab
  RECORD stand 1
  OPS T.PALFXHITTIME = 5
END
START Stand
)";

}  // namespace

// The three parts run on the same sprites and build on one another: the last takes over the hold
// that the first one set up, so their order matters.
TEST(ZSprite, FrameApplicationOnAHeldVictim) {
    FightFixture fight(kBoxerSource);
    std::unique_ptr<SpriteData> grabber = fight.Load(kGrabberSource, "Grabber");
    // Spawn takes no character data, so sprites of the grabber are requested, initialised and
    // restarted by hand.
    ZSprite* t = fight.list.requestZSprite(grabber.get());
    ASSERT_NE(t, nullptr);
    t->initZMotionList();
    t->restart(false, {100, 0});
    ZSprite* v = fight.Spawn(true, {160, 0});
    ZSprite* family = fight.list.requestZSprite(grabber.get());
    family->initZMotionList();
    family->restart(false, {100, 0});

    // The grab's colour effect on the victim comes from the thrower's side.
    Hold(t, v);
    // States are numbered from 0 in source order, so 1 is Grab, whose OPS line writes 5 to the
    // victim's PALFXHITTIME.
    t->mState = grabber->GetStateByNumber(1);
    t->SetSlot(THROW, 1.0f);
    t->MoveForCurrentFrame();
    EXPECT_EQ(v->Slot(PALFXHITTIME), 5.0f);
    EXPECT_EQ(v->mPalFXSource, grabber.get());
    EXPECT_EQ(v->mLastAttackerData, grabber.get());

    // A swallowed victim's combo ends with its frame (whose record then counts one hit anew).
    const uint32_t swallow = DJB2Hash("VavoruziGrubblerSwallow");
    // Two hits are added before the frame and the frame adds one: 2 + 1 = 3 normally, 0 + 1 = 1
    // when the swallow first ends the combo. The combo is restarted after each pass so that the
    // next begins at zero.
    for (bool swallowed : {false, true}) {
        v->addToCombo(2);
        v->mSlots.SetAsHashCurrentValueOf(CombatSlots::AIRHINT, swallowed ? swallow : 7u);
        v->MoveForCurrentFrame();
        EXPECT_EQ(v->mComboHits, swallowed ? 1 : 3) << swallowed;
        v->restartCombo();
    }

    // A family member with STEALLEADERTHROWVICTIM takes the leader's victim over.
    family->mLeader = t->mIndex;
    family->SyncHolderLinks();
    // The 0x200 bit requests the takeover and is used up by the frame, while the 4 beside it must
    // survive.
    family->SetSlot(INTERACT, static_cast<float>(0x200 | 4));
    family->SetSlot(THROW, 1.0f);
    // Zeroed beforehand to show that the takeover does not switch it on.
    v->SetSlot(CANCELOK, 0.0f);
    family->MoveForCurrentFrame();
    EXPECT_EQ(family->SlotInt(INTERACT), 4);
    EXPECT_EQ(v->mThrower, family->mIndex);
    EXPECT_EQ(t->mHeldVictim, ZSprite::kNone);
    EXPECT_EQ(family->mHeldVictim, v->mIndex);
    EXPECT_EQ(family->mThrowVictim, v->mIndex);
    EXPECT_EQ(family->mAttacker, v->mIndex);
    EXPECT_EQ(v->mAttacker, family->mIndex);
    EXPECT_EQ(v->Slot(CANCELOK), 0.0f);
    EXPECT_EQ(v->Slot(THROWN), 1.0f);
    // Each side records the other's data: the family member gets the boxer's, the victim keeps the
    // grabber's.
    EXPECT_EQ(family->mLastAttackerData, fight.data.get());
    EXPECT_EQ(v->mLastAttackerData, grabber.get());
}
