#pragma once
// A position in an input history, counted in frames back from the newest input (0). Does not
// own the history, which must outlive it. Main thread only.

class ZInputValues;
class ZInputRingBuffer;

class ZInputRingBufferIterator final {
public:
    ZInputRingBufferIterator(const ZInputRingBuffer* buffer, int framesBack)
        : mBuffer(buffer), mFramesBack(framesBack) {}
    // A copy of `other`'s position.
    explicit ZInputRingBufferIterator(const ZInputRingBufferIterator* other)
        : mBuffer(other->mBuffer), mFramesBack(other->mFramesBack) {}

    // The input at this position; null for an empty history or a negative position.
    const ZInputValues* Get() const;
    // k frames further into the past; nothing for k <= 0.
    void MoveToPrev(int k);
    int GetFramesBack() const { return mFramesBack; }

private:
    const ZInputRingBuffer* mBuffer;
    int mFramesBack;
};
