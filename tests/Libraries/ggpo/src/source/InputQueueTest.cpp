/*
 * Checks how an input queue files, predicts and discards one player's inputs. The tests push
 * inputs through Add, which reports the frame each was stored under, and read them back with
 * GetConfirmedInput, which succeeds for a stored frame, or GetInput, which answers false and fills
 * in a guess when the frame has not arrived. The queue carries its delay, the last requested frame
 * and the first wrong guess from call to call, so the order of calls in a test decides its result.
 */
#include "Libraries/ggpo/src/source/InputQueue.h"

#include <memory>

#include <gtest/gtest.h>

using ggpo::GameInput;
using ggpo::InputQueue;

namespace {

constexpr int kSize = 4;

GameInput Make(int frame, uint8_t first_byte) {
    GameInput input;
    const uint8_t bytes[kSize] = {first_byte, 0, 0, 0};
    input.init(frame, bytes, kSize);
    return input;
}

// Adds a user input made at `frame`; answers the frame it was stored under (-1: dropped).
int Add(InputQueue* queue, int frame, uint8_t first_byte) {
    // Kept in a local because AddInput writes the stored frame back into it; the result has to be
    // read after the call.
    GameInput input = Make(frame, first_byte);
    queue->AddInput(&input);
    return input.frame;
}

std::unique_ptr<InputQueue> NewQueue() {
    auto queue = std::make_unique<InputQueue>();
    queue->Init(0, kSize);
    return queue;
}

}  // namespace

TEST(InputQueue, RaisingTheDelayRepeatsThePreviousInput) {
    auto queue = NewQueue();
    queue->SetFrameDelay(2);
    // The first input at delay 2 lands on frame 2; frames 0 and 1 are empty.
    EXPECT_EQ(Add(queue.get(), 0, 10), 2);
    EXPECT_EQ(Add(queue.get(), 1, 11), 3);
    // Made on frame 2, the next input lands on 2 + 4 = 6, which would leave frames 4 and 5 as
    // holes; both are filled with 11, the input stored last.
    queue->SetFrameDelay(4);
    EXPECT_EQ(Add(queue.get(), 2, 12), 6);
    const struct {
        int frame;
        uint8_t first_byte;
    } expected[] = {{0, 0}, {1, 0}, {2, 10}, {3, 11}, {4, 11}, {5, 11}, {6, 12}};
    for (const auto& e : expected) {
        GameInput out;
        ASSERT_TRUE(queue->GetConfirmedInput(e.frame, &out)) << e.frame;
        EXPECT_EQ(out.bits[0], e.first_byte) << e.frame;
    }
    EXPECT_EQ(queue->GetLastConfirmedFrame(), 6);
}

TEST(InputQueue, LoweringTheDelayDropsInputsUntilFramesCatchUp) {
    auto queue = NewQueue();
    queue->SetFrameDelay(4);
    EXPECT_EQ(Add(queue.get(), 0, 1), 4);
    EXPECT_EQ(Add(queue.get(), 1, 2), 5);
    // Frames 4 and 5 are already taken, so inputs landing on 2 + 2 = 4 and 3 + 2 = 5 are dropped;
    // 4 + 2 = 6 is the first free frame.
    queue->SetFrameDelay(2);
    EXPECT_EQ(Add(queue.get(), 2, 3), -1);
    EXPECT_EQ(Add(queue.get(), 3, 4), -1);
    EXPECT_EQ(Add(queue.get(), 4, 5), 6);
    GameInput out;
    ASSERT_TRUE(queue->GetConfirmedInput(6, &out));
    EXPECT_EQ(out.bits[0], 5);
}

TEST(InputQueue, FrameZeroBeforeAnyInputIsPredictedAsZeros) {
    auto queue = NewQueue();
    GameInput out;
    // A non-zero start value proves that GetInput overwrites the byte even though it answers
    // false.
    out.bits[0] = 0xFF;
    EXPECT_FALSE(queue->GetInput(0, &out));
    EXPECT_EQ(out.frame, 0);
    EXPECT_EQ(out.bits[0], 0);
    EXPECT_TRUE(queue->IsPredicting());
}

TEST(InputQueue, RealInputsAreAnsweredWithoutPrediction) {
    auto queue = NewQueue();
    Add(queue.get(), 0, 7);
    Add(queue.get(), 1, 8);
    GameInput out;
    EXPECT_TRUE(queue->GetInput(1, &out));
    EXPECT_EQ(out.frame, 1);
    EXPECT_EQ(out.bits[0], 8);
    EXPECT_FALSE(queue->IsPredicting());
}

