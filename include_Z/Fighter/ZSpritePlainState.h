#pragma once
// The values of a fight object that a fight frame changes and that are plain bytes: links as
// storage indices, positions, counters, flags, sets and transition bits. ZSprite inherits them,
// so its code names them as its own members, while a copy or a savestate checksum takes them as
// one block of bytes. The block holds no pointer and no padding: members go from the widest to
// the narrowest, the trailing room is a zero member and the size is asserted, so two equal
// objects have equal bytes. A member added here keeps that order and the size assert true; a
// member that is not plain bytes belongs in ZSprite itself, with its own copy and checksum.

#include <array>
#include <bitset>
#include <cstdint>
#include <type_traits>

#include "include_Z/Character/Animation.h"
#include "system/float_point_struct.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

// A small ordered set of u32 kept inline, so that copying an object allocates nothing. Room past
// `count` is always zero, so the set's bytes are its content.
template <int N>
struct InlineHashSet {
    std::array<uint32_t, N> items{};
    int32_t count = 0;

    bool Contains(uint32_t h) const;
    // False when the set is full (the hash is then not kept).
    bool Insert(uint32_t h);
    void Erase(uint32_t h);
    void Clear();
    bool Empty() const { return count == 0; }
};

struct ZSpritePlainState {
    // Storage index of an object; kNone for no object.
    using Index = int32_t;
    static constexpr Index kNone = -1;
    // Transition bits kept per object; transitions past this many are never entered.
    static constexpr int kMaxTransitions = 256;
    static constexpr int kMaxForbiddenTags = 32;
    static constexpr int kMaxJuggleLimits = 32;

    std::bitset<kMaxTransitions> mTransitionEntered;

    Index mLeader = kNone;
    Index mEnemy = kNone;
    Index mThrowVictim = kNone;
    Index mAttacker = kNone;
    Index mParent = kNone;
    Index mThrower = kNone;
    Index mHeldVictim = kNone;
    Index mPushbackTarget = kNone;
    Index mComboEnemy = kNone;
    uint32_t mGUID = 0;
    float_point_struct mPosF;
    int_point_struct mPos;
    float_point_struct mTetherAnchor;
    int_point_struct mCollisionPos;
    int_rect_struct mCollisionExtent;
    float_point_struct mPendingMove;
    int32_t mComboStage = 0;
    int32_t mPendingComboStage = 0;
    InlineHashSet<kMaxJuggleLimits> mJuggleLimits;
    int32_t mLastHitHitpause = 0;
    int32_t mComboHits = 0;
    std::array<int32_t, 2> mIPSValues{};
    float mPalFXCycle = 0.0f;
    int32_t mNumTransitionBits = 0;
    Animation::Animation_status_struct mAnimStatus;
    int_rect_struct mExtent;
    InlineHashSet<kMaxForbiddenTags> mForbiddenTags;
    int32_t mSpawnerComboStage = 0;
    int32_t mSpawnKind = 0;

    uint16_t mFloorBarrier = 0;
    uint16_t mPalFXFrames = 0;
    uint16_t mOutlineBandTimer = 0;
    uint16_t mOutlineBandIndex = 0;

    uint8_t mTimerTicks = 0;
    uint8_t mComboId = 0;
    uint8_t mComboEnemyId = 0;
    uint8_t mSuperFlashOwnMask = 0;
    uint8_t mSuperFlashFrozenMask = 0;
    int8_t mStickHoldFrames = 0;
    int8_t mStickRotation = 0;
    int8_t mStickLastDir = -1;
    uint8_t mDrawLayer = 4;
    int8_t mSoundChannel = -11;

    bool mCollisionPushes = false;
    bool mSolid = false;
    bool mAIInput = false;
    bool mHitActive = false;
    bool mHitLanded = false;
    bool mLastHitBlocked = false;
    bool mWhiffContactMade = false;
    bool mJuggleLimited = false;
    bool mIPSJugglePending = false;
    bool mAirborneAtStageStep = false;
    bool mContinuingCombo = false;
    bool mIPSForceAdvance = false;
    bool mIPSTrigger = false;
    bool mIPSTriggerSeen = false;
    bool mComboStageChanged = false;
    bool mIPSCheckJuggle = false;
    bool mWasTouched = false;
    bool mWasBlocked = false;
    bool mInAttackHitpause = false;
    bool mTransitionLatched = false;
    bool mEnded = false;
    bool mReleased = false;
    bool mBlockingAllowed = true;
    bool mAttackSignal = false;
    bool mAssistMarker = false;
    bool mSuperKO = false;
    bool mSharedJuggleMark = false;
    bool mIgnoresSuperFlash = false;
    bool mComboHitsWereNonzero = false;
    bool mAllyReportDone = false;
    bool mStateVisible = false;
    bool mSpawnFromCharacter = false;
    bool mSpawnerWasPoint = false;
    bool mSpawnerPastStage4 = false;
    // The point leads its assists in the fight's update order this frame: set on entering a
    // state tagged "GoesFirst" (a character's moves that must act before its assists react, such
    // as a tag-in), cleared on entering any other state.
    bool mGoesFirst = false;

    // Room up to the block's 8-byte alignment; always zero.
    std::array<uint8_t, 3> mZeroFill{};
};

static_assert(std::is_trivially_copyable<ZSpritePlainState>::value,
              "a fight object's plain values are copied as bytes");
static_assert(sizeof(Animation::Animation_status_struct) == 16 &&
                  sizeof(InlineHashSet<ZSpritePlainState::kMaxJuggleLimits>) == 132 &&
                  sizeof(InlineHashSet<ZSpritePlainState::kMaxForbiddenTags>) == 132,
              "the nested records have no padding");
static_assert(sizeof(ZSpritePlainState) == 32 + 4 * 108 + 2 * 4 + 1 * 10 + 35 * sizeof(bool) + 3,
              "the plain values have no padding: widest first, the fill closes the block");
