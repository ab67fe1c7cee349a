/*
 * Keeps one player's inputs and a running prediction in step. AddInput has AdvanceQueueHead add
 * the delay and fill gaps, then AddDelayedInputToQueue stores the entry and compares it with the
 * prediction that GetInput began. After a mismatch the prediction keeps running until
 * ResetPrediction or Init ends it; then GetInput looks in the ring again.
 */
#include "Libraries/ggpo/src/source/InputQueue.h"

#include <algorithm>
#include <cstdint>

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

int Wrap(int index) {
    // The mask also turns -1 into 1023, which LastAdded relies on when mHead is 0.
    return index & (InputQueue::kLength - 1);
}

static_assert((InputQueue::kLength & (InputQueue::kLength - 1)) == 0, "ring wraps by mask");

}  // namespace

InputQueue::InputQueue(int input_size) {
    Init(-1, input_size);
}

void InputQueue::Init(int id, int input_size) {
    mId = id;
    mHead = mTail = mLength = 0;
    mFirstFrame = true;
    mLastAddedFrame = mFirstIncorrectFrame = mLastFrameRequested = -1;
    mFrameDelay = 0;
    for (GameInput& entry : mInputs) {
        entry = GameInput();
        entry.size = input_size;
    }
    mPrediction = GameInput();
    mPrediction.size = input_size;
}

const GameInput& InputQueue::LastAdded() const {
    return mInputs[Wrap(mHead - 1)];
}

void InputQueue::ResetPrediction(int) {
    mPrediction.frame = -1;
    mFirstIncorrectFrame = -1;
    mLastFrameRequested = -1;
}

void InputQueue::DiscardConfirmedFrames(int frame) {
    if (mLastFrameRequested != -1) {
        frame = std::min(frame, mLastFrameRequested);
    }
    if (frame >= mLastAddedFrame) {
        mTail = mHead;
        mLength = 0;
        return;
    }
    // Entries are consecutive, so the distance from the tail is a count: tail frame 100 and frame
    // 104 drop 5.
    const int64_t offset = std::min<int64_t>(int64_t{frame} - mInputs[mTail].frame + 1, mLength);
    if (offset > 0) {
        mTail = Wrap(mTail + static_cast<int>(offset));
        mLength -= static_cast<int>(offset);
    }
}

bool InputQueue::GetConfirmedInput(int frame, GameInput* input) const {
    if (frame < 0) {
        return false;
    }
    // Storage starts at frame 0 without gaps, so frame 1030 sits in slot 6. Discarding moves only
    // the tail, so a dropped entry can still be found until it is overwritten.
    const GameInput& entry = mInputs[Wrap(frame)];
    if (entry.frame != frame) {
        return false;
    }
    *input = entry;
    return true;
}

bool InputQueue::GetInput(int frame, GameInput* input) {
    mLastFrameRequested = frame;
    if (mPrediction.frame == -1) {
        const int64_t offset = int64_t{frame} - mInputs[mTail].frame;
        if (offset >= 0 && offset < mLength) {
            *input = mInputs[Wrap(mTail + static_cast<int>(offset))];
            return true;
        }
        if (frame == 0 || mLastAddedFrame == -1) {
            const int size = mPrediction.size;
            mPrediction = GameInput();
            mPrediction.size = size;
        } else {
            mPrediction = LastAdded();
        }
        // This is the next frame whose real input will test the prediction, not the requested one:
        // after real frame 7 it is 8, even for a request of 10.
        mPrediction.frame += 1;
    }
    *input = mPrediction;
    input->frame = frame;
    return false;
}

void InputQueue::AddInput(GameInput* input) {
    const int frame = AdvanceQueueHead(input->frame);
    if (frame != -1) {
        AddDelayedInputToQueue(*input, frame);
    }
    input->frame = frame;
}

int InputQueue::AdvanceQueueHead(int frame) {
    int expected = mFirstFrame ? 0 : LastAdded().frame + 1;
    const int64_t delayed = int64_t{frame} + mFrameDelay;
    // After a delay drop from 2 to 0 with frame 13 stored last, an input for 12 is behind the
    // expected 14 and is dropped.
    if (frame < 0 || delayed > INT32_MAX || expected > delayed) {
        return -1;
    }
    // The repeated inputs of a raised delay and the input itself must fit beside the kept ones.
    if (delayed - expected + 1 > kLength - mLength) {
        return -1;
    }
    // With frame 10 stored last and the delay raised from 0 to 2, input 11 belongs at 13, so 11
    // and 12 repeat frame 10.
    while (expected < delayed) {
        const GameInput previous = LastAdded();
        AddDelayedInputToQueue(previous, expected);
        ++expected;
    }
    return static_cast<int>(delayed);
}

void InputQueue::AddDelayedInputToQueue(const GameInput& input, int frame) {
    GameInput& entry = mInputs[mHead];
    entry = input;
    entry.frame = frame;
    mHead = Wrap(mHead + 1);
    ++mLength;
    mFirstFrame = false;
    mLastAddedFrame = frame;

    if (mPrediction.frame != -1) {
        if (mFirstIncorrectFrame == -1 && !mPrediction.equal(input, true)) {
            mFirstIncorrectFrame = frame;
        }
        // Real inputs have caught up with the last request and none differed, so later requests
        // can use the ring again.
        if (mPrediction.frame == mLastFrameRequested && mFirstIncorrectFrame == -1) {
            mPrediction.frame = -1;
        } else {
            mPrediction.frame += 1;
        }
    }
}

}  // namespace ggpo
