#pragma once
// A fight object's input history: a fixed-length ring of inputs in which each new frame
// overwrites the oldest. Searched backwards, counted in frames from the newest input (0). The
// length changes only through ResizeAndFill and Clear. The history knows whether any of its
// inputs may carry a condition (sampled inputs never do), so that a copy of a history without
// any (one with every savestate) is a plain copy of values. Main thread only.

#include <cstddef>
#include <vector>

#include "include_Z/Character/ZInput.h"

class ZInputRingBuffer final {
public:
    ZInputRingBuffer() = default;
    ZInputRingBuffer(unsigned long n, const ZInput& fill);
    ZInputRingBuffer(const ZInputRingBuffer& other) = default;
    ZInputRingBuffer(ZInputRingBuffer&& other) noexcept = default;
    ZInputRingBuffer& operator=(ZInputRingBuffer&& other) noexcept = default;
    // A history of the same length is copied in place, value by value; that case (every
    // savestate's, both ways, for every object) is inlined.
    ZInputRingBuffer& operator=(const ZInputRingBuffer& other) {
        if (mMayHoldConditions || other.mMayHoldConditions ||
            mInputs.size() != other.mInputs.size() || this == &other) {
            return AssignWhole(other);
        }
        // Through local pointers: the copies could otherwise reach the vectors' own members,
        // which would be read again for every input.
        ZInput* to = mInputs.data();
        const ZInput* from = other.mInputs.data();
        const size_t count = mInputs.size();
        for (size_t i = 0; i < count; ++i) {
            to[i].CopyValuesFrom(from[i]);
        }
        mNewest = other.mNewest;
        return *this;
    }

    // Length n, every input a copy of `fill`, newest index 0.
    void ResizeAndFill(unsigned long n, const ZInput& fill);
    void SetAll(const ZInput& fill);
    void Clear();
    void Restart() { mNewest = 0; }
    size_t Size() const { return mInputs.size(); }

    // Advances the newest index and stores a copy of `in` there; false for an empty history.
    bool Enqueue(const ZInput& in);
    // The input n frames back (n of the length or more wraps to newer inputs); null for a
    // negative n or an empty history.
    const ZInput* GetNth(int n) const;
    // Like GetNth, but null for n of the length or more.
    const ZInput* GetNthNoWrap(int n) const;
    // `count` inputs from the `first` oldest on (first + count at most the length), oldest
    // first, in the network form: count * ZInput::kSerializedSize bytes at `out`.
    void SerializeOldestFirst(size_t first, size_t count, unsigned char* out) const {
        const size_t length = mInputs.size();
        if (first >= length) {
            return;
        }
        // The oldest input is the one after the newest; stepping with a wrap, not a division,
        // as savestate checksums read every history every frame.
        const ZInput* inputs = mInputs.data();
        size_t at = (static_cast<size_t>(mNewest) + 1 + first) % length;
        for (size_t i = 0; i < count && first + i < length; ++i) {
            inputs[at].Serialize(out);
            at = at + 1 == length ? 0 : at + 1;
        }
    }

private:
    // Every other assignment: the inputs copied as the vector copies them.
    ZInputRingBuffer& AssignWhole(const ZInputRingBuffer& other);

    std::vector<ZInput> mInputs;
    int mNewest = 0;
    // Some input may hold a condition (false: none does).
    bool mMayHoldConditions = false;
};
