/*
 * Decides which objects strike, block or throw each other in one fight frame and applies the
 * results to the scene. ProcessHits gathers the eligible objects in a fixed order, records the
 * pairs stopped by shields, then tries strikes and finally throws. Each candidate pair goes
 * through CheckAndProcessAHit, which makes the sparks and says whether the hit counts;
 * DoStuffAfterAHit then updates life, flags and events. The list of struck victims outlives the
 * call, and ResetAssistUsedAfterHits reads it, so that method belongs after ProcessHits in the
 * same frame.
 */
#include "include_Z/Scene/SceneHits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/World/World.h"
#include "system/DJB2Hash.h"
#include "system/LogManager.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// The hit-test list takes at most this many objects.
constexpr size_t kMaxHitTest = 220;
// A single bit of the INTERACT slot (1 << 18), tested with a mask because the slot holds other
// bits too.
constexpr int kProtectPointFromProjectiles = 262144;
constexpr int ATTACKERNAME = 51;
// Slot 85 has no name; a victim at 1000 or more makes the stage's crowd react.
constexpr int kCrowdReactionSlot = 85;
constexpr int kWrongGuardLowSpark = 620;
// Set on a victim when a juggle limit or an infinite was found against it.
constexpr int kInfiniteMarkFlag = 62;
constexpr int kWrongGuardHighSpark = 610;
constexpr int kCrossUpSpark1 = 223;
constexpr int kCrossUpSpark2 = 224;
constexpr int kCrossUpSpark3 = 225;
// A state tagged "OnIncomingFacingDirIsSlot7" keeps the facing that counts for a cross-up here.
constexpr int kIncomingFacingSlot = 170;

uint32_t GuidKey(const ZSprite* s) {
    // GUID 0 (never given out) sorts last.
    return s->mGUID == 0 ? std::numeric_limits<uint32_t>::max() : s->mGUID;
}

bool IsPoint(const ZSprite& s) {
    return s.Slot(ISPOINT) > 0.0f;
}

// Order matters within a pair: (a, v) blocks a's attack on v but says nothing about v's attack on
// a. Duplicate entries are harmless, since the search stops at the first match.
bool Contains(const std::vector<std::pair<ZSprite*, ZSprite*>>& pairs, const ZSprite* a,
              const ZSprite* v) {
    for (const auto& p : pairs) {
        if (p.first == a && p.second == v) {
            return true;
        }
    }
    return false;
}

// Ended and released objects can still sit in the sprite list, so code that walks the list or
// looks up a character has to filter them out.
bool Playing(const ZSprite& s) {
    return !s.mEnded && !s.mReleased;
}

}  // namespace

bool Scene::IsPlaying(const ZSprite& s) const {
    return Playing(s);
}

// Any side other than 0 or 1 is ignored, so a caller may pass an unresolved side such as -1.
void Scene::ClearAssistUsedInComboForTeam(int side) {
    if (side == 0 || side == 1) {
        mFight.mAssistUsedInCombo[static_cast<size_t>(side)] = false;
    }
}

// Matches by list index against the six character slots: 0 to 2 belong to side 0 and 3 to 5 to
// side 1, so slot 4 gives 4 / 3 = 1. An object that is not itself a character, such as a
// projectile, gives -1; pass its leader to learn its side.
int SceneHits::SideOfCharacter(const ZSprite* s) const {
    if (s == nullptr) {
        return -1;
    }
    for (int slot = 0; slot < 6; ++slot) {
        if (mScene->mFight.mCharacters[static_cast<size_t>(slot)] == s->mIndex) {
            return slot / 3;
        }
    }
    return -1;
}

