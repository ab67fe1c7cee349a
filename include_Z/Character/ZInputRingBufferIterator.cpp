#include "include_Z/Character/ZInputRingBufferIterator.h"

#include <climits>

#include "include_Z/Character/ZInputRingBuffer.h"

#include "morvane/poison_clock.h"

const ZInputValues* ZInputRingBufferIterator::Get() const {
    return mBuffer != nullptr ? mBuffer->GetNth(mFramesBack) : nullptr;
}

void ZInputRingBufferIterator::MoveToPrev(int k) {
    if (k > 0) {
        // Saturates so a far search cannot wrap to a negative position.
        mFramesBack = mFramesBack > INT_MAX - k ? INT_MAX : mFramesBack + k;
    }
}
