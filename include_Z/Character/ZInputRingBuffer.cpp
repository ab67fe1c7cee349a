#include "include_Z/Character/ZInputRingBuffer.h"

#include "morvane/poison_clock.h"

ZInputRingBuffer::ZInputRingBuffer(unsigned long n, const ZInput& fill)
    : mInputs(n, fill), mMayHoldConditions(fill.GetSlotOpChain() != nullptr) {}

ZInputRingBuffer& ZInputRingBuffer::operator=(const ZInputRingBuffer& other) {
    if (this == &other) {
        return *this;
    }
    if (mMayHoldConditions || other.mMayHoldConditions || mInputs.size() != other.mInputs.size()) {
        mInputs = other.mInputs;
    } else {
        // Through local pointers: the copies could otherwise reach the vectors' own members,
        // which would be read again for every input.
        ZInput* to = mInputs.data();
        const ZInput* from = other.mInputs.data();
        const size_t count = mInputs.size();
        for (size_t i = 0; i < count; ++i) {
            to[i].CopyValuesFrom(from[i]);
        }
    }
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

void ZInputRingBuffer::SerializeOldestFirst(size_t first, size_t count, unsigned char* out) const {
    const size_t length = mInputs.size();
    if (first >= length) {
        return;
    }
    // The oldest input is the one after the newest; stepping with a wrap, not a division, as
    // savestate checksums read every history every frame.
    size_t at = (static_cast<size_t>(mNewest) + 1 + first) % length;
    for (size_t i = 0; i < count && first + i < length; ++i) {
        mInputs[at].Serialize(out);
        at = at + 1 == length ? 0 : at + 1;
    }
}

const ZInput* ZInputRingBuffer::GetNthNoWrap(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= mInputs.size()) {
        return nullptr;
    }
    return GetNth(n);
}