void SceneHits::ProcessHits() {
    // Clearing keeps the capacity, so after the first frame these calls allocate nothing unless
    // the blocked pairs once outgrew their reservation. The other two lists cannot outgrow theirs,
    // since each holds an object at most once.
    mHitTestList.reserve(kMaxHitTest);
    mHitThisFrame.reserve(kMaxHitTest);
    mBlockedPairs.reserve(kMaxHitTest);
    mHitTestList.clear();
    mHitThisFrame.clear();
    mBlockedPairs.clear();

    // Without a template the fallback is kNone - 1 rather than kNone, so that objects whose
    // mLeader is kNone are not mistaken for sparks.
    const ZSprite::Index sparkFamily = mScene->mHitsparkZSprite != nullptr
                                           ? mScene->mHitsparkZSprite->mLeader
                                           : ZSprite::kNone - 1;
    ZSpriteListManager& list = mScene->mZSpriteList;
    // Objects past the 220th eligible one take no part this frame, neither as attacker nor as
    // victim. The cut is made in list order, before the sort.
    for (unsigned i = 0; i < list.size() && mHitTestList.size() < kMaxHitTest; ++i) {
        ZSprite& s = list[i];
        // Objects frozen by a super flash stand outside the fight; sparks never take part.
        if (Playing(s) && s.mSuperFlashFrozenMask == 0 && s.mLeader != sparkFamily) {
            mHitTestList.push_back(&s);
        }
    }
    // Equal ids (an object copied with its id) keep their element order. The element index
    // breaks the tie rather than a stable sort, which takes a buffer from the heap every frame.
    std::sort(mHitTestList.begin(), mHitTestList.end(), [](const ZSprite* a, const ZSprite* b) {
        const uint32_t ka = GuidKey(a);
        const uint32_t kb = GuidKey(b);
        return ka != kb ? ka < kb : a->mIndex < b->mIndex;
    });

    const int floor = mScene->mWorlds.mWorld != nullptr ? mScene->mWorlds.mWorld->mBottom : 0;

    // Pass 1: a shield object stops attacks aimed at it, and at the character behind it.
    for (ZSprite* P : mHitTestList) {
        // Only an object led by another can act as a shield; a character that is its own leader is
        // skipped even with the bit set.
        if (P->IsOwnLeader() || (P->SlotInt(INTERACT) & kProtectPointFromProjectiles) == 0) {
            continue;
        }
        for (ZSprite* A : mHitTestList) {
            // Attackers that are their own leader are passed over, so a shield never blocks a
            // character's own strikes, only those of objects it leads.
            if (A == P || A->IsOwnLeader()) {
                continue;
            }
            int_point_struct point;
            int sparkKind = 0;
            unsigned event = 0;
            bool reportOnly = false;
            if (!A->hasHit(P, point, sparkKind, event, reportOnly, ZSprite::HIT_CHECK_STRIKES)) {
                continue;
            }
            if (sparkKind != 0) {
                // Keeps the spark from lying below the stage's bottom: with a floor of 0, a y of
                // -40 becomes 0.
                point.y = std::max(point.y, floor);
                const int channel =
                    sparkKind == -2 ? SoundEffect::GetNextLocalChannel() : P->mSoundChannel;
                mScene->mSparks.CreateNewHitSpark(point, channel, A->Slot(FACINGDIR) == 1.0f, 0.0f,
                                                  static_cast<float>(sparkKind), event, 0.0f);
            }
            // The contact was shown by its spark but does not stop the attack, so no pair is
            // recorded.
            if (reportOnly) {
                continue;
            }
            mBlockedPairs.emplace_back(A, P);
            ZSprite* owner = P->GetLeader();
            if (owner != nullptr) {
                const int lo = std::min(owner->getPosition().x, A->getPosition().x);
                const int hi = std::max(owner->getPosition().x, A->getPosition().x);
                const int x = P->getPosition().x;
                // The character is covered only while the shield stands between it and the
                // attacker, ends included. With the owner at 100 and the attacker at 900, a shield
                // at 300 covers the owner; a shield at 50 stops only the attack on itself.
                if (x >= lo && x <= hi) {
                    mBlockedPairs.emplace_back(A, owner);
                    // Also covers whichever character the opponent currently has as its enemy,
                    // which need not be the shield's owner. If it is the owner, the pair is simply
                    // stored twice.
                    const ZSprite* enemy = P->GetEnemy();
                    if (ZSprite* guarded = enemy != nullptr ? enemy->GetEnemy() : nullptr) {
                        mBlockedPairs.emplace_back(A, guarded);
                    }
                }
            }
        }
    }

    // Pass 2: strikes; the first attacker in GUID order that lands is the one hit taken.
    for (ZSprite* V : mHitTestList) {
        // An attacker whose check fails, or only reports, leaves the victim open to the next one.
        // Being struck does not take an object out of the attackers, so two objects that reach
        // each other are both tested.
        for (ZSprite* A : mHitTestList) {
            if (A == V || Contains(mBlockedPairs, A, V)) {
                continue;
            }
            if (CheckAndProcessAHit(A, V, ZSprite::HIT_CHECK_STRIKES, mBlockedPairs)) {
                gLogManager.Log("GUID %u hit GUID %u on frame %d\n", A->mGUID, V->mGUID,
                                mScene->mFight.mFightFrameNumber);
                DoStuffAfterAHit(A, V);
                mHitThisFrame.push_back(V);
                // Ends the search for this victim only; the same attacker may still hit others in
                // the frame.
                break;
            }
        }
    }

    // Pass 3: throws, for victims no strike reached.
    for (ZSprite* V : mHitTestList) {
        if (std::find(mHitThisFrame.begin(), mHitThisFrame.end(), V) != mHitThisFrame.end()) {
            continue;
        }
        // Shield pairs do not stop throws, as CheckAndProcessAHit skips that test for them. A
        // thrown victim is not added to mHitThisFrame, which lists strikes only.
        for (ZSprite* A : mHitTestList) {
            if (CheckAndProcessAHit(A, V, ZSprite::HIT_CHECK_THROWS, mBlockedPairs)) {
                DoStuffAfterAHit(A, V);
                break;
            }
        }
    }
}

