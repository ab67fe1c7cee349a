/*
 * Runs the life of one fight object: it is set up, restarted, copied and retired here, linked to
 * other objects and asked about its state, frame, tags and palette. Links are stored as element
 * indices, which Link turns into pointers through the current list when they are needed. The slot
 * holder is given the links separately, so SyncHolderLinks has to follow a change of link before
 * slots are looked up through it. SetSpriteData, initZMotionList and restart belong in that order,
 * since the history is sized from the definition and restart refills it at that size.
 */
#include "include_Z/Fighter/ZSprite.h"

#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

// Character files needing more are refused at load, so a fight never drops a transition or a
// juggle limit; a team of three shares one juggle record through tag-ins.
static_assert(ZSpritePlainState::kMaxTransitions >= SpriteData::kMaxTransitionsPerState,
              "every transition a loaded state has gets a bit");
static_assert(ZSpritePlainState::kMaxJuggleLimits >= 3 * SpriteData::kMaxJuggleLimitHashes,
              "a team's juggle limits fit one record");

using namespace FighterSlots;

// The first count items are kept in ascending order, which the binary search relies on; entries
// behind them are not searched.
template <int N>
bool InlineHashSet<N>::Contains(uint32_t h) const {
    return std::binary_search(items.begin(), items.begin() + count, h);
}

// Answers whether the hash is in the set afterwards, so false means that the set is full. With 10
// and 30 stored, inserting 20 finds the place of 30, moves 30 up by one and leaves 10, 20, 30.
template <int N>
bool InlineHashSet<N>::Insert(uint32_t h) {
    auto end = items.begin() + count;
    auto at = std::lower_bound(items.begin(), end, h);
    // Tested before the capacity, so that a full set still answers true for a hash it already
    // holds.
    if (at != end && *at == h) {
        return true;
    }
    if (count == N) {
        return false;
    }
    // The target overlaps the source one place to the right; a copy from the front would overwrite
    // entries not yet moved.
    std::copy_backward(at, end, end + 1);
    *at = h;
    ++count;
    return true;
}

template <int N>
void InlineHashSet<N>::Erase(uint32_t h) {
    auto end = items.begin() + count;
    auto at = std::lower_bound(items.begin(), end, h);
    if (at != end && *at == h) {
        std::copy(at + 1, end, at);
        --count;
        // The freed entry returns to zero, as in Clear, so what lies behind count does not depend
        // on earlier erasures.
        items[static_cast<size_t>(count)] = 0;
    }
}

template <int N>
void InlineHashSet<N>::Clear() {
    items.fill(0);
    count = 0;
}

// The member bodies stand in this source file, so this size is instantiated here for other files
// to link against.
template struct InlineHashSet<ZSprite::kMaxForbiddenTags>;

bool ZSprite::_bDisallowButtonPresses = false;
bool ZSprite::_bDoNotActOnNewInputs = false;
int32_t ZSprite::_maxCameraShakeWanted = 0;
const uint32_t ZSprite::DODOV_EVENT_WANTED_HASH = DJB2Hash("ChildIsDodovEvent");

// The list is a function-local static, so callers may keep the pointer; null means that the
// definition has no bands.
const std::vector<int>* ZSprite::SuperOutlineBands(uint32_t nameHash) {
    static const uint32_t kRirur = DJB2Hash("Rirur");
    static const std::vector<int> kRirurBands = {38, 39, 40, 41, 42, 43, 44};
    return nameHash == kRirur ? &kRirurBands : nullptr;
}

int ZSprite::SuperOutlineSlotCondition(uint32_t nameHash) {
    static const uint32_t kRirur = DJB2Hash("Rirur");
    return nameHash == kRirur ? 99 : -1;
}

ZSprite::ZSprite() {
    standardInits(false);
}

ZSprite::ZSprite(SpriteData* data) {
    standardInits(false);
    mData = data;
    mSoundChannel = -12;
    if (data != nullptr) {
        // The definition's defaults replace the values standardInits has just written, so this has
        // to come after it; without a definition those values stay.
        mSlots.SetDefaults(&data->mSlots);
        mSlots.ResetCurrentSlotsToDefaultValues();
        mDrawLayer = data->GetDefaultLayer();
        mExtent = data->GetDefaultExtent();
    }
}

