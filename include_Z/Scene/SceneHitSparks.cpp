/*
 * Builds spark objects by copying the scene's template sprite into an entry requested from the
 * scene's sprite list, and decides when a meter or counter-hit change deserves one. The creators
 * differ in how they pack the event parameter and then meet in MakeSpark, which writes the slots
 * and runs the first update. The level-up and counter-hit makers compare a snapshot handed in by
 * the caller with values read now, so PointMeterLevels and PointCounterHitTimers must be called
 * before the update whose change is to be shown.
 */
#include "include_Z/Scene/SceneHitSparks.h"

#include <cstdio>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "system/LogManager.h"
#include "system/ShellSceneHooks.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Slot 163 has no name in the slot-op language; the spark definition reads its kind there.
constexpr int kSparkKindSlot = 163;
// Carries the spark's event, either as a plain float or as the raw bits of a hash. MakeSpark picks
// the matching setter, because a hash converted to float would lose bits.
constexpr int SOUNDSLOT = 152;
constexpr int SUPERBAR = 66;
constexpr int kRecoverySparkKind = 500;
constexpr int kCounterHitSparkKind = 630;
constexpr int kSceneChannel = -10;

// How the event parameter is stored: a float's value, or a hash's bits.
struct SparkEvent {
    bool bits = false;
    float value = 0.0f;
    uint32_t hash = 0;
};

// Midpoint of the sprite's extent at its current position, on the extent's top edge. The integer
// division drops a half: left 100 and right 301 give x 200.
int_point_struct TopCentre(const ZSprite& s) {
    const int_rect_struct e = s.getExtentRect(s.getPosition());
    return {(e.left + e.right) / 2, e.top};
}

}  // namespace

bool Scene::bDisallowNewHitsparks = false;

namespace {

// Refuses before requesting an entry when sparks are disallowed or the template is absent, so a
// refused call takes nothing from the list. Callers have to accept null.
ZSprite* MakeSpark(ZSpriteListManager& list, SpriteData* data, const ZSprite* templ,
                   int_point_struct point, int channel, bool facingRight, float infiniteLevel,
                   float kind, const SparkEvent& event, float stunFraction, bool recoveryCheck) {
    if (Scene::bDisallowNewHitsparks || data == nullptr || templ == nullptr) {
        return nullptr;
    }
    ZSprite* s = list.requestZSprite(data);
    if (s == nullptr) {
        return nullptr;
    }
    // The template is copied first and the slots are written afterwards, so the values of this
    // spark land on top of the copied state.
    templ->shallowCopy(s);
    s->SetSlot(INFINITEFOUND, infiniteLevel);
    s->setSoundEffectChannel(channel < 0 ? kSceneChannel : channel);
    s->setPosition(point);
    s->ApplyPositionChanges();
    s->SetSlot(kSparkKindSlot, kind);
    if (event.bits) {
        s->mSlots.SetAsHashCurrentValueOf(SOUNDSLOT, event.hash);
    } else {
        s->SetSlot(SOUNDSLOT, event.value);
    }
    s->SetSlot(FACINGDIR, facingRight ? 1.0f : -1.0f);
    s->SetSlot(TOTALSTUN, stunFraction);
    // The spark shows its first frame at once.
    s->checkZMotions(nullptr, false);
    s->Update(false, false);
    s->ApplyPositionChanges();

    // Runs after the first update, so that update still saw the caller's event in SOUNDSLOT. Only
    // then is the slot replaced with the RecoverySpark hash, which HandleSoundEvent needs in
    // place. The exact float comparison works because 500 has an exact float form.
    if (recoveryCheck && kind == static_cast<float>(kRecoverySparkKind) &&
        ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        gLogManager.Log("Recovery spark!\n");
        s->mSlots.SetAsHashCurrentValueOf(SOUNDSLOT, DJB2Hash("RecoverySpark"));
        s->HandleSoundEvent(DJB2Hash("MenuSFX"));
    }
    return s;
}

}  // namespace

ZSprite* SceneHitSparks::CreateNewHitSpark(int_point_struct point, int channel, bool facingRight,
                                           float a, float b, float c, float d) {
    SparkEvent event;
    event.value = c;
    return MakeSpark(mScene->mZSpriteList, mScene->mHitsparkSpriteData.get(),
                     mScene->mHitsparkZSprite.get(), point, channel, facingRight, a, b, event, d,
                     true);
}

