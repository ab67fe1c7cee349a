/*
 * Keeps the current frame, the input queues and a ring of saved states in step, so a wrong guess
 * can be undone by loading an old state and advancing again. Init must run first, as it creates
 * the queues and supplies the callbacks. A frame takes in inputs, gathers them with
 * SynchronizeInputs and ends in IncrementFrame, which saves the new frame's state. CheckSimulation
 * looks for a wrong prediction and hands its frame to AdjustSimulation. mFrameCount and mSavedHead
 * belong together: LoadFrame moves both back and IncrementFrame moves both on.
 */
#include "Libraries/ggpo/src/source/Sync.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/SessionEvent.h"

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

constexpr int kErrorRollbackAhead = 1;
constexpr int kErrorRollbackLost = 2;

}  // namespace

Sync::Sync(const UdpMsg::connect_status* status) : mLocalConnectStatus(status) {}

Sync::~Sync() {
    // Empty slots go back too: the game's free hook takes null.
    for (SavedFrame& saved : mSavedFrames) {
        if (mConfig.callbacks.free_state != nullptr) {
            mConfig.callbacks.free_state(saved.buffer);
        }
        saved.buffer = nullptr;
    }
}

void Sync::Init(const Config& config) {
    // The limit of 32 players matches GatherInputs, which answers with one bit of an int per
    // player. Builds that define NDEBUG drop this check, so callers have to meet it themselves.
    assert(config.num_players >= 0 && config.num_players <= 32 && config.input_size >= 0 &&
           config.num_players * config.input_size <= GameInput::kMaxBytes &&
           "players' inputs must fit one 48-byte input and the flag bits");
    mConfig = config;
    mFrameCount = 0;
    mRollingBack = false;
    mMaxPredictionFrames = config.num_prediction_frames;
    mInputQueues.assign(static_cast<size_t>(config.num_players), InputQueue(4));
    for (int i = 0; i < config.num_players; ++i) {
        mInputQueues[i].Init(i, config.input_size);
    }
}

const InputQueue* Sync::GetQueue(int queue) const {
    if (queue < 0 || queue >= static_cast<int>(mInputQueues.size())) {
        return nullptr;
    }
    return &mInputQueues[queue];
}

bool Sync::AddLocalInput(int queue, GameInput* input) {
    // The barrier needs both tests. With a limit of 8 and nothing confirmed (-1), frame 7 is
    // already 8 behind but still accepted because 7 < 8; at frame 20 with frame 12 confirmed, 20 -
    // 12 = 8 and the input is refused.
    const int frames_behind = mFrameCount - mLastConfirmedFrame;
    if (mFrameCount >= mMaxPredictionFrames && frames_behind >= mMaxPredictionFrames) {
        return false;
    }
    // IncrementFrame saves a state only after moving on, so frame 0 has to be saved here or no
    // rollback could return to it.
    if (mFrameCount == 0) {
        SaveCurrentFrame();
    }
    input->frame = mFrameCount;
    if (GetQueue(queue) == nullptr) {
        input->frame = -1;
        return true;
    }
    mInputQueues[queue].AddInput(input);
    return true;
}

void Sync::AddRemoteInput(int queue, GameInput* input) {
    if (GetQueue(queue) == nullptr) {
        input->frame = -1;
        return;
    }
    mInputQueues[queue].AddInput(input);
}

int Sync::SynchronizeInputs(void* values, int size) {
    return GatherInputs(values, size, mFrameCount, false);
}

int Sync::GetConfirmedInputs(void* values, int size, int frame) {
    return GatherInputs(values, size, frame, true);
}

int Sync::GatherInputs(void* values, int size, int frame, bool confirmed_only) {
    size = size < 0 ? 0 : size;
    unsigned char* out = static_cast<unsigned char*>(values);
    std::memset(out, 0, static_cast<size_t>(size));
    int flags = 0;
    const int input_size = mConfig.input_size;
    for (int i = 0; i < static_cast<int>(mInputQueues.size()); ++i) {
        if ((i + 1) * input_size > size) {
            break;
        }
        // A player who left with last_frame 50 still supplies queued input for frame 50; from
        // frame 51 on, the zeros from the memset stand and the player's bit is set.
        const bool left = mLocalConnectStatus != nullptr && mLocalConnectStatus[i].disconnected &&
                          mLocalConnectStatus[i].last_frame < frame;
        if (left) {
            flags |= 1 << i;
            continue;
        }
        GameInput input;
        if (!confirmed_only) {
            mInputQueues[i].GetInput(frame, &input);
        } else if (!mInputQueues[i].GetConfirmedInput(frame, &input)) {
            flags |= 1 << i;
            continue;
        }
        std::memcpy(out + i * input_size, input.bits, static_cast<size_t>(input_size));
    }
    return flags;
}

