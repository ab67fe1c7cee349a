#pragma once
// The fields a fight object's savestate carries, named, in one fixed order: the one list that
// the object's flat image (ZSprite::saveStateHelper) and the savestate comparator walk. `v` is
// called as v(name, field) for each plain field, with the variable set and the input history
// among them; the storage index is not listed (it is the element's place, never restored).
// A field added to ZSpritePlainState (copied and checksummed with the block), or to ZSprite with
// its own copy and checksum, belongs here too; a test checks that every field listed here
// reaches the savestate checksum. The two visitors below write
// and read the flat image; fields with padding or unused room are imaged member by member, so an
// image holds no uninitialised byte and two equal objects give equal images.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"

template <class S, class V>
void VisitSavestateFields(S& s, V& v) {
    v("mSlots", s.mSlots);
    v("mLeader", s.mLeader);
    v("mEnemy", s.mEnemy);
    v("mThrowVictim", s.mThrowVictim);
    v("mAttacker", s.mAttacker);
    v("mParent", s.mParent);
    v("mState", s.mState);
    v("mGUID", s.mGUID);
    v("mPosF", s.mPosF);
    v("mPos", s.mPos);
    v("mTetherAnchor", s.mTetherAnchor);
    v("mCollisionPos", s.mCollisionPos);
    v("mCollisionExtent", s.mCollisionExtent);
    v("mCollisionPushes", s.mCollisionPushes);
    v("mPendingMove", s.mPendingMove);
    v("mData", s.mData);
    v("mThrower", s.mThrower);
    v("mHeldVictim", s.mHeldVictim);
    v("mTimerTicks", s.mTimerTicks);
    v("mComboId", s.mComboId);
    v("mComboEnemyId", s.mComboEnemyId);
    v("mSuperFlashOwnMask", s.mSuperFlashOwnMask);
    v("mSuperFlashFrozenMask", s.mSuperFlashFrozenMask);
    v("mStickHoldFrames", s.mStickHoldFrames);
    v("mStickRotation", s.mStickRotation);
    v("mStickLastDir", s.mStickLastDir);
    v("mDrawLayer", s.mDrawLayer);
    v("mSoundChannel", s.mSoundChannel);
    v("mFloorBarrier", s.mFloorBarrier);
    v("mPalFXFrames", s.mPalFXFrames);
    v("mOutlineBandTimer", s.mOutlineBandTimer);
    v("mOutlineBandIndex", s.mOutlineBandIndex);
    v("mComboStage", s.mComboStage);
    v("mPendingComboStage", s.mPendingComboStage);
    v("mJuggleLimits", s.mJuggleLimits);
    v("mSolid", s.mSolid);
    v("mAIInput", s.mAIInput);
    v("mHitActive", s.mHitActive);
    v("mHitLanded", s.mHitLanded);
    v("mLastHitBlocked", s.mLastHitBlocked);
    v("mWhiffContactMade", s.mWhiffContactMade);
    v("mJuggleLimited", s.mJuggleLimited);
    v("mIPSJugglePending", s.mIPSJugglePending);
    v("mAirborneAtStageStep", s.mAirborneAtStageStep);
    v("mContinuingCombo", s.mContinuingCombo);
    v("mIPSForceAdvance", s.mIPSForceAdvance);
    v("mIPSTrigger", s.mIPSTrigger);
    v("mIPSTriggerSeen", s.mIPSTriggerSeen);
    v("mComboStageChanged", s.mComboStageChanged);
    v("mIPSCheckJuggle", s.mIPSCheckJuggle);
    v("mWasTouched", s.mWasTouched);
    v("mWasBlocked", s.mWasBlocked);
    v("mInAttackHitpause", s.mInAttackHitpause);
    v("mTransitionLatched", s.mTransitionLatched);
    v("mEnded", s.mEnded);
    v("mReleased", s.mReleased);
    v("mBlockingAllowed", s.mBlockingAllowed);
    v("mAttackSignal", s.mAttackSignal);
    v("mAssistMarker", s.mAssistMarker);
    v("mSuperKO", s.mSuperKO);
    v("mSharedJuggleMark", s.mSharedJuggleMark);
    v("mIgnoresSuperFlash", s.mIgnoresSuperFlash);
    v("mComboHitsWereNonzero", s.mComboHitsWereNonzero);
    v("mAllyReportDone", s.mAllyReportDone);
    v("mStateVisible", s.mStateVisible);
    v("mGoesFirst", s.mGoesFirst);
    v("mLastHitHitpause", s.mLastHitHitpause);
    v("mComboHits", s.mComboHits);
    v("mIPSValues", s.mIPSValues);
    v("mPalFXCycle", s.mPalFXCycle);
    v("mCurrentHit", s.mCurrentHit);
    v("mPushbackTarget", s.mPushbackTarget);
    v("mLastHitSlotOps", s.mLastHitSlotOps);
    v("mHitCounter", s.mHitCounter);
    v("mComboEnemy", s.mComboEnemy);
    v("mPalFXSource", s.mPalFXSource);
    v("mLastAttackerData", s.mLastAttackerData);
    v("mTransitionEntered", s.mTransitionEntered);
    v("mNumTransitionBits", s.mNumTransitionBits);
    v("mAnimStatus", s.mAnimStatus);
    v("mInputHistory", s.mInputHistory);
    v("mExtent", s.mExtent);
    v("mForbiddenTags", s.mForbiddenTags);
    v("mSpawnFromCharacter", s.mSpawnFromCharacter);
    v("mSpawnerWasPoint", s.mSpawnerWasPoint);
    v("mSpawnerPastStage4", s.mSpawnerPastStage4);
    v("mSpawnerComboStage", s.mSpawnerComboStage);
    v("mSpawnKind", s.mSpawnKind);
    v("mSpawningState", s.mSpawningState);
}