// A spark can appear even when the result is false, because it is made before the report-only
// test. Throws return right after that test and so skip the wrong-guard and cross-up marks.
bool SceneHits::CheckAndProcessAHit(
    ZSprite* attacker, ZSprite* victim, ZSprite::HitCheckEnum kind,
    const std::vector<std::pair<ZSprite*, ZSprite*>>& blockedPairs) {
    ZSprite* A = attacker;
    ZSprite* V = victim;
    if (A == nullptr || V == nullptr || A == V) {
        return false;
    }
    // ProcessHits has already filtered these pairs for strikes; the test here keeps the rule for
    // any other caller of this public method.
    if (kind != ZSprite::HIT_CHECK_THROWS && Contains(blockedPairs, A, V)) {
        return false;
    }
    int_point_struct point;
    int sparkKind = 0;
    unsigned event = 0;
    bool reportOnly = false;
    if (!A->hasHit(V, point, sparkKind, event, reportOnly, kind)) {
        return false;
    }

    if (sparkKind != 0) {
        if (mScene->mWorlds.mWorld != nullptr) {
            point.y = std::max(point.y, mScene->mWorlds.mWorld->mBottom);
        }
        float infiniteLevel = 0.0f;
        float stunFraction = 0.0f;
        if (V->IsOwnLeader()) {
            if (IsPoint(*V)) {
                // Only a point victim passes on its INFINITEFOUND value. A positive value is
                // replaced by 3 when the mark flag is set and no throw-tech time is left; all
                // other victims show 0.
                infiniteLevel = V->Slot(INFINITEFOUND);
                if (infiniteLevel > 0.0f && V->mSlots.GetCurrentValueOfFlag(kInfiniteMarkFlag) &&
                    V->Slot(THROWTECHTIME) <= 0.0f) {
                    infiniteLevel = 3.0f;
                }
            }
            // A definition without a stun default has no stun to show (and no division by 0).
            const float defaultStun = V->DefaultSlot(TOTALSTUN);
            // The victim's stun slot as a share of its default: 300 against a default of 1000
            // gives 0.3.
            stunFraction = defaultStun != 0.0f ? V->Slot(TOTALSTUN) / defaultStun : 0.0f;
        }
        // Kind -2 takes a fresh local channel instead of the victim's, so its sound does not share
        // the channel the victim is using.
        const int channel = sparkKind == -2 ? SoundEffect::GetNextLocalChannel() : V->mSoundChannel;
        mScene->mSparks.CreateNewHitSpark(point, channel, A->Slot(FACINGDIR) == 1.0f, infiniteLevel,
                                          static_cast<float>(sparkKind), event, stunFraction);
    }
    if (reportOnly) {
        return false;
    }
    if (kind == ZSprite::HIT_CHECK_THROWS) {
        return true;
    }

    // Blocking the wrong way (standing against a low, crouching against a high) is marked on
    // the victim.
    const int blockType = V->SlotInt(BLOCKTYPE);
    // The attacker may have no current hit, in which case the type is read as 0 instead of
    // following a null pointer.
    const int hitType = A->mCurrentHit != nullptr ? A->mCurrentHit->TYPE : 0;
    if (IsPoint(*V) && V->GetWasHitThisFrame() &&
        ((blockType == 1 && hitType == HitInfo::kTypeLow) ||
         (blockType == 2 && hitType == HitInfo::kTypeHigh))) {
        const int_rect_struct extent = V->getExtentRect(V->getPosition());
        const int_point_struct top{(extent.left + extent.right) / 2, extent.top};
        const float kindNumber =
            static_cast<float>(blockType == 1 ? kWrongGuardLowSpark : kWrongGuardHighSpark);
        if (ZSprite* spark = mScene->mSparks.CreateNewHitSpark(top, -1, V->Slot(FACINGDIR) == 1.0f,
                                                               0.0f, kindNumber, 0u, 0.0f)) {
            // The mark follows the victim.
            spark->mParent = V->mIndex;
            spark->mTetherAnchor = V->mPosF;
            spark->SetSlot(TETHEREDTO, 1.0f);
            spark->SyncHolderLinks();
        }
    }
    // Practice marks a combo opened from behind.
    const TrainingModeOptions& practice = mScene->mTrainingModeOptions;
    const ZSprite* aOwner = A->GetLeader();
    // A combo count of 0 on the victim limits the mark to the opening hit. Both sides must be
    // points, though the attack itself may come from an object the attacking point leads.
    if (practice.trainingActive && practice.showCrossups && aOwner != nullptr && IsPoint(*aOwner) &&
        IsPoint(*V) && V->GetLeader() != nullptr && V->Slot(THEIRCOMBOCOUNT) <= 0.0f) {
        static const uint32_t kFacingFromSlot = DJB2Hash("OnIncomingFacingDirIsSlot7");
        static const uint32_t kNone = DJB2Hash("None");
        const float facing = aOwner->CurrentStateHasTag(kFacingFromSlot)
                                 ? aOwner->Slot(kIncomingFacingSlot)
                                 : aOwner->Slot(FACINGDIR);
        // The owner counts as crossed up when the facing that applies differs from the direction
        // of its enemy. The sparks themselves face the way of the attacking object, which may
        // differ from its owner.
        if (facing != aOwner->Slot(FACINGTOENEMY)) {
            const bool facingRight = A->Slot(FACINGDIR) == 1.0f;
            for (const int kind : {kCrossUpSpark1, kCrossUpSpark2, kCrossUpSpark3}) {
                mScene->mSparks.CreateNewHitSpark(point, -1, facingRight, 0.0f,
                                                  static_cast<float>(kind), kNone, 0.0f);
            }
            // The enclosing condition already required showCrossups, so this is true and the hit
            // counts as usual.
            return practice.showCrossups;
        }
    }
    return true;
}

