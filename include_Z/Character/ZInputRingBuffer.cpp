#include "include_Z/Character/ZInputRingBuffer.h"

#include "morvane/poison_clock.h"

ZInputRingBuffer::ZInputRingBuffer(unsigned long n, const ZInput& fill)
    : mInputs(n, fill), mMayHoldConditions(fill.GetSlotOpChain() != nullptr) {}

ZInputRingBuffer& ZInputRingBuffer::AssignWhole(const ZInputRingBuffer& other) {
    if (this == &other) {
        return *this;
    }
    mInputs = other.mInputs;
    mNewest = other.mNewest;
    mMayHoldConditions = other.mMayHoldConditions;
    return *this;
}

void ZInputRingBuffer::ResizeAndFill(unsigned long n, const ZInput& fill) {
    mInputs.assign(n, fill);
    mNewest = 0;
    mMayHoldConditions = fill.GetSlotOpChain() != nullptr;
}

void ZInputRingBuffer::SetAll(const ZInput& fill) {
    for (ZInput& in : mInputs) {
        in = fill;
    }
    mMayHoldConditions = fill.GetSlotOpChain() != nullptr;
}

void ZInputRingBuffer::Clear() {
    mInputs.clear();
    mNewest = 0;
    mMayHoldConditions = false;
}

bool ZInputRingBuffer::Enqueue(const ZInput& in) {
    if (mInputs.empty()) {
        return false;
    }
    mNewest = static_cast<int>((static_cast<size_t>(mNewest) + 1) % mInputs.size());
    mInputs[static_cast<size_t>(mNewest)] = in;
    mMayHoldConditions = mMayHoldConditions || in.GetSlotOpChain() != nullptr;
    return true;
}

const ZInput* ZInputRingBuffer::GetNth(int n) const {
    if (n < 0 || mInputs.empty()) {
        return nullptr;
    }
    const size_t length = mInputs.size();
    const size_t back = static_cast<size_t>(n) % length;
    return &mInputs[(length + static_cast<size_t>(mNewest) - back) % length];
}

const ZInput* ZInputRingBuffer::GetNthNoWrap(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= mInputs.size()) {
        return nullptr;
    }
    return GetNth(n);
}
