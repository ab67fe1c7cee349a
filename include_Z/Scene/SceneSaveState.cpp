#include "include_Z/Scene/SceneSaveState.h"

#include <cstring>

#include "include_Z/Character/SlotValueHolder.h"

#include "morvane/poison_clock.h"

namespace {

class Digest final {
public:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "digested as bytes");
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char b : bytes) {
            mHash = (mHash ^ b) * 16777619u;
        }
    }
    uint32_t Value() const { return mHash; }

private:
    uint32_t mHash = 2166136261u;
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
        for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
            d.Add(s.Slot(n));
        }
        for (int n = 0; n < SlotValueHolder::kNumFlags; ++n) {
            d.Add(s.mSlots.GetCurrentValueOfFlag(n));
        }
    }
    return d.Value();
}