// Appends each field's image to `bytes`, remembering where each named field starts.
class SavestateImageWriter final {
public:
    struct Field {
        const char* name;
        size_t offset;
        size_t size;
    };

    std::vector<uint8_t> bytes;
    std::vector<Field> fields;

    template <class T>
    void operator()(const char* name, const T& field) {
        const size_t start = bytes.size();
        Put(field);
        fields.push_back({name, start, bytes.size() - start});
    }

private:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "imaged fields are plain values");
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    template <int N>
    void Put(const InlineHashSet<N>& set) {
        Put(set.count);
        for (int i = 0; i < N; ++i) {
            Put(i < set.count ? set.items[static_cast<size_t>(i)] : 0u);
        }
    }
    void Put(const Animation::Animation_status_struct& status) {
        Put(status.frameIndex);
        Put(status.framesLeft);
        Put(status.frameDuration);
        Put(static_cast<uint8_t>(status.newHit ? 1 : 0));
    }
    void Put(const SlotValueHolder& holder) {
        for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
            Put(holder.GetAsHashCurrentValueOf(n));
        }
        for (int g = 0; g < SlotValueHolder::kNumFlagGroups; ++g) {
            Put(holder.GetFlagGroup(g));
        }
    }
    void Put(const ZInputRingBuffer& history) {
        const int n = static_cast<int>(history.Size());
        Put(static_cast<int32_t>(n));
        // Oldest first, so that a reader can enqueue them in order.
        for (int i = n - 1; i >= 0; --i) {
            unsigned char image[ZInput::kSerializedSize];
            unsigned char* cursor = image;
            history.GetNthNoWrap(i)->Serialize(cursor);
            for (unsigned char b : image) {
                Put(b);
            }
        }
    }
};

// Reads an image made by SavestateImageWriter back into an object, advancing `cursor`.
class SavestateImageReader final {
public:
    explicit SavestateImageReader(uint8_t** cursor) : mCursor(cursor) {}

    template <class T>
    void operator()(const char* /*name*/, T& field) {
        Get(field);
    }

private:
    template <class T>
    void Get(T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "imaged fields are plain values");
        std::memcpy(&value, *mCursor, sizeof(T));
        *mCursor += sizeof(T);
    }
    template <int N>
    void Get(InlineHashSet<N>& set) {
        Get(set.count);
        for (int i = 0; i < N; ++i) {
            Get(set.items[static_cast<size_t>(i)]);
        }
    }
    void Get(Animation::Animation_status_struct& status) {
        Get(status.frameIndex);
        Get(status.framesLeft);
        Get(status.frameDuration);
        uint8_t newHit = 0;
        Get(newHit);
        status.newHit = newHit != 0;
    }
    void Get(SlotValueHolder& holder) {
        for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
            uint32_t bits = 0;
            Get(bits);
            holder.SetAsHashCurrentValueOf(n, bits);
        }
        for (int g = 0; g < SlotValueHolder::kNumFlagGroups; ++g) {
            uint32_t bits = 0;
            Get(bits);
            holder.SetFlagGroup(g, bits);
        }
    }
    void Get(ZInputRingBuffer& history) {
        int32_t n = 0;
        Get(n);
        // A history is a motion length long; anything else is not an image of this kind.
        if (n < 0 || n > kMaxHistory) {
            n = 0;
        }
        if (static_cast<size_t>(n) != history.Size()) {
            history.ResizeAndFill(static_cast<unsigned long>(n), ZInput(8, true));
        }
        history.Restart();
        for (int32_t i = 0; i < n; ++i) {
            ZInput input;
            input.Deserialize(*mCursor);
            history.Enqueue(input);
        }
    }

    static constexpr int32_t kMaxHistory = 1 << 16;
    uint8_t** mCursor;
};