TEST(InputQueue, MatchingLateInputsEndThePrediction) {
    auto queue = NewQueue();
    Add(queue.get(), 0, 5);
    GameInput out;
    EXPECT_FALSE(queue->GetInput(1, &out));
    EXPECT_EQ(out.bits[0], 5);  // the last real input repeated
    EXPECT_FALSE(queue->GetInput(2, &out));
    EXPECT_EQ(out.frame, 2);
    Add(queue.get(), 1, 5);
    // Frame 1 matched, but frame 2 was guessed as well, so the prediction lasts until the input
    // for the last requested frame arrives.
    EXPECT_TRUE(queue->IsPredicting());
    Add(queue.get(), 2, 5);
    EXPECT_FALSE(queue->IsPredicting());
    EXPECT_EQ(queue->GetFirstIncorrectFrame(), -1);
}

TEST(InputQueue, ADifferingInputRecordsTheFirstWrongFrameUntilReset) {
    auto queue = NewQueue();
    Add(queue.get(), 0, 5);
    GameInput out;
    for (int frame = 1; frame <= 4; ++frame) {
        queue->GetInput(frame, &out);
    }
    Add(queue.get(), 1, 5);
    Add(queue.get(), 2, 6);  // one byte differs
    Add(queue.get(), 3, 5);
    Add(queue.get(), 4, 5);
    // The matching inputs for frames 3 and 4 neither clear the recorded frame nor end the
    // prediction; that takes ResetPrediction.
    EXPECT_EQ(queue->GetFirstIncorrectFrame(), 2);
    EXPECT_TRUE(queue->IsPredicting());

    queue->ResetPrediction(2);
    EXPECT_EQ(queue->GetFirstIncorrectFrame(), -1);
    EXPECT_FALSE(queue->IsPredicting());
    EXPECT_TRUE(queue->GetInput(2, &out));
    EXPECT_EQ(out.bits[0], 6);
}

TEST(InputQueue, DiscardKeepsTheRequestedAndNewerFrames) {
    auto queue = NewQueue();
    for (int frame = 0; frame < 10; ++frame) {
        Add(queue.get(), frame, static_cast<uint8_t>(frame));
    }
    GameInput out;
    queue->GetInput(6, &out);
    queue->DiscardConfirmedFrames(8);  // limited to the last requested frame, 6
    // Frames 0 to 6 are gone, which leaves 7, 8 and 9.
    EXPECT_EQ(queue->GetLength(), 3);
    EXPECT_TRUE(queue->GetInput(7, &out));
    EXPECT_EQ(out.bits[0], 7);

    queue->DiscardConfirmedFrames(2);  // older than the tail: nothing changes
    EXPECT_EQ(queue->GetLength(), 3);

    // Lifts the limit set by the request for frame 7; otherwise frames 8 and 9 would survive the
    // next discard.
    queue->ResetPrediction(0);
    queue->DiscardConfirmedFrames(9);
    EXPECT_EQ(queue->GetLength(), 0);
    queue->DiscardConfirmedFrames(3);  // after emptying: still nothing to drop
    EXPECT_EQ(queue->GetLength(), 0);
    // Nothing kept: the last input is repeated as a prediction.
    EXPECT_FALSE(queue->GetInput(10, &out));
    EXPECT_EQ(out.bits[0], 9);
    EXPECT_EQ(Add(queue.get(), 10, 10), 10);
    EXPECT_EQ(queue->GetLength(), 1);
}

TEST(InputQueue, RefusesInputsThatWouldOverflowTheRing) {
    auto queue = NewQueue();
    // A peer's first frame two billion frames out would need two billion repeated inputs.
    EXPECT_EQ(Add(queue.get(), 2000000000, 1), -1);
    EXPECT_EQ(Add(queue.get(), -5, 1), -1);
    EXPECT_EQ(queue->GetLength(), 0);
    // The frames before it are filled as well, so this single input takes kLength entries and
    // leaves the ring exactly full.
    EXPECT_EQ(Add(queue.get(), InputQueue::kLength - 1, 1), InputQueue::kLength - 1);
    EXPECT_EQ(queue->GetLength(), InputQueue::kLength);
    // Full and never discarded: nothing is overwritten.
    EXPECT_EQ(Add(queue.get(), InputQueue::kLength, 2), -1);
    GameInput out;
    ASSERT_TRUE(queue->GetConfirmedInput(0, &out));
    EXPECT_EQ(out.frame, 0);
    EXPECT_FALSE(queue->GetConfirmedInput(-1, &out));

    auto delayed = NewQueue();
    delayed->SetFrameDelay(INT32_MAX);
    // The landing frame 5 + INT32_MAX does not fit in an int; the input is expected to be dropped.
    EXPECT_EQ(Add(delayed.get(), 5, 1), -1);
}