// Expects a pair that CheckAndProcessAHit has just accepted and tests no boxes itself. Attacker
// and victim must not be null, while either leader may be, so each use of a leader is checked
// first.
void SceneHits::DoStuffAfterAHit(ZSprite* attacker, ZSprite* victim) {
    ZSprite* A = attacker;
    ZSprite* V = victim;
    ZSprite* aOwner = A->GetLeader();
    ZSprite* vOwner = V->GetLeader();
    // The attacker's leader is a numbered character but not the point, which marks the hit as an
    // assist's. The flag stays set until ResetAssistUsedAfterHits clears it.
    if (aOwner != nullptr && aOwner->Slot(PLAYERNUM) > 0.0f && !IsPoint(*aOwner)) {
        const int i = std::min(std::max(aOwner->SlotInt(PLAYERNUM) - 1, 0), 2);
        mScene->mFight.mAssistUsedInCombo[static_cast<size_t>(i)] = true;
    }

    // Snapping a character out gives a solo side back part of its red life.
    static const uint32_t kSnapOut = DJB2Hash("SnapOut");
    static const uint32_t kYsolde = DJB2Hash("Ysolde");
    static const uint32_t kTallowHead = DJB2Hash("TallowHead");
    const bool teams = mScene->mTeamSizes[0] > 1 || mScene->mTeamSizes[1] > 1;
    // Needs a living victim that is its own leader and does not go first, a different player
    // number and at least one side with more than one character. One against one never enters
    // here.
    if (A->CurrentStateHasTag(kSnapOut) && V->IsOwnLeader() && !V->mGoesFirst &&
        V->SlotInt(PLAYERNUM) != A->SlotInt(PLAYERNUM) && V->Slot(LIFEBAR) > 0.0f && teams) {
        const int aSide = SideOfCharacter(aOwner);
        const int vSide = SideOfCharacter(vOwner);
        // The side test comes first, since -1 from SideOfCharacter must not index mTeamSizes.
        auto soloNotYsolde = [this](int side, const ZSprite* c) {
            return side >= 0 && mScene->mTeamSizes[static_cast<size_t>(side)] == 1 &&
                   c != nullptr && c->mSlots.GetAsHashCurrentValueOf(MYNAME) != kYsolde;
        };
        if (soloNotYsolde(aSide, aOwner)) {
            // The share of red life won back is larger for hitting the point. With life 400 and
            // red life 1000, a point victim restores 400 + 2/3 * 600 = 800 and any other victim
            // 600. The max keeps life from dropping when red life is below it.
            const float k = IsPoint(*V) ? 2.0f / 3.0f : 1.0f / 3.0f;
            const float life = aOwner->Slot(LIFEBAR);
            const float red = aOwner->Slot(REDLIFE);
            const float restored =
                static_cast<float>(static_cast<int>(life + k * std::max(0.0f, red - life)));
            aOwner->SetSlot(LIFEBAR, restored);
            // Red life is set to the same value, so the part not won back is gone and a second
            // snap has nothing left to restore.
            aOwner->SetSlot(REDLIFE, restored);
        } else if (soloNotYsolde(vSide, vOwner)) {
            // Reached only when the attacker's side does not qualify. Here the solo side is the
            // victim's, and the victim loses the red life above its current life.
            V->SetSlot(REDLIFE, V->Slot(LIFEBAR));
        }
    }

    // Skipped during a rollback update, so a frame that is run again does not count its hits
    // twice.
    if (!mScene->IsUpdateRollback()) {
        AchieveTrophyManager::CheckHits(A, V);
    }

    if (V->Slot(kCrowdReactionSlot) >= 1000.0f && mScene->mWorlds.mWorld != nullptr) {
        mScene->mWorlds.mWorld->PlayNPCEvent(World::BG_EVENT_BIG_HIT,
                                             V->mSlots.GetAsHashCurrentValueOf(ATTACKERNAME),
                                             V->mSlots.GetAsHashCurrentValueOf(MYNAME));
    }

    // For this character the perfect is lost on any hit from another player, whatever the damage.
    // The leaders' player numbers are compared, so hits by projectiles count for their owner.
    if (V->mSlots.GetAsHashCurrentValueOf(MYNAME) == kTallowHead && aOwner != nullptr &&
        vOwner != nullptr && aOwner->SlotInt(PLAYERNUM) != vOwner->SlotInt(PLAYERNUM)) {
        const int side = SideOfCharacter(vOwner);
        if (side >= 0) {
            mScene->mFight.mPerfect[static_cast<size_t>(side)] = false;
        }
    }
}