void Sync::IncrementFrame() {
    mFrameCount += 1;
    SaveCurrentFrame();
}

void Sync::SaveCurrentFrame() {
    // Once the ring is full the head slot is the oldest, so its buffer goes back to the game
    // before save_state fills the slot again.
    SavedFrame& saved = mSavedFrames[mSavedHead];
    if (saved.buffer != nullptr) {
        if (mConfig.callbacks.free_state != nullptr) {
            mConfig.callbacks.free_state(saved.buffer);
        }
        saved.buffer = nullptr;
    }
    saved.frame = mFrameCount;
    saved.length = 0;
    saved.checksum = 0;
    if (mConfig.callbacks.save_state != nullptr) {
        mConfig.callbacks.save_state(&saved.buffer, &saved.length,
                                     mConfig.checksums_read ? &saved.checksum : nullptr,
                                     mFrameCount);
    }
    mSavedHead = (mSavedHead + 1) % kSavedFrames;
}

const Sync::SavedFrame& Sync::GetLastSavedFrame() const {
    return mSavedFrames[(mSavedHead + kSavedFrames - 1) % kSavedFrames];
}

int Sync::FindSavedFrame(int frame) const {
    for (int i = 0; i < kSavedFrames; ++i) {
        if (mSavedFrames[i].frame == frame) {
            return i;
        }
    }
    return -1;
}

bool Sync::LoadFrame(int frame) {
    if (frame == mFrameCount) {
        return true;
    }
    const int index = FindSavedFrame(frame);
    if (index < 0) {
        return false;
    }
    const SavedFrame& saved = mSavedFrames[index];
    if (mConfig.callbacks.load_state != nullptr) {
        mConfig.callbacks.load_state(saved.buffer, saved.length);
    }
    mFrameCount = saved.frame;
    // The re-simulation overwrites the states after this one.
    mSavedHead = (index + 1) % kSavedFrames;
    return true;
}

// Both refusals come before the START event, so they never leave the game with a START and no END.
// Going from frame 20 back to 17, count is 3 and has to be taken before LoadFrame rewinds
// mFrameCount; the advance callback then runs three times and must reach IncrementFrame each time
// to arrive at 20 again.
void Sync::AdjustSimulation(int seek_to) {
    const int frame_count = mFrameCount;
    if (frame_count < seek_to) {
        GGPOHost::ReportDebugError(kErrorRollbackAhead);
        return;
    }
    if (seek_to != frame_count && FindSavedFrame(seek_to) < 0) {
        GGPOHost::ReportDebugError(kErrorRollbackLost);
        return;
    }
    const int count = frame_count - seek_to;

    mRollingBack = true;
    SendSessionEvent(mConfig.callbacks, GGPO_EVENTCODE_ROLLBACK_START);
    LoadFrame(seek_to);
    ResetPrediction(mFrameCount);
    for (int i = 0; i < count; ++i) {
        if (mConfig.callbacks.advance_frame != nullptr) {
            mConfig.callbacks.advance_frame(0);
        }
    }
    mRollingBack = false;
    SendSessionEvent(mConfig.callbacks, GGPO_EVENTCODE_ROLLBACK_END);
}

void Sync::CheckSimulation(int) {
    int seek_to = INT_MAX;
    for (const InputQueue& queue : mInputQueues) {
        const int incorrect = queue.GetFirstIncorrectFrame();
        // The earliest wrong frame of all queues wins: with wrong frames 30 and 27 the rollback
        // goes to 27, which covers both.
        if (incorrect != -1 && incorrect < seek_to) {
            seek_to = incorrect;
        }
    }
    if (seek_to != INT_MAX) {
        AdjustSimulation(seek_to);
    }
}

void Sync::SetLastConfirmedFrame(int frame) {
    mLastConfirmedFrame = frame;
    // The queues are handed frame - 1, so 30 becomes 29; for 0 and -1 they are not asked to
    // discard anything.
    if (frame > 0) {
        for (InputQueue& queue : mInputQueues) {
            queue.DiscardConfirmedFrames(frame - 1);
        }
    }
}

void Sync::SetFrameDelay(int queue, int delay) {
    if (GetQueue(queue) != nullptr) {
        mInputQueues[queue].SetFrameDelay(delay);
    }
}

void Sync::ResetPrediction(int frame) {
    for (InputQueue& queue : mInputQueues) {
        queue.ResetPrediction(frame);
    }
}

}  // namespace ggpo
