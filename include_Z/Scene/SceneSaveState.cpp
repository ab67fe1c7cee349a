/*
 * Boils the state of a sprite list down to one 32-bit value, so two runs of a fight can be
 * compared by a single number. ObjectsDigest feeds the list's counters and then its objects, in
 * index order, to a Digest; single fields go through lane 0, the slot array through all four
 * lanes, and Value folds the lanes together. Each step builds on the one before, so the order of
 * the fields is part of the result.
 */
#include "include_Z/Scene/SceneSaveState.h"

#include <array>
#include <cstring>

#include "include_Z/Character/SlotValueHolder.h"

#include "morvane/poison_clock.h"

namespace {

// Word-wise in four independent lanes: a savestate is taken every frame, so the digest must
// stay a small part of it.
class Digest final {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "digested as bytes");
        static_assert(sizeof(T) <= sizeof(uint32_t), "one word at a time");
        // Zeroed first because a one-byte flag fills just one byte of the word; the rest would
        // otherwise be indeterminate.
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        Mix(word);
    }
    // `N` four-byte values by their bits, a multiple of the four lanes.
    template <class T, size_t N>
    void AddWords(const std::array<T, N>& values) {
        static_assert(sizeof(T) == sizeof(uint32_t), "one word each");
        static_assert(N % 4 == 0, "whole rounds of the four lanes");
        // Continues from the current lanes, so earlier Add calls still count. Element 5, for
        // example, goes into `b` in the second round.
        uint32_t a = mLanes[0], b = mLanes[1], c = mLanes[2], e = mLanes[3];
        for (size_t i = 0; i < N; i += 4) {
            a = (a ^ Bits(values[i])) * 16777619u;
            b = (b ^ Bits(values[i + 1])) * 16777619u;
            c = (c ^ Bits(values[i + 2])) * 16777619u;
            e = (e ^ Bits(values[i + 3])) * 16777619u;
        }
        mLanes = {{a, b, c, e}};
    }
    uint32_t Value() const {
        uint32_t h = 2166136261u;
        for (const uint32_t lane : mLanes) {
            // Multiplying carries bits upward only; the shift lets a lane's high bits reach the
            // low bits of the result.
            h = (h ^ lane ^ (lane >> 15)) * 16777619u;
        }
        return h;
    }

private:
    template <class T>
    static uint32_t Bits(T value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    }
    void Mix(uint32_t word) { mLanes[0] = (mLanes[0] ^ word) * 16777619u; }
    std::array<uint32_t, 4> mLanes{{2166136261u, 1u, 2u, 3u}};
};

}  // namespace

uint32_t SceneSaveState::ObjectsDigest(const ZSpriteListManager& list) {
    Digest d;
    d.Add(list.size());
    d.Add(list.mNextGUID);
    d.Add(list.FreeCount());
    for (unsigned i = 0; i < list.size(); ++i) {
        const ZSprite& s = list[i];
        d.Add(s.mReleased);
        // A released object counts by its flag alone, so leftover field values cannot make two
        // lists differ.
        if (s.mReleased) {
            continue;
        }
        d.Add(s.mEnded);
        d.Add(s.mGUID);
        d.Add(s.mPos.x);
        d.Add(s.mPos.y);
        d.Add(s.mPosF.x);
        d.Add(s.mPosF.y);
        d.Add(s.mPendingMove.x);
        d.Add(s.mPendingMove.y);
        for (const ZSprite::Index link : {s.mLeader, s.mEnemy, s.mThrowVictim, s.mAttacker,
                                          s.mParent, s.mThrower, s.mHeldVictim}) {
            d.Add(link);
        }
        d.Add(s.mSuperFlashOwnMask);
        d.Add(s.mSuperFlashFrozenMask);
        d.Add(s.mTimerTicks);
        d.Add(s.mComboStage);
        d.Add(s.mComboHits);
        d.Add(s.mAnimStatus.frameIndex);
        d.Add(s.mAnimStatus.framesLeft);
        d.Add(s.mAnimStatus.frameDuration);
        d.Add(s.mHitActive);
        d.Add(s.mHitLanded);
        d.AddWords(s.mSlots.Slots());
        for (const uint32_t group : s.mSlots.FlagGroups()) {
            d.Add(group);
        }
    }
    return d.Value();
}