// Reads mHitThisFrame, so it must run after ProcessHits and before the next frame clears the list.
void SceneHits::ResetAssistUsedAfterHits() {
    bool inCombo[2] = {false, false};
    for (int slot = 0; slot < 6; ++slot) {
        const ZSprite* c =
            mScene->mZSpriteList.At(mScene->mFight.mCharacters[static_cast<size_t>(slot)]);
        if (c == nullptr || !Playing(*c)) {
            continue;
        }
        // A character struck this frame counts as in a combo even if its THEIRCOMBOCOUNT is still
        // 0; otherwise the flag just set by an assist's opening hit could be cleared at once.
        const bool hit =
            std::find(mHitThisFrame.begin(), mHitThisFrame.end(), c) != mHitThisFrame.end();
        if (c->Slot(THEIRCOMBOCOUNT) != 0.0f || hit) {
            inCombo[slot / 3] = true;
        }
    }
    // The sides cross over: the combo is on the victims' side, the flag on the attackers'. With
    // slots 0 to 2 all free of a combo, side 1 gets its assist flag cleared. A side with no
    // playing character also counts as free.
    if (!inCombo[0]) {
        mScene->ClearAssistUsedInComboForTeam(1);
    }
    if (!inCombo[1]) {
        mScene->ClearAssistUsedInComboForTeam(0);
    }
}