ZSprite* SceneHitSparks::CreateNewHitSpark(int_point_struct point, int channel, bool facingRight,
                                           float a, float b, unsigned c, float d) {
    SparkEvent event;
    event.bits = true;
    event.hash = c;
    return MakeSpark(mScene->mZSpriteList, mScene->mHitsparkSpriteData.get(),
                     mScene->mHitsparkZSprite.get(), point, channel, facingRight, a, b, event, d,
                     true);
}

// Passes recoveryCheck as false and ignores the channel argument, so this form never logs or
// sounds a recovery spark.
ZSprite* SceneHitSparks::CreateNewHitSpark(int_point_struct point, int /*channel*/,
                                           bool facingRight, uint32_t event) {
    SparkEvent e;
    e.bits = true;
    e.hash = event;
    return MakeSpark(mScene->mZSpriteList, mScene->mHitsparkSpriteData.get(),
                     mScene->mHitsparkZSprite.get(), point, kSceneChannel, facingRight, 0.0f, 0.0f,
                     e, 0.0f, false);
}

ZSprite* SceneHitSparks::CreateSeedNeutralSpark(int_point_struct point, uint32_t event) {
    // The spark's own slot ops may draw random numbers; the fight's sequence must not move.
    const int seed = SlotOpChain::GetCurrentRandomSeed();
    ZSprite* s = CreateNewHitSpark(point, kSceneChannel, true, event);
    // Restored whether or not a spark was made.
    SlotOpChain::SetCurrentRandomSeed(seed);
    return s;
}

std::array<int, 2> SceneHitSparks::PointMeterLevels() const {
    std::array<int, 2> levels{{0, 0}};
    for (int side = 0; side < 2; ++side) {
        if (const ZSprite* p = mScene->FindPoint(side + 1)) {
            // Whole levels only, as the cast drops the remainder: a SUPERBAR of 250 gives level 2.
            // A side without a point keeps 0.
            levels[static_cast<size_t>(side)] = static_cast<int>(p->Slot(SUPERBAR) / 100.0f);
        }
    }
    return levels;
}

std::array<int, 2> SceneHitSparks::PointCounterHitTimers() const {
    static const uint32_t kCounterHit = DJB2Hash("CounterHit");
    // -1 stands for no point or another palette effect, which keeps it apart from a real timer
    // that has reached 0.
    std::array<int, 2> timers{{-1, -1}};
    for (int side = 0; side < 2; ++side) {
        const ZSprite* p = mScene->FindPoint(side + 1);
        if (p != nullptr && p->mSlots.GetAsHashCurrentValueOf(PALFXSELF) == kCounterHit) {
            timers[static_cast<size_t>(side)] = p->SlotInt(PALFXSELFTIME);
        }
    }
    return timers;
}

void SceneHitSparks::CreateLevelUpSparks(const std::array<int, 2>& levelsBefore) {
    const std::array<int, 2> now = PointMeterLevels();
    for (int side = 0; side < 2; ++side) {
        const int level = now[static_cast<size_t>(side)];
        // Only a rise counts, so spending meter makes no spark. A jump from level 1 to 3 in one
        // update makes a single spark, named for level 3.
        if (mScene->FindPoint(side + 1) == nullptr ||
            level <= levelsBefore[static_cast<size_t>(side)]) {
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "P%dLevelUp%d", side + 1, level);
        // Side 0 appears 5000 units left of the camera's x and side 1 the same distance right:
        // with the camera at 20000 the sparks stand at 15000 and 25000.
        const int_point_struct at{mScene->mFightCamera.mMain.x + (side == 0 ? -5000 : 5000),
                                  mScene->mFightCamera.mMain.y};
        CreateNewHitSpark(at, kSceneChannel, side == 0, DJB2Hash(name));
    }
}

void SceneHitSparks::CreateCounterHitSparks(const std::array<int, 2>& timersBefore) {
    const std::array<int, 2> now = PointCounterHitTimers();
    for (int side = 0; side < 2; ++side) {
        const int timer = now[static_cast<size_t>(side)];
        // A timer that is running down is never above its earlier value, so a spark appears only
        // when the effect starts or is set higher again. Going from 12 to 11 gives none, from 3 to
        // 20 gives one.
        if (timer < 0 || timer <= timersBefore[static_cast<size_t>(side)]) {
            continue;
        }
        const ZSprite* p = mScene->FindPoint(side + 1);
        // FindPoint needs no null check here, because a timer of 0 or more was read from that same
        // point just above. The literal 0u selects the overload that stores the event as hash
        // bits.
        CreateNewHitSpark(TopCentre(*p), -1, p->Slot(FACINGDIR) == 1.0f, 0.0f,
                          static_cast<float>(kCounterHitSparkKind), 0u, 0.0f);
    }
}
