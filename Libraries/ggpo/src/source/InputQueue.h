#pragma once
// One player's inputs of recent frames in a fixed ring of 1024. Applies the player's input delay
// (inputs are stored `frame_delay` frames later than they were made; raising the delay repeats
// the previous input, lowering it drops inputs), answers any frame with the real input or a
// prediction (the last real input repeated), and remembers the first frame at which a prediction
// proved wrong, which is what makes the sync layer roll back.
// Inputs that would not fit the ring (or carry a negative frame) are refused like dropped ones,
// so a peer cannot make the queue copy or overwrite without bound.

#include <array>

#include "Libraries/ggpo/src/source/GameInput.h"

namespace ggpo {

class InputQueue final {
public:
    static constexpr int kLength = 1024;

    explicit InputQueue(int input_size = 4);
    void Init(int id, int input_size);

    int GetId() const { return mId; }
    int GetLength() const { return mLength; }
    int GetFrameDelay() const { return mFrameDelay; }
    int GetFirstIncorrectFrame() const { return mFirstIncorrectFrame; }
    int GetLastConfirmedFrame() const { return mLastAddedFrame; }
    bool IsPredicting() const { return mPrediction.frame != -1; }

    void SetFrameDelay(int delay) { mFrameDelay = delay; }
    // Stops predicting and forgets the incorrect and requested frames (`frame`: diagnostics).
    void ResetPrediction(int frame);
    // Drops kept entries up to and including `frame` (never past the last requested frame).
    void DiscardConfirmedFrames(int frame);
    // True and the entry when the ring still holds exactly `frame`.
    bool GetConfirmedInput(int frame, GameInput* input) const;
    // True and the stored input when `frame` is in the queue and no prediction runs; otherwise
    // false and a predicted input carrying `frame`.
    bool GetInput(int frame, GameInput* input);
    // Stores `input` as frame input->frame + delay; on return input->frame is the stored frame,
    // or -1 when the input was dropped or refused.
    void AddInput(GameInput* input);

private:
    int AdvanceQueueHead(int frame);
    void AddDelayedInputToQueue(const GameInput& input, int frame);
    const GameInput& LastAdded() const;

    int mId = -1;
    int mHead = 0;
    int mTail = 0;
    int mLength = 0;
    bool mFirstFrame = true;
    int mLastAddedFrame = -1;
    int mFirstIncorrectFrame = -1;
    int mLastFrameRequested = -1;
    int mFrameDelay = 0;
    std::array<GameInput, kLength> mInputs;
    GameInput mPrediction;
};

}  // namespace ggpo
