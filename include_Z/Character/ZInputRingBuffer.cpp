/*
 * Keeps recent inputs in a ring whose newest slot is mNewest. Enqueue steps that index forward
 * before storing, so the slot after it holds the oldest input; lookups count backwards from it,
 * and serializing starts just past it.
 */
#include "include_Z/Character/ZInputRingBuffer.h"

#include <algorithm>

#include "morvane/poison_clock.h"

static_assert(sizeof(ZInputValues) == ZInputValues::kSerializedSize,
              "a history's bytes are its inputs' network form");

ZInputRingBuffer::ZInputRingBuffer(unsigned long n, const ZInputValues& fill) : mInputs(n, fill) {}

void ZInputRingBuffer::ResizeAndFill(unsigned long n, const ZInputValues& fill) {
    mInputs.assign(n, fill);
    mNewest = 0;
}

void ZInputRingBuffer::SetAll(const ZInputValues& fill) {
    // The newest index stays put, which makes no difference to lookups while all slots are equal.
    std::fill(mInputs.begin(), mInputs.end(), fill);
}

void ZInputRingBuffer::Clear() {
    mInputs.clear();
    mNewest = 0;
}

bool ZInputRingBuffer::Enqueue(const ZInputValues& in) {
    if (mInputs.empty()) {
        return false;
    }
    mNewest = static_cast<int>((static_cast<size_t>(mNewest) + 1) % mInputs.size());
    mInputs[static_cast<size_t>(mNewest)] = in;
    return true;
}

const ZInputValues* ZInputRingBuffer::GetNth(int n) const {
    if (n < 0 || mInputs.empty()) {
        return nullptr;
    }
    const size_t length = mInputs.size();
    const size_t back = static_cast<size_t>(n) % length;
    // Adding the length first keeps the unsigned subtraction from wrapping: length 5, newest 1 and
    // 3 back give slot 3.
    return &mInputs[(length + static_cast<size_t>(mNewest) - back) % length];
}

const ZInputValues* ZInputRingBuffer::GetNthNoWrap(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= mInputs.size()) {
        return nullptr;
    }
    return GetNth(n);
}

void ZInputRingBuffer::SerializeOldestFirst(size_t first, size_t count, unsigned char* out) const {
    Run runs[2];
    OldestFirstRuns(&runs[0], &runs[1]);
    size_t skip = first * sizeof(ZInputValues);
    size_t left = count * sizeof(ZInputValues);
    for (const Run& run : runs) {
        // Passes over whole runs before copying. With length 5 and newest 1 the runs hold 3 and 2
        // inputs, so first = 4 skips the first run and one more input, reaching slot 1.
        if (skip >= run.size) {
            skip -= run.size;
            continue;
        }
        const size_t n = std::min(left, run.size - skip);
        std::memcpy(out, run.bytes + skip, n);
        out += n;
        left -= n;
        skip = 0;
    }
}
