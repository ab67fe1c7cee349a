// Spawned objects: a character's projectiles, effects and summoned figures, made from the child
// definitions of its definition. Spawns come from the fixed object storage, so a spawn never
// moves the spawner, its victim or any other object.
#include <cmath>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/ProjectileInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

SpriteData* LeaderDataOf(const ZSprite* s) {
    const ZSprite* leader = s != nullptr ? s->GetLeader() : nullptr;
    return leader != nullptr ? leader->mData : nullptr;
}

}  // namespace

ZSprite* ZSprite::CreateProjectileByType(uint16_t index, int_point_struct offset, bool relative,
                                         const SlotOpChain* slotOps, ZSprite* opponent) {
    const ZSprite* leader = GetLeader();
    ZSpriteListManager* list = ZSpriteListManager::Current();
    if (leader == nullptr || leader->mData == nullptr || list == nullptr ||
        index >= leader->mData->GetChildren().size()) {
        return nullptr;
    }
    SpriteData* child = leader->mData->GetChildren()[index].get();
    const Index self = mIndex;
    ZSprite* p = list->requestZSprite(child);
    if (p == nullptr) {
        return nullptr;
    }
    ZSprite& s = *list->At(self);
    p->initZMotionList();
    p->restart(false, {0, 0});
    p->SetSlot(FACINGDIR, s.Slot(FACINGDIR));
    p->SetSlot(PLAYERNUM, s.Slot(PLAYERNUM));

    int x = offset.x;
    int y = offset.y;
    if (relative) {
        const float xs = s.Slot(XSCALE);
        const float ys = s.Slot(YSCALE);
        int ox = offset.x;
        int oy = offset.y;
        if (xs != 1.0f || ys != 1.0f) {
            ox = static_cast<int>(std::trunc(xs * static_cast<float>(offset.x)));
            oy = static_cast<int>(std::trunc(ys * static_cast<float>(offset.y)));
        }
        x = s.FacingRight() ? s.mPos.x + ox : s.mPos.x - ox;
        y = s.mPos.y - oy;
    }
    p->mPendingMove = {static_cast<float>(x - p->mPos.x), static_cast<float>(y - p->mPos.y)};
    p->ApplyPositionChanges();
    p->mPendingMove = {};
    p->putExtraInfoInSlots();

    p->mParent = s.mIndex;
    p->mLeader = s.mLeader;
    p->mEnemy = s.mEnemy;
    if (opponent != nullptr) {
        p->mAttacker = opponent->mIndex;
        p->mLastAttackerData = LeaderDataOf(opponent);
    } else if (s.mThrowVictim != kNone) {
        p->mAttacker = s.mThrowVictim;
        p->mLastAttackerData = LeaderDataOf(s.GetHeldVictim());
    } else {
        p->mAttacker = s.mAttacker;
        p->mLastAttackerData = LeaderDataOf(s.GetAttacker());
    }
    if (slotOps != nullptr) {
        p->applySlotOps(slotOps);
    }
    if (const FrameHolder* record = p->getCurrentFrameHolder();
        record != nullptr && record->HasFlag(FrameHolder::kHasLayer)) {
        p->mDrawLayer = record->mLayer;
    }
    const int tether = p->SlotInt(TETHEREDTO);
    if (tether == 1) {
        p->mTetherAnchor = s.mPosF;
    } else if (tether == 2) {
        if (const ZSprite* victim = s.GetHeldVictim()) {
            p->mTetherAnchor = victim->mPosF;
        }
    }
    p->mSuperFlashFrozenMask = s.mSuperFlashFrozenMask;
    if (p->mSuperFlashFrozenMask != 0) {
        const bool owner = FighterSceneQueries::Get().GetSuperFlashActiveSprite() == &s;
        if (s.mSuperFlashOwnMask != 0 || owner || s.mIgnoresSuperFlash) {
            p->mIgnoresSuperFlash = true;
        }
    }
    if (p->Slot(SKIPPED) != 0.0f) {
        p->Update(false, false);
    }
    return p;
}

void ZSprite::CreateProjectiles(const ProjectileInfo* first) {
    const ZSprite* leader = GetLeader();
    if (leader == nullptr || leader->mData == nullptr || leader->mData->GetChildren().empty()) {
        return;
    }
    static const uint32_t kSuper = DJB2Hash("Super");
    int guard = 0;
    for (const ProjectileInfo* r = first; r != nullptr && guard < ProjectileInfo::kMaxChainLength;
         r = r->mNext.get(), ++guard) {
        ZSprite* p =
            CreateProjectileByType(r->mChildIndex, r->mOffset, true, r->mSlotOps.get(), nullptr);
        if (p == nullptr) {
            continue;
        }
        if (IsOwnLeader()) {
            p->mSharedJuggleMark = mSharedJuggleMark;
            p->mSpawnFromCharacter = true;
            p->mSpawningState = mState;
            p->mSpawnerComboStage = Slot(CombatSlots::ROUNDOVER) < 0.0f ? -1 : mComboStage;
            p->mSpawnerPastStage4 = mComboStage > 4 && !mIPSForceAdvance;
            if (Slot(CombatSlots::ROUNDOVER) == 0.0f) {
                p->mSpawnerWasPoint = Slot(ISPOINT) != 0.0f;
            }
            if (mJuggleLimited) {
                p->mSpawnKind = 2;
            } else if (mState != nullptr && mState->GetJuggleLimitHash() != 0) {
                p->mSpawnKind = 1;
            } else if (CurrentStateHasTag(kSuper)) {
                p->mSpawnKind = 3;
            }
        } else if (mSpawningState != nullptr && mSpawnKind != 0) {
            p->mSharedJuggleMark = mSharedJuggleMark;
            p->mSpawnFromCharacter = mSpawnFromCharacter;
            p->mSpawnerWasPoint = mSpawnerWasPoint;
            p->mSpawnerPastStage4 = mSpawnerPastStage4;
            p->mSpawnerComboStage = mSpawnerComboStage;
            p->mSpawnKind = mSpawnKind;
            p->mSpawningState = mSpawningState;
        }
    }
}
