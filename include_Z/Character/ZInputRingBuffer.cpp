#include "include_Z/Character/ZInputRingBuffer.h"

#include "morvane/poison_clock.h"

ZInputRingBuffer::ZInputRingBuffer(unsigned long n, const ZInput& fill) : mInputs(n, fill) {}

void ZInputRingBuffer::ResizeAndFill(unsigned long n, const ZInput& fill) {
    mInputs.assign(n, fill);
    mNewest = 0;
}

void ZInputRingBuffer::SetAll(const ZInput& fill) {
    for (ZInput& in : mInputs) {
        in = fill;
    }
}

void ZInputRingBuffer::Clear() {
    mInputs.clear();
    mNewest = 0;
}

bool ZInputRingBuffer::Enqueue(const ZInput& in) {
    if (mInputs.empty()) {
        return false;
    }
    mNewest = static_cast<int>((static_cast<size_t>(mNewest) + 1) % mInputs.size());
    mInputs[static_cast<size_t>(mNewest)] = in;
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