// The base is constructed afresh instead of copied. standardInits also takes an id from the
// current list, so even a temporary copy uses one up.
ZSprite::ZSprite(const ZSprite& other) : SlotValueOwner() {
    standardInits(false);
    CopyFrom(other);
}

ZSprite& ZSprite::operator=(const ZSprite& other) {
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

ZSprite::~ZSprite() = default;

void ZSprite::standardInits(bool noSolidity) {
    mSlots.SetOwner(this);
    ChooseNewGUID();
    mSlots.ResetAllFlagsToZero();
    mSlots.ResetAllSlotValuesToZero();
    // All slots are zero at this point, so the ones whose neutral value is not zero are set here.
    // With XSCALE left at zero, for example, GetThrowPtOffset would put every point at x 0, and
    // ALPHA at zero would make getAlphaValue answer 0.
    SetSlot(FACINGDIR, 1.0f);
    SetSlot(SPRITESTATE, 2.0f);
    SetSlot(LIFEBAR, 14300.0f);
    SetSlot(REDLIFE, 14300.0f);
    SetSlot(DAMAGEMULT, 1.0f);
    SetSlot(ASSISTDMGMOD, 1.06f);
    SetSlot(XSCALE, 1.0f);
    SetSlot(YSCALE, 1.0f);
    SetSlot(ALPHA, 1.0f);
    SetSlot(WEIGHT, 1.0f);
    SetSlot(FRICTION, 1.0f);
    SetSlot(DAMAGESCALE, 1.0f);
    SetSlot(THROWCAMXPCT, 0.75f);
    SetSlot(THROWCAMYPCT, 0.3f);
    if (!noSolidity) {
        SetSlot(SOLIDFLOOR, 1.0f);
        SetSlot(SOLIDWALLS, 1.0f);
    }
    // A new object is its own leader and parent; GetPaletteEntryValue takes an object that is its
    // own parent as the end of the chain.
    mLeader = mParent = mIndex;
    mEnemy = kNone;
    mCurrentHit = nullptr;
    mLastHitSlotOps = nullptr;
    mJuggleLimits.Clear();
    mSoundChannel = -11;
    mStickLastDir = -1;
    mBlockingAllowed = true;
    mOutlineBandTimer = 0;
    mOutlineBandIndex = 0;
}

void ZSprite::ChooseNewGUID() {
    ZSpriteListManager* list = ZSpriteListManager::Current();
    // Outside a fight there is no id counter: the object gets 0, which no handle accepts.
    mGUID = list != nullptr ? list->TakeNextGUID() : 0;
}

// Changes only the definition and the defaults. The current slot values stay until restart loads
// the new defaults into them.
void ZSprite::SetSpriteData(SpriteData* data) {
    mData = data;
    mSlots.SetDefaults(data != nullptr ? &data->mSlots : nullptr);
}

// Puts the object back into its definition's start state at pos. The id, the leader, parent and
// enemy links and the forbidden tags are left alone, so a caller that wants them changed has to do
// it separately.
void ZSprite::restart(bool faceLeft, int_point_struct pos) {
    // Read before the reset, which would put the definition's default in its place.
    const float playerNum = Slot(PLAYERNUM);
    mSlots.ResetCurrentSlotsToDefaultValues();
    SetSlot(PLAYERNUM, playerNum);
    SetSlot(TOTALSTUN, 0.0f);
    if (faceLeft) {
        SetSlot(FACINGDIR, -1.0f);
    }
    mSlots.ResetAllFlagsToZero();
    mHeldVictim = mThrowVictim = mThrower = mAttacker = kNone;
    mDrawLayer = mData != nullptr ? mData->GetDefaultLayer() : 4;
    mPos = pos;
    mPosF = {static_cast<float>(pos.x), static_cast<float>(pos.y)};
    mTetherAnchor = {};
    mPendingMove = {};
    mCollisionPos = {};
    mCollisionExtent = {};
    mCollisionPushes = false;
    mState = mData != nullptr ? mData->GetStartState() : nullptr;
    mSpawnFromCharacter = mSpawnerWasPoint = mSpawnerPastStage4 = false;
    mSpawnerComboStage = 0;
    mSpawnKind = 0;
    mSpawningState = nullptr;
    mFloorBarrier = 0;
    mPalFXFrames = 0;
    mPalFXCycle = 0.0f;
    mTimerTicks = 0;
    mComboStage = 0;
    mPendingComboStage = 0;
    mLastHitHitpause = 0;
    mIPSValues[1] = 0;
    // Only these bits survive a restart.
    const bool ai = mAIInput, blocking = mBlockingAllowed, force = mIPSForceAdvance,
               trigger = mIPSTrigger, seen = mIPSTriggerSeen, changed = mComboStageChanged,
               checkJuggle = mIPSCheckJuggle;
    mHitActive = mHitLanded = mLastHitBlocked = mWhiffContactMade = mJuggleLimited = false;
    mIPSJugglePending = mAirborneAtStageStep = mContinuingCombo = false;
    mWasTouched = mWasBlocked = mInAttackHitpause = mTransitionLatched = mEnded = false;
    mReleased = mAttackSignal = mAssistMarker = mSuperKO = mSharedJuggleMark = false;
    mIgnoresSuperFlash = mComboHitsWereNonzero = mAllyReportDone = mStateVisible = false;
    mGoesFirst = false;
    mSolid = true;
    mAIInput = ai;
    mBlockingAllowed = blocking;
    mIPSForceAdvance = force;
    mIPSTrigger = trigger;
    mIPSTriggerSeen = seen;
    mComboStageChanged = changed;
    mIPSCheckJuggle = checkJuggle;
    mJuggleLimits.Clear();
    mSuperFlashOwnMask = mSuperFlashFrozenMask = 0;
    mExtent = mData != nullptr ? mData->GetDefaultExtent() : int_rect_struct{};
    // The restart always ends a combo.
    ++mComboId;
    mComboHits = 0;
    mStickHoldFrames = 0;
    mStickRotation = 0;
    mStickLastDir = -1;
    mComboEnemyId = 0;
    mComboEnemy = mPushbackTarget = kNone;
    mPalFXSource = mLastAttackerData = nullptr;
    if (mState != nullptr && mState->mAnimation) {
        const Animation& anim = *mState->mAnimation;
        anim.RestartFor(mAnimStatus);
        // The limit is set one above the repeats reported after the restart, so RestartFor has to
        // come first: a report of 0 gives a limit of 1.
        anim.SetMaxRepeatsFor(mAnimStatus, anim.RepeatsFor(mAnimStatus) + 1);
    }
    mTransitionEntered.reset();
    mTransitionLatched = false;
    // Refills the history but keeps its length, so initZMotionList must already have sized it for
    // this definition.
    resetZMotionList();
    mCurrentHit = nullptr;
    mLastHitSlotOps = nullptr;
}

// Retires the object. An id of 0 matches no handle, and with no transition bits and an empty
// history the object needs initZMotionList before it is used again.
void ZSprite::cleanup() {
    mInputHistory.Clear();
    mSoundChannel = -14;
    mGUID = 0;
    mAIInput = false;
    mAssistMarker = mSuperKO = mIgnoresSuperFlash = mAllyReportDone = mStateVisible = false;
    mGoesFirst = false;
    mTransitionEntered.reset();
    mNumTransitionBits = 0;
}

void ZSprite::initZMotionList() {
    if (mEnded || mData == nullptr) {
        return;
    }
    // The count of transition bits is capped at kMaxTransitions, whatever the definition reports.
    mNumTransitionBits = std::min(mData->MaxTransitionsFromAState(), kMaxTransitions);
    mTransitionEntered.reset();
    mTransitionLatched = false;
    const unsigned long length = mData->motionLength();
    if (length > 0) {
        mInputHistory.ResizeAndFill(length, ZInput(8, true));
        mInputHistory.Restart();
    } else {
        mInputHistory.Clear();
    }
}

void ZSprite::resetZMotionList() {
    if (mInputHistory.Size() > 0) {
        mInputHistory.SetAll(ZInput(8, true));
    }
    mInputHistory.Restart();
}

// Removes the links to an object that is leaving. It reads the leaver's own leader and parent to
// find replacements, so it must run while those are still intact.
void ZSprite::OtherSpriteDeleted(const ZSprite* gone) {
    if (gone == nullptr) {
        return;
    }
    const Index g = gone->mIndex;
    if (mEnemy == g) {
        // The leaver's leader takes over as enemy: if enemy 4 was led by 2, the enemy becomes 2.
        // If 4 led itself, no enemy is left.
        mEnemy = gone->mLeader == g ? kNone : gone->mLeader;
    }
    if (mAttacker == g) {
        mAttacker = kNone;
    }
    if (mPushbackTarget == g) {
        mPushbackTarget = kNone;
    }
    if (mComboEnemy == g) {
        mComboEnemy = kNone;
    }
    if (mParent == g) {
        // The grandparent takes over as parent; if the leaver was its own parent, this object
        // becomes its own parent too.
        mParent = gone->mParent == g ? mIndex : gone->mParent;
    }
    if (mLeader == g) {
        // A leader that leaves makes the object lead itself rather than point at a free element.
        mLeader = mIndex;
    }
    if (mThrower == g) {
        mThrower = kNone;
    }
    if (mHeldVictim == g) {
        mHeldVictim = kNone;
    }
    if (mThrowVictim == g) {
        mThrowVictim = kNone;
    }
    SyncHolderLinks();
}

// Gives the target this object's definition, hit counter and family links but not its running
// state: the target gets a new id and restarts at the origin, facing as its defaults say. The
// links are synced last because restart clears the attacker and throw links.
void ZSprite::shallowCopy(ZSprite* target) const {
    if (target == nullptr) {
        return;
    }
    target->SetSpriteData(mData);
    target->mHitCounter = mHitCounter;
    target->mParent = mParent;
    target->mLeader = mLeader;
    target->mEnemy = mEnemy;
    target->initZMotionList();
    target->ChooseNewGUID();
    target->restart(false, int_point_struct{});
    target->SyncHolderLinks();
}

ZSprite* ZSprite::Link(Index i) const {
    if (i == kNone) {
        return nullptr;
    }
    // An object finds itself without the list, so links to itself work outside a fight too.
    if (i == mIndex) {
        return const_cast<ZSprite*>(this);
    }
    ZSpriteListManager* list = ZSpriteListManager::Current();
    return list != nullptr ? list->At(i) : nullptr;
}

// Hands the holder all the links and the defaults at once. Call it after changing any of the links
// passed here, or the holder goes on using the old index.
void ZSprite::SyncHolderLinks() {
    mSlots.SetLeader(mLeader);
    mSlots.SetEnemy(mEnemy);
    mSlots.SetThrowVictim(mThrowVictim);
    mSlots.SetAttacker(mAttacker);
    mSlots.SetParent(mParent);
    mSlots.SetDefaults(mData != nullptr ? &mData->mSlots : nullptr);
}

SlotValueHolder* ZSprite::GetLinkedHolder(int32_t link) const {
    ZSprite* s = Link(link);
    return s != nullptr ? &s->mSlots : nullptr;
}

// --- tags and assists

bool ZSprite::StateHasTag(const SpriteState* state, uint32_t hash) {
    return state != nullptr && state->HasTag(hash);
}

bool ZSprite::CurrentStateHasTag(uint32_t hash) const {
    return StateHasTag(mState, hash);
}

bool ZSprite::SpawningStateHasTag(uint32_t hash) const {
    return StateHasTag(mSpawningState, hash);
}

bool ZSprite::StateHasForbiddenTag(const SpriteState* state) const {
    if (state == nullptr || mForbiddenTags.Empty()) {
        return false;
    }
    for (uint32_t tag : state->mTags) {
        if (mForbiddenTags.Contains(tag)) {
            return true;
        }
    }
    return false;
}

// Applies only to an object that leads itself and is not on point, and looks only at the two
// assist tags; other forbidden tags are left to StateHasForbiddenTag.
bool ZSprite::HasAssistForbiddenTag(const SpriteState* state) const {
    if (state == nullptr || mForbiddenTags.Empty() || !IsOwnLeader() || Slot(ISPOINT) != 0.0f) {
        return false;
    }
    static const uint32_t kAssistCalled = DJB2Hash("AssistCalled");
    static const uint32_t kAlphaCounter = DJB2Hash("AlphaCounter");
    for (uint32_t tag : state->mTags) {
        if ((tag == kAssistCalled || tag == kAlphaCounter) && mForbiddenTags.Contains(tag)) {
            return true;
        }
    }
    return false;
}

// Answers -1, 0 or 1. An object without a state answers 1 before the lock is looked at, and the
// lock outranks whatever the state itself permits.
int ZSprite::GetAssistPermissions() const {
    if (mState == nullptr) {
        return 1;
    }
    if (SlotInt(INTERACT) & kExternalAssistLock) {
        return -1;
    }
    switch (mState->mAssistPermission) {
        case 0:
            return 0;
        case 1:
            return -1;
        case 2:
            return 1;
        case 3:
            // This permission depends on a slot, so the answer can change while the state stays
            // the same.
            return Slot(NORMALJUMP) > 0.0f ? 1 : 0;
        default:
            return 1;
    }
}

void ZSprite::ClearExternalAssistLock() {
    const int interact = SlotInt(INTERACT);
    if (interact & kExternalAssistLock) {
        // Subtracting removes the flag only because the test has just found it set; without the
        // test, a second call would spoil the other flags in the slot.
        SetSlot(INTERACT, static_cast<float>(interact - kExternalAssistLock));
    }
}

// The assist is stored as a transition number of one particular state, and the target of that
// transition is the answer. A negative number means that there is none.
SpriteState* ZSprite::GetAssistState() const {
    if (mData == nullptr || mData->GetAssistTransition() < 0 ||
        mData->GetAssistState() == nullptr) {
        return nullptr;
    }
    return mData->GetAssistState()->GetTransitionTarget(mData->GetAssistTransition());
}

// The marker alone is not enough: a state with the vulnerable tag turns the answer to false while
// the marker stays set.
bool ZSprite::IsAssistAndAttacking() const {
    static const uint32_t kWhenVulnerable = DJB2Hash("AssistMarkerWhenVulnerable");
    return mAssistMarker && !CurrentStateHasTag(kWhenVulnerable);
}

// --- queries

const FrameHolder* ZSprite::getCurrentFrameHolder() const {
    if (mState == nullptr || !mState->mAnimation) {
        return nullptr;
    }
    return mState->mAnimation->GetFrameHolderFor(mAnimStatus);
}

const AniFrame* ZSprite::getCurrentAniFrame() const {
    const FrameHolder* holder = getCurrentFrameHolder();
    return holder != nullptr ? holder->mFrame : nullptr;
}

// Counts from 1, so palette 0 of the definition is reported as 1, as is an object without a
// definition.
int ZSprite::GetCurrentPaletteNumber() const {
    return mData != nullptr ? mData->getPaletteNumber() + 1 : 1;
}

int ZSprite::getMaxLife() const {
    // Reads the default and not the current value, so losing life does not lower the maximum.
    return static_cast<int>(mSlots.GetDefaultValueOf(LIFEBAR));
}

int ZSprite::getLifeRemaining() const {
    return SlotInt(LIFEBAR);
}

void ZSprite::setHitPause(int n) {
    // A negative count is ignored and leaves the running pause as it is; zero ends it.
    if (n >= 0) {
        SetSlot(HITPAUSE, static_cast<float>(n));
    }
}

bool ZSprite::getRenderAtScreenCoords() const {
    return Slot(TETHEREDTO) == 3.0f;
}

int ZSprite::GetCurrentAFPicType() const {
    return Slot(USEALTFRAMES) != 0.0f ? 3 : 1;
}

unsigned ZSprite::getAlphaValue() const {
    // The fraction is cut off, not rounded: an alpha of 0.5 gives 127.5 and so 127.
    return static_cast<unsigned>(static_cast<double>(Slot(ALPHA)) * 255.0);
}

bool ZSprite::GetWasHitThisFrame() const {
    // A blocked touch does not count by itself, but a positive GOTHIT slot still makes the answer
    // true.
    if (mWasTouched && !mWasBlocked) {
        return true;
    }
    return Slot(GOTHIT) > 0.0f;
}

// Answers whether there was anything to clear, so a second call in a row gives false.
bool ZSprite::ClearLastHitSlotOps() {
    const bool had = mLastHitSlotOps != nullptr;
    mLastHitSlotOps = nullptr;
    return had;
}

void ZSprite::EndCurrentHit() {
    mHitActive = false;
    mCurrentHit = nullptr;
}

int ZSprite::GetPaletteFXCycleCount(int which) const {
    return which != 0 ? static_cast<int>(mPalFXCycle) : mPalFXFrames;
}

void ZSprite::setLastAttackerPaletteFXInfo(const ZSprite* a) {
    // The leader's definition is kept, not the attacker's own, so a hit by a spawned object counts
    // as its leader's. A null attacker clears the record.
    const ZSprite* leader = a != nullptr ? a->GetLeader() : nullptr;
    mLastAttackerData = leader != nullptr ? leader->mData : nullptr;
}

// True also covers a tag that was already forbidden. False means that the set is full, in which
// case the tag stays allowed and the failure is traced.
bool ZSprite::AddForbiddenTag(uint32_t hash) {
    if (mForbiddenTags.Insert(hash)) {
        return true;
    }
    ZOutputFunc("ZSprite::AddForbiddenTag: %s already forbids %d tags; tag %08x is not forbidden\n",
                mData != nullptr ? mData->getNameString().c_str() : "(no definition)",
                kMaxForbiddenTags, hash);
    return false;
}

SlotPointF ZSprite::GetThrowPtOffset(uint32_t pointHash) const {
    // The named point of the current frame measured from the frame's reference point (both are
    // stored relative to the set-0 centre), scaled, mirrored when facing left, and turned from
    // picture rows (down) into world y (up).
    const AniFrame* frame = getCurrentAniFrame();
    if (frame == nullptr) {
        return {};
    }
    const int_point_struct p = frame->GetPtByName(pointHash);
    const int_point_struct o = frame->GetCenterPt(0);
    // With a scale of 1.5, a point 5 columns from the reference gives 7.5, cut to 7, and -7 when
    // facing left. A point 20 rows above it has a difference of -20 and comes out as 20.
    const float x = std::trunc(Slot(XSCALE) * static_cast<float>(p.x - o.x));
    const float y = std::trunc(Slot(YSCALE) * static_cast<float>(p.y - o.y));
    return {FacingRight() ? x : -x, -y};
}

// Unlike GetThrowPtOffset, applies no scale, facing or reference point.
SlotPointI ZSprite::GetFRMPtRawValue(uint32_t pointHash) const {
    const AniFrame* frame = getCurrentAniFrame();
    if (frame == nullptr) {
        return {};
    }
    const int_point_struct p = frame->GetPtByNameRawValue(pointHash);
    return {p.x, p.y};
}

int ZSprite::GetPaletteEntryValue(int entry, int channel) const {
    if (entry < 0 || channel < 0 || channel > 2) {
        return 0;
    }
    // Parent links can form a cycle in a damaged fight; the walk gives up after this many.
    constexpr int kMaxParentHops = 1024;
    // A spawned object without colours of its own reads the first ancestor's that has some.
    const ZSprite* owner = this;
    for (int hops = 0; owner != nullptr && hops <= kMaxParentHops; ++hops) {
        if (owner->mData != nullptr && owner->mData->getCurrentPaletteNumEntries() > 0) {
            break;
        }
        const ZSprite* parent = owner->GetParent();
        // An object that is its own parent ends the search with null instead of being visited
        // again and again.
        owner = parent != owner ? parent : nullptr;
    }
    // If the walk ran out of hops, owner is an object without colours, and its entry count turns
    // every index away here.
    if (owner == nullptr || owner->mData == nullptr ||
        entry >= owner->mData->getCurrentPaletteNumEntries()) {
        return 0;
    }
    const uint32_t* colours = owner->mData->getCurrentPaletteData();
    if (colours == nullptr) {
        return 0;
    }
    // Entries are 0xAARRGGBB: channel 0 is red (with alpha above it), 1 green, 2 blue (with the
    // rest above it); the slot language keeps the low 8 bits.
    const uint32_t e = colours[entry];
    // For 0xFF804020, channel 0 gives 0xFF80, channel 1 gives 0x40 and channel 2 the whole word;
    // their low 8 bits are 0x80, 0x40 and 0x20.
    const uint32_t value = channel == 0 ? e >> 16 : (channel == 1 ? (e >> 8) & 255u : e);
    return static_cast<int>(value);
}

// A state number that yields no state gives false, because StateHasTag accepts null.
bool ZSprite::SpriteStateHasTag(int state, uint32_t tag) const {
    return mData != nullptr && StateHasTag(mData->GetStateByNumber(state), tag);
}
