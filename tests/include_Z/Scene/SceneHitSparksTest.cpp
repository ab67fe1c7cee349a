/*
 * Creates sparks through the scene's mSparks and reads back the new sprite's position, channel and
 * slots, or counts the live objects. The event slot holds either a plain float or the bits of a
 * name hash, so each check has to read it the way it was written. Level-up and counter-hit sparks
 * come from a comparison: take the snapshots, let the slots change, then pass the old snapshots to
 * the create calls. The spark ban and the random seed are static, so the tests set them
 * explicitly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "system/DJB2Hash.h"
#include "system/ShellSceneHooks.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

using namespace FighterSlots;

namespace {

// The tests also read the slot three further on, which holds the infinite level.
constexpr int kSparkKindSlot = 163;
constexpr int SOUNDSLOT = 152;
constexpr int SUPERBAR = 66;

}  // namespace

TEST(Scene, HitSparkTakesItsFiveParameters) {
    const uint32_t smack = DJB2Hash("Smack");
    // Picks the overload: the event passed as a float, the event passed as hash bits, or the
    // four-argument form that takes no kind, infinite level or stun.
    enum Form { kFloats, kBits, kEventOnly };
    struct Case {
        const char* name;
        Form form;
        int channel;
        bool facingRight;
        int wantChannel;
        float wantInfinite, wantKind, wantStun;
    } cases[] = {
        {"floats", kFloats, 4, true, 4, 2.0f, 610.0f, 0.5f},
        // A negative channel always becomes -10.
        {"hash bits", kBits, -3, false, -10, 1.0f, 500.0f, 0.25f},
        {"event only", kEventOnly, 7, true, -10, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFight f;
        const int_point_struct at{300, 40};
        ZSprite* s = nullptr;
        switch (c.form) {
            case kFloats:
                s = f.scene->mSparks.CreateNewHitSpark(at, c.channel, c.facingRight, c.wantInfinite,
                                                       c.wantKind, 1234.0f, c.wantStun);
                break;
            case kBits:
                s = f.scene->mSparks.CreateNewHitSpark(at, c.channel, c.facingRight, c.wantInfinite,
                                                       c.wantKind, smack, c.wantStun);
                break;
            case kEventOnly:
                s = f.scene->mSparks.CreateNewHitSpark(at, c.channel, c.facingRight, smack);
                break;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPosition().x, at.x);
        EXPECT_EQ(s->getPosition().y, at.y);
        // The four-argument form gives -10 even for channel 7; the longer forms keep a channel of
        // 4 and turn -3 into -10.
        EXPECT_EQ(s->mSoundChannel, c.wantChannel);
        // As the spark's first frame read it.
        EXPECT_EQ(s->Slot(kSparkKindSlot + 3), c.wantInfinite);
        EXPECT_EQ(s->Slot(kSparkKindSlot), c.wantKind);
        EXPECT_EQ(s->Slot(FACINGDIR), c.facingRight ? 1.0f : -1.0f);
        EXPECT_EQ(s->Slot(TOTALSTUN), c.wantStun);
        if (c.form == kFloats) {
            EXPECT_EQ(s->Slot(SOUNDSLOT), 1234.0f);
        } else {
            // Kind 500 without clipboard output is an ordinary spark: the event stays.
            EXPECT_EQ(s->mSlots.GetAsHashCurrentValueOf(SOUNDSLOT), smack);
        }
        // The spark belongs to the template's family, so it never takes part in hits.
        EXPECT_EQ(s->mLeader, f.scene->mHitsparkZSprite->mLeader);
    }
}

TEST(Scene, NoHitSparkWhileDisallowedOrWithoutRoom) {
    SceneFight f;
    // The flag is static and outlives the fixture, so it has to be cleared again for later tests.
    // The checks up to the reset use EXPECT, which carries on after a failure.
    Scene::bDisallowNewHitsparks = true;
    EXPECT_EQ(f.scene->mSparks.CreateNewHitSpark({0, 0}, -1, true, 0.0f, 1.0f, 0.0f), nullptr);
    EXPECT_EQ(f.LiveObjects(), 0);
    Scene::bDisallowNewHitsparks = false;

    while (f.scene->mSparks.CreateNewHitSpark({0, 0}, -1, true, 0.0f, 1.0f, 0.0f) != nullptr) {
        // Bounds the loop: if creation never returned null, this would end the test once the count
        // passed the capacity.
        ASSERT_LE(f.LiveObjects(), f.scene->mZSpriteList.capacity());
    }
    EXPECT_EQ(f.LiveObjects(), f.scene->mZSpriteList.capacity());
}

TEST(Scene, PauseSparksLeaveTheFightsRandomSequence) {
    SceneFight f;
    SlotOpChain::SetCurrentRandomSeed(1234);
    // An ordinary spark draws from the fight's sequence (the test spark's first frame does).
    f.scene->mSparks.CreateNewHitSpark({0, 0}, -10, true, DJB2Hash("RoundAction"));
    // Proves that an ordinary spark moves the seed; without this, the unchanged seed below would
    // show nothing.
    EXPECT_NE(SlotOpChain::GetCurrentRandomSeed(), 1234);

    SlotOpChain::SetCurrentRandomSeed(1234);
    ASSERT_NE(f.scene->mSparks.CreateSeedNeutralSpark({0, 0}, DJB2Hash("PauseGame")), nullptr);
    EXPECT_EQ(SlotOpChain::GetCurrentRandomSeed(), 1234);
}

TEST(Scene, LevelUpAndCounterHitSparksFollowThePoints) {
    SceneFight f;
    ZSprite* p1 = f.Spawn(0, 1000);
    ZSprite* p2 = f.Spawn(3, 1400);
    f.scene->mFightCamera.mMain = {1200, 30};
    p1->SetSlot(SUPERBAR, 90.0f);
    p2->SetSlot(SUPERBAR, 250.0f);
    // Both snapshots are taken before the points change, since the create calls compare them with
    // the current slots. At 100 points per level, a bar of 90 is level 0 and 250 is level 2; -1
    // means that no counter-hit flash is running.
    const std::array<int, 2> levels = f.scene->mSparks.PointMeterLevels();
    const std::array<int, 2> timers = f.scene->mSparks.PointCounterHitTimers();
    EXPECT_EQ(levels, (std::array<int, 2>{{0, 2}}));
    EXPECT_EQ(timers, (std::array<int, 2>{{-1, -1}}));

    // Side 1 gains a level; side 2 spends one. Side 2's counter-hit flash starts.
    p1->SetSlot(SUPERBAR, 100.0f);
    p2->SetSlot(SUPERBAR, 199.0f);
    p2->mSlots.SetAsHashCurrentValueOf(PALFXSELF, DJB2Hash("CounterHit"));
    p2->SetSlot(PALFXSELFTIME, 12.0f);
    const int before = f.LiveObjects();
    f.scene->mSparks.CreateLevelUpSparks(levels);
    f.scene->mSparks.CreateCounterHitSparks(timers);
    ASSERT_EQ(f.LiveObjects(), before + 2);

    // Sparks are added at the end of the list in creation order, so the level-up spark sits at the
    // old count and the counter-hit spark one after it.
    const ZSprite& levelUp = f.scene->mZSpriteList[static_cast<unsigned>(before)];
    // Side 1's level-up spark is placed relative to the camera, 5000 to its left: 1200 - 5000 =
    // -3800.
    EXPECT_EQ(levelUp.getPosition().x, 1200 - 5000);
    EXPECT_EQ(levelUp.getPosition().y, 30);
    EXPECT_EQ(levelUp.mSlots.GetAsHashCurrentValueOf(SOUNDSLOT), DJB2Hash("P1LevelUp1"));
    EXPECT_EQ(levelUp.Slot(FACINGDIR), 1.0f);
    const ZSprite& counter = f.scene->mZSpriteList[static_cast<unsigned>(before + 1)];
    EXPECT_EQ(counter.Slot(kSparkKindSlot), 630.0f);
    EXPECT_EQ(counter.getPosition().x, 1400);
    EXPECT_EQ(counter.Slot(FACINGDIR), -1.0f);

    // A timer that only runs down makes no new spark.
    p2->SetSlot(PALFXSELFTIME, 11.0f);
    // Passes 12 as the old timer while the slot now reads 11. A new spark needs the timer to rise,
    // as from -1 to 12 above.
    f.scene->mSparks.CreateCounterHitSparks({{-1, 12}});
    EXPECT_EQ(f.LiveObjects(), before + 2);
}

TEST(Scene, RecoverySparkIsMarkedWhenTextsGoToTheClipboard) {
    class Clipboard final : public ShellSceneHooks {
    public:
        Clipboard() = default;
        Clipboard(const Clipboard&) = delete;
        Clipboard& operator=(const Clipboard&) = delete;
        bool CopiesImportantTextToClipboard() override { return true; }
        // Installed for the double's lifetime; ended first, before the members it answers from.
        ShellSceneHooks::Installation mSceneInstallation{this};
    } clipboard;
    SceneFight f;
    const uint32_t smack = DJB2Hash("Smack");
    struct Case {
        float kind;
        uint32_t event;
    } cases[] = {
        {500.0f, DJB2Hash("RecoverySpark")},
        {7.0f, smack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // While the hook answers true, kind 500 loses the passed event to RecoverySpark; kind 7
        // keeps Smack.
        ZSprite* s = f.scene->mSparks.CreateNewHitSpark({0, 0}, -1, true, 0.0f, c.kind, smack);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->mSlots.GetAsHashCurrentValueOf(SOUNDSLOT), c.event);
    }
    // The scene's own event-only sparks never count as recovery sparks.
    ZSprite* own = f.scene->mSparks.CreateNewHitSpark({0, 0}, -1, true, smack);
    EXPECT_EQ(own->mSlots.GetAsHashCurrentValueOf(SOUNDSLOT), smack);
}
