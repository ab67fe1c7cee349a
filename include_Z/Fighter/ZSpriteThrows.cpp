// Throws: taking an object as a held victim and letting it go. A held victim's moves are passed
// down the chain of held victims (a thrown thrower carries its own victim along).
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Applies `top`'s pending move at once and carries it down `depth` further held victims at
// once; the object below that depth takes it through ApplyPositionChanges. Afterwards the
// pending moves of the objects moved at once are cleared.
void ChainMove(ZSprite* top, int depth) {
    ZSprite* chain[8] = {};
    int n = 0;
    top->ChangePositionImmediate(top->mPendingMove);
    chain[n++] = top;
    ZSprite* holder = top;
    for (int i = 0; i <= depth; ++i) {
        ZSprite* v = holder->GetHeldVictim();
        if (v == nullptr || v == top) {
            break;
        }
        v->mPendingMove.x += holder->mPendingMove.x;
        v->mPendingMove.y += holder->mPendingMove.y;
        if (i == depth) {
            v->ApplyPositionChanges();
            break;
        }
        v->ChangePositionImmediate(v->mPendingMove);
        chain[n++] = v;
        holder = v;
    }
    for (int i = 0; i < n; ++i) {
        chain[i]->mPendingMove = {};
    }
}

void LetGo(ZSprite* victim, ZSprite* thrower, int depth) {
    if (thrower != nullptr && thrower->mHeldVictim == victim->mIndex) {
        thrower->mHeldVictim = ZSprite::kNone;
        thrower->mThrowVictim = ZSprite::kNone;
    }
    victim->mThrower = ZSprite::kNone;
    ChainMove(victim, depth);
    victim->SetSlot(THROWN, 0.0f);
    victim->SetSlot(CombatSlots::THROWFATAL, 0.0f);
}

}  // namespace

void ZSprite::getThrownBy(ZSprite* thrower) {
    if (ZSprite* old = GetThrower()) {
        LetGo(this, old, 5);
    } else if (mThrower != kNone) {
        LetGo(this, nullptr, 5);
    }
    mThrower = thrower != nullptr ? thrower->mIndex : kNone;
    SpriteState* previous = mState;
    if (mData != nullptr && mData->GetThrownState() != nullptr) {
        mState = mData->GetThrownState();
        RestartAnimAndFixSlots(previous);
    }
    SetSlot(THROWN, 1.0f);
    if (mWasTouched || mWasBlocked || Slot(GOTHIT) != 0.0f || Slot(BLOCKED) != 0.0f) {
        SetSlot(HITPAUSE, 0.0f);
        SetSlot(GOTHIT, 0.0f);
        SetSlot(BLOCKED, 0.0f);
        mWasTouched = mWasBlocked = false;
    }
    mTransitionEntered.reset();
    mTransitionLatched = false;
}

void ZSprite::getUnThrownBy(ZSprite* thrower) {
    if (thrower == nullptr || mThrower != thrower->mIndex) {
        return;
    }
    LetGo(this, thrower, 4);
}
