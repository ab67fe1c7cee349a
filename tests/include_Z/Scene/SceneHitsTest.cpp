/*
 * Checks one frame of hit processing: who is struck or thrown, what the contact changes on both
 * sides, and which sparks it leaves. Most tests spawn objects, point their mEnemy indices at each
 * other, bring a jab to its active frame with JabToActiveFrame, adjust slots and then call
 * ProcessHits once. The outcome is read from the list of victims hit this frame, from slots and
 * flags, and from the sparks in list order. Tests of what follows a hit call DoStuffAfterAHit
 * directly and need no jab.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

using namespace FighterSlots;

namespace {

constexpr int kSparkKindSlot = 163;
constexpr int SOUNDSLOT = 152;

// Steps every attacker through its jab up to the active frame while the others stand.
void JabToActiveFrame(const std::vector<ZSprite*>& attackers, const std::vector<ZSprite*>& others) {
    // Forward and the button are pressed on the first frame only and the next two are neutral,
    // which brings the hit out by the third. A left-facing attacker's forward is kDirBack.
    for (int frame = 0; frame < 3; ++frame) {
        for (ZSprite* a : attackers) {
            const int forward = a->FacingRight() ? ZInput::kDirForward : ZInput::kDirBack;
            SceneFight::Frame(
                a, SceneFight::Input(frame == 0 ? forward : ZInput::kDirNeutral, frame == 0));
        }
        for (ZSprite* o : others) {
            SceneFight::Frame(o, SceneFight::Input(ZInput::kDirNeutral));
        }
    }
    // A failed ASSERT here returns from this helper, not from the calling test, which then goes on
    // with an attack that is not active.
    for (const ZSprite* a : attackers) {
        ASSERT_TRUE(a->mHitActive);
    }
}

// Hit sparks in the list, in list order.
std::vector<ZSprite*> Sparks(SceneFight& f) {
    std::vector<ZSprite*> out;
    ZSpriteListManager& list = f.scene->mZSpriteList;
    for (unsigned i = 0; i < list.size(); ++i) {
        // Sparks are told from fighters by their shared sprite data, and released entries still in
        // the list are skipped. The pointers refer to the list's own objects, so they must not
        // outlive the fixture.
        if (!list[i].mReleased && list[i].mData == f.scene->mHitsparkSpriteData.get()) {
            out.push_back(&list[i]);
        }
    }
    return out;
}

// Asks for exactly one entry, so a victim listed twice in a frame does not pass as hit.
bool WasHit(const Scene& scene, const ZSprite* v) {
    const std::vector<ZSprite*>& hit = scene.mHits.HitThisFrame();
    return std::count(hit.begin(), hit.end(), v) == 1;
}

}  // namespace

TEST(Scene, LowerGuidAttackerLandsWhenTwoHitOneVictim) {
    // The point jabs from the left, its partner from the right; the victim stands between them
    // and a second victim stands within the partner's reach only.
    for (const bool pointFirst : {true, false}) {
        SCOPED_TRACE(pointFirst);
        SceneFight f;
        ZSprite* point = nullptr;
        ZSprite* partner = nullptr;
        // Spawn order is the one thing that differs between the runs. Both attackers stand 40 from
        // the victim, at 100 and 180 against 140, so neither distance nor slot decides who lands;
        // the object spawned first does.
        if (pointFirst) {
            point = f.Spawn(0, 100);
            partner = f.Spawn(1, 180, true);
        } else {
            partner = f.Spawn(1, 180, true);
            point = f.Spawn(0, 100);
        }
        ZSprite* victim = f.Spawn(3, 140);
        ZSprite* second = f.Spawn(4, 168);
        for (ZSprite* s : {point, partner}) {
            s->mEnemy = victim->mIndex;
        }
        victim->mEnemy = second->mEnemy = point->mIndex;
        JabToActiveFrame({point, partner}, {victim, second});

        f.scene->mHits.ProcessHits();
        const ZSprite* first = pointFirst ? point : partner;
        EXPECT_EQ(victim->mAttacker, first->mIndex);
        EXPECT_TRUE(WasHit(*f.scene, victim));
        // The partner that lost the tie still hits the victim only it reaches.
        EXPECT_TRUE(WasHit(*f.scene, second));
        EXPECT_EQ(second->mAttacker, partner->mIndex);
        // The partner is an assist of side 1: its landing marks side 1's assist as used.
        EXPECT_TRUE(f.scene->mFight.mAssistUsedInCombo[0]);
        EXPECT_FALSE(f.scene->mFight.mAssistUsedInCombo[1]);
    }
}

TEST(Scene, HitSparksAndReportOnlyContacts) {
    struct Case {
        const char* name;
        int invincible;
        bool hit;
        float sparkKind;
    } cases[] = {
        {"hit", 0, true, 7.0f},
        // Invincible to the jab: a whiff that only shows its spark.
        {"report only", 2, false, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(3, 140);
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        v->setSoundEffectChannel(3);
        JabToActiveFrame({a}, {v});
        // Written after the jab frames, so that stepping them cannot change the values ProcessHits
        // reads. With the stun still at 50 the spark shows 50 / 200 = 0.25.
        v->SetSlot(INVINCIBLE, static_cast<float>(c.invincible));
        v->SetSlot(TOTALSTUN, 50.0f);

        f.scene->mHits.ProcessHits();
        EXPECT_EQ(WasHit(*f.scene, v), c.hit);
        EXPECT_EQ(v->mWasTouched, c.hit);
        const std::vector<ZSprite*> sparks = Sparks(f);
        ASSERT_EQ(sparks.size(), 1u);
        const ZSprite* spark = sparks[0];
        EXPECT_EQ(spark->Slot(kSparkKindSlot), c.sparkKind);
        EXPECT_EQ(spark->mSlots.GetAsHashCurrentValueOf(SOUNDSLOT), DJB2Hash("Smack"));
        EXPECT_EQ(spark->Slot(FACINGDIR), 1.0f);
        // A whiff takes the next local channel, a hit the victim's; either way the spark shows
        // the victim's stun as a share of its default 200.
        EXPECT_EQ(spark->mSoundChannel == 3, c.hit);
        EXPECT_FLOAT_EQ(spark->Slot(TOTALSTUN), v->Slot(TOTALSTUN) / 200.0f);
    }
}

TEST(Scene, FrozenObjectsAndSparkChildrenTakeNoPartInHits) {
    enum Who { kNobody, kAttackerFrozen, kVictimFrozen, kVictimIsSpark };
    struct Case {
        const char* name;
        Who who;
        bool hit;
    } cases[] = {
        {"both take part", kNobody, true},
        {"attacker frozen by a super flash", kAttackerFrozen, false},
        {"victim frozen by a super flash", kVictimFrozen, false},
        {"victim of the spark family", kVictimIsSpark, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(3, 140);
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        // The jab is made active before anyone is frozen or moved to the spark family, so a
        // missing hit is due to that change and not to an attack that never came out. The kNobody
        // case shows that the same layout does hit.
        JabToActiveFrame({a}, {v});
        switch (c.who) {
            case kAttackerFrozen:
                a->mSuperFlashFrozenMask = 1;
                break;
            case kVictimFrozen:
                v->mSuperFlashFrozenMask = 1;
                break;
            case kVictimIsSpark:
                v->mLeader = f.scene->mHitsparkZSprite->mLeader;
                break;
            case kNobody:
                break;
        }
        f.scene->mHits.ProcessHits();
        EXPECT_EQ(WasHit(*f.scene, v), c.hit);
        EXPECT_EQ(v->mWasTouched, c.hit);
    }
}

TEST(Scene, WrongGuardMarksTheVictim) {
    struct Case {
        int blockType;
        bool marked;
    } cases[] = {
        {0, false},
        // Standing guard against the low jab.
        {1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockType);
        SceneFight f;
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(3, 140);
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        JabToActiveFrame({a}, {v});
        v->SetSlot(BLOCKTYPE, static_cast<float>(c.blockType));
        f.scene->mHits.ProcessHits();
        // A wrong guard does not stop the hit; it adds a second spark after the ordinary one, so
        // sparks[1] is the mark.
        ASSERT_TRUE(WasHit(*f.scene, v));
        const std::vector<ZSprite*> sparks = Sparks(f);
        ASSERT_EQ(sparks.size(), c.marked ? 2u : 1u);
        if (c.marked) {
            const ZSprite* mark = sparks[1];
            EXPECT_EQ(mark->Slot(kSparkKindSlot), 620.0f);
            // At the top centre of the victim's extent, facing as the victim, following it.
            EXPECT_EQ(mark->getPosition().x, 140);
            EXPECT_EQ(mark->Slot(FACINGDIR), -1.0f);
            EXPECT_EQ(mark->GetParent(), v);
            EXPECT_EQ(mark->SlotInt(TETHEREDTO), 1);
        }
    }
}

TEST(Scene, PracticeMarksACrossUpThatOpensACombo) {
    struct Case {
        const char* name;
        bool shown;
        bool fromBehind;
        bool inCombo;
        bool marked;
    } cases[] = {
        {"from behind", true, true, false, true},
        {"from the front", true, false, false, false},
        {"later hit of a combo", true, true, true, false},
        {"marker off", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        f.scene->mTrainingModeOptions.trainingActive = true;
        f.scene->mTrainingModeOptions.showCrossups = c.shown;
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(3, 140);
        for (ZSprite* s : {a, v}) {
            s->mLeader = s->mIndex;
        }
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        JabToActiveFrame({a}, {v});
        // The attacker faces right; its enemy counts as behind it.
        a->SetSlot(FACINGTOENEMY, c.fromBehind ? -1.0f : 1.0f);
        // A count of 2 puts the victim in a combo before this hit, so the hit does not open one
        // and gets no marker.
        v->SetSlot(THEIRCOMBOCOUNT, c.inCombo ? 2.0f : 0.0f);
        f.scene->mHits.ProcessHits();
        ASSERT_TRUE(WasHit(*f.scene, v));
        const std::vector<ZSprite*> sparks = Sparks(f);
        // The cross-up adds three sparks to the ordinary one, of kinds 223, 224 and 225 (222 + i
        // for i from 1 to 3), all at the x of the hit spark.
        ASSERT_EQ(sparks.size(), c.marked ? 4u : 1u);
        for (size_t i = 1; i < sparks.size(); ++i) {
            EXPECT_EQ(sparks[i]->Slot(kSparkKindSlot), static_cast<float>(222 + i));
            EXPECT_EQ(sparks[i]->getPosition().x, sparks[0]->getPosition().x);
        }
    }
}

TEST(Scene, AssistUsedClearsWhenTheOtherSideLeavesItsCombo) {
    SceneFight f;
    ZSprite* p1 = f.Spawn(0, 100);
    ZSprite* p2 = f.Spawn(3, 400);
    (void)p1;
    f.scene->mFight.mAssistUsedInCombo = {{true, true, false}};
    // Side 2 is in a combo: side 1's flag stays; side 1 is not: side 2's flag clears.
    p2->SetSlot(THEIRCOMBOCOUNT, 2.0f);
    f.scene->mHits.ResetAssistUsedAfterHits();
    EXPECT_TRUE(f.scene->mFight.mAssistUsedInCombo[0]);
    EXPECT_FALSE(f.scene->mFight.mAssistUsedInCombo[1]);

    // A team number outside the two sides leaves side 1's flag alone, while team 0 clears it.
    f.scene->ClearAssistUsedInComboForTeam(5);
    EXPECT_TRUE(f.scene->mFight.mAssistUsedInCombo[0]);
    f.scene->ClearAssistUsedInComboForTeam(0);
    EXPECT_FALSE(f.scene->mFight.mAssistUsedInCombo[0]);
}

TEST(Scene, ShieldObjectStopsAttacksOnItselfAndTheCharacterBehindIt) {
    // A thrown object of side 1 jabs into side 2's shield object, with side 2's point just
    // behind the shield.
    for (const bool shield : {true, false}) {
        SCOPED_TRACE(shield);
        SceneFight f;
        ZSprite* p1 = f.Spawn(0, 1000);
        ZSprite* p2 = f.Spawn(3, 150);
        ZSprite* object = f.Spawn(1, 100);
        ZSprite* guard = f.Spawn(4, 140);
        // The jabbing object and the guard take their side's point as leader, which makes them its
        // objects. Side 1's point waits far off at 1000, so the jab from 100 has just the guard at
        // 140 and side 2's point at 150 in front of it.
        object->mLeader = p1->mIndex;
        guard->mLeader = p2->mIndex;
        object->mEnemy = p2->mIndex;
        guard->mEnemy = p1->mIndex;
        p1->mEnemy = p2->mIndex;
        p2->mEnemy = p1->mIndex;
        JabToActiveFrame({object}, {p1, p2, guard});
        guard->SetSlot(INTERACT, shield ? 262144.0f : 0.0f);

        f.scene->mHits.ProcessHits();
        // The shield spares itself as well as the character behind it. With the slot at 0 the same
        // single jab hits both.
        EXPECT_EQ(WasHit(*f.scene, p2), !shield);
        EXPECT_EQ(WasHit(*f.scene, guard), !shield);
        // A stopped attack still shows its spark on the shield; without one both are hit.
        EXPECT_EQ(Sparks(f).size(), shield ? 1u : 2u);
    }
}

TEST(Scene, HitSparkWarnsOfAnInfinite) {
    struct Case {
        const char* name;
        float found;
        bool marked;
        float techTime;
        float level;
    } cases[] = {
        {"none found", 0.0f, false, 0.0f, 0.0f},
        {"found", 1.0f, false, 0.0f, 1.0f},
        {"found and marked", 1.0f, true, 0.0f, 3.0f},
        {"marked while a throw tech runs", 1.0f, true, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(3, 140);
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        JabToActiveFrame({a}, {v});
        // The warning level is 0 with no infinite found, 1 once found and 3 when flag 62 is set
        // too. A running throw tech brings the marked case back to 1.
        v->SetSlot(INFINITEFOUND, c.found);
        v->mSlots.SetCurrentValueOfFlag(62, c.marked);
        v->SetSlot(THROWTECHTIME, c.techTime);
        f.scene->mHits.ProcessHits();
        const std::vector<ZSprite*> sparks = Sparks(f);
        ASSERT_EQ(sparks.size(), 1u);
        // As the spark's first frame read it.
        EXPECT_EQ(sparks[0]->Slot(kSparkKindSlot + 3), c.level);
    }
}

TEST(Scene, AfterAHitSnapOutsGiveASoloSideItsRedLife) {
    // A solo side 1 snaps out a member of a team of three.
    struct Case {
        const char* name;
        int victimSlot;
        const char* attackerName;
        float life;
        bool victimGoesFirst;
    } cases[] = {
        // Life 400, red 700: a point snapped out gives back 2/3 of the 300 of red life.
        {"point snapped", 3, "Boxer", 600.0f, false},
        {"partner snapped", 4, "Boxer", 500.0f, false},
        {"Ysolde gets none", 3, "Ysolde", 400.0f, false},
        {"a victim leading its team is no snap-out", 3, "Boxer", 400.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        f.scene->mTeamSizes = {{1, 3}};
        ZSprite* a = f.Spawn(0, 100);
        ZSprite* v = f.Spawn(c.victimSlot, 140);
        // No jab is run here: the attacker's state is what makes the hit a snap-out.
        a->mState = f.boxer->GetStateByNumber(kBoxerSnap);
        a->mSlots.SetAsHashCurrentValueOf(MYNAME, DJB2Hash(c.attackerName));
        a->SetSlot(LIFEBAR, 400.0f);
        a->SetSlot(REDLIFE, 700.0f);
        v->SetSlot(LIFEBAR, 300.0f);
        v->SetSlot(REDLIFE, 800.0f);
        v->mGoesFirst = c.victimGoesFirst;
        f.scene->mHits.DoStuffAfterAHit(a, v);
        EXPECT_EQ(a->Slot(LIFEBAR), c.life);
        // When life is given back, the red life falls to the new life, leaving nothing more to
        // recover; with life still at 400 it stays 700. A partner's share is 1/3 of the 300, so
        // both end at 400 + 100 = 500.
        EXPECT_EQ(a->Slot(REDLIFE), c.life == 400.0f ? 700.0f : c.life);
        EXPECT_EQ(v->Slot(REDLIFE), 800.0f);
    }
}

TEST(Scene, AfterAHitOnTallowHeadTheSideLosesItsPerfect) {
    SceneFight f;
    f.scene->mFight.mPerfect = {{true, true}};
    ZSprite* a = f.Spawn(0, 100);
    ZSprite* v = f.Spawn(3, 140);
    f.scene->mHits.DoStuffAfterAHit(a, v);
    // The first call is the control: an ordinary victim costs its side nothing, so the later loss
    // comes from the name. Index 1 is the victim's side.
    EXPECT_TRUE(f.scene->mFight.mPerfect[1]);
    v->mSlots.SetAsHashCurrentValueOf(MYNAME, DJB2Hash("TallowHead"));
    f.scene->mHits.DoStuffAfterAHit(a, v);
    EXPECT_FALSE(f.scene->mFight.mPerfect[1]);
    EXPECT_TRUE(f.scene->mFight.mPerfect[0]);
}

TEST(Scene, AVictimStruckThisFrameIsNotThrown) {
    for (const bool struck : {true, false}) {
        SCOPED_TRACE(struck);
        SceneFight f;
        ZSprite* striker = f.Spawn(0, 100);
        ZSprite* grabber = f.Spawn(1, 180, true);
        ZSprite* victim = f.Spawn(3, 140);
        striker->mEnemy = grabber->mEnemy = victim->mIndex;
        victim->mEnemy = striker->mIndex;
        // The same three objects stand in both runs; what differs is whether the striker jabs. It
        // is spawned before the grabber, so its hit goes first and the throw then finds the victim
        // already struck.
        if (struck) {
            JabToActiveFrame({striker, grabber}, {victim});
        } else {
            JabToActiveFrame({grabber}, {striker, victim});
        }
        // The grabber's active hit becomes a throw.
        HitInfo grab;
        grab.TYPE = HitInfo::kTypeThrow;
        grab.ONGROUNDHIT = grab.ONAIRHIT = HitInfo::kReactThrow;
        grabber->mCurrentHit = &grab;

        f.scene->mHits.ProcessHits();
        // A throw does not enter the victim in the hit list: it shows in the THROWN slot and in
        // the grabber's held index instead.
        EXPECT_EQ(WasHit(*f.scene, victim), struck);
        EXPECT_EQ(victim->Slot(THROWN), struck ? 0.0f : 1.0f);
        EXPECT_EQ(grabber->mHeldVictim, struck ? ZSprite::kNone : victim->mIndex);
        // The hit is a local of this loop body and is destroyed before the fixture, so the grabber
        // must let go of it first.
        grabber->mCurrentHit = nullptr;
        grabber->mHitActive = false;
    }
}
