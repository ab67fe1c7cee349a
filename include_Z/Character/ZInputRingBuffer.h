#pragma once
// A fight object's input history: a fixed-length ring of input values in which each new frame
// overwrites the oldest. Searched backwards, counted in frames from the newest input (0). The
// length changes only through ResizeAndFill and Clear. The ring holds plain values (a sampled
// frame has no condition; a pattern given to it keeps only its values), which are the network
// form's bytes: a history is copied and summed as whole runs of bytes, as every savestate does
// both ways for every object. Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputValues.h"

class ZInputRingBuffer final {
public:
    ZInputRingBuffer() = default;
    ZInputRingBuffer(unsigned long n, const ZInputValues& fill);
    ZInputRingBuffer(const ZInputRingBuffer& other) = default;
    ZInputRingBuffer(ZInputRingBuffer&& other) noexcept = default;
    ZInputRingBuffer& operator=(ZInputRingBuffer&& other) noexcept = default;
    // A history of the same length is copied in place as one run of bytes (allocating nothing);
    // inlined, as savestates copy every object's history both ways.
    ZInputRingBuffer& operator=(const ZInputRingBuffer& other) {
        const size_t length = mInputs.size();
        if (length != other.mInputs.size()) {
            mInputs = other.mInputs;
        } else if (length == 1) {
            // Every spark's: a few moves, not a library call.
            mInputs[0] = other.mInputs[0];
        } else if (this != &other && length > 0) {
            std::memcpy(mInputs.data(), other.mInputs.data(), length * sizeof(ZInputValues));
        }
        mNewest = other.mNewest;
        return *this;
    }

    // Length n, every input a copy of `fill`'s values, newest index 0.
    void ResizeAndFill(unsigned long n, const ZInputValues& fill);
    void SetAll(const ZInputValues& fill);
    void Clear();
    void Restart() { mNewest = 0; }
    size_t Size() const { return mInputs.size(); }
    // The ring as it lies: its inputs in ring order and the newest one's place, for a copy kept
    // elsewhere; Assign puts such a copy back (allocating only when the length changes).
    const ZInputValues* Inputs() const { return mInputs.data(); }
    int Newest() const { return mNewest; }
    void Assign(const ZInputValues* inputs, size_t length, int newest) {
        if (length != mInputs.size()) {
            mInputs.assign(inputs, inputs + length);
        } else if (length == 1) {
            mInputs[0] = inputs[0];
        } else if (length > 0) {
            std::memcpy(mInputs.data(), inputs, length * sizeof(ZInputValues));
        }
        mNewest = newest;
    }
    // Asks the processor for the inputs' first line ahead of a copy (`write` for a copy's
    // target).
    void Prefetch(bool write) const {
        if (write) {
            __builtin_prefetch(mInputs.data(), 1);
        } else {
            __builtin_prefetch(mInputs.data(), 0);
        }
    }

    // Advances the newest index and stores a copy of `in`'s values there; false for an empty
    // history.
    bool Enqueue(const ZInputValues& in);
    // The input n frames back (n of the length or more wraps to newer inputs); null for a
    // negative n or an empty history.
    const ZInputValues* GetNth(int n) const;
    // Like GetNth, but null for n of the length or more.
    const ZInputValues* GetNthNoWrap(int n) const;

    // The history oldest first in the network form, as at most two runs of the ring's own bytes:
    // the inputs after the newest, then those up to it. A run of no inputs has a size of 0.
    struct Run {
        const uint8_t* bytes;
        size_t size;
    };
    void OldestFirstRuns(Run* first, Run* second) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(mInputs.data());
        const size_t newestEnd = mInputs.empty() ? 0 : static_cast<size_t>(mNewest) + 1;
        *first = {bytes + newestEnd * sizeof(ZInputValues),
                  (mInputs.size() - newestEnd) * sizeof(ZInputValues)};
        *second = {bytes, newestEnd * sizeof(ZInputValues)};
    }
    // `count` inputs from the `first` oldest on (first + count at most the length), oldest
    // first, in the network form: count * ZInputValues::kSerializedSize bytes at `out`.
    void SerializeOldestFirst(size_t first, size_t count, unsigned char* out) const;

private:
    std::vector<ZInputValues> mInputs;
    int mNewest = 0;
};
