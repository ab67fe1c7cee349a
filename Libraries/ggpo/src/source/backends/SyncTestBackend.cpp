/*
 * Checks that a game is deterministic by running its frames twice on one machine. Each normal
 * frame goes through AddLocalInput, SyncInput and IncrementFrame, which records the input used and
 * the state that resulted. Once enough frames have gathered, CheckReplay loads an earlier state
 * and drives the game through its advance_frame hook; the same SyncInput and IncrementFrame then
 * serve the recorded inputs and record nothing. The ring of saved records and the sync layer's
 * rollback flag link the two passes, and differing checksums are logged.
 */
#include "Libraries/ggpo/src/source/backends/SyncTestBackend.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/SessionEvent.h"

#include "morvane/poison_clock.h"

namespace ggpo {

// The four required hooks are those a replay depends on; log_state and start_game may be null. As
// check_distance may not exceed rollback_distance, the rollback distance decides how often
// IncrementFrame starts a replay.
bool SyncTestBackend::CanStart(const GGPOSessionCallbacks& callbacks, int num_players,
                               int check_distance, int rollback_distance) {
    return callbacks.save_state != nullptr && callbacks.load_state != nullptr &&
           callbacks.free_state != nullptr && callbacks.advance_frame != nullptr &&
           num_players >= 1 && num_players <= kMaxPlayers && rollback_distance >= 1 &&
           rollback_distance <= kMaxRollbackDistance && check_distance <= rollback_distance;
}

SyncTestBackend::SyncTestBackend(const GGPOSessionCallbacks& callbacks, const char* game,
                                 int check_distance, int rollback_distance, int num_players)
    : mCallbacks(callbacks),
      mSync(nullptr),
      mNumPlayers(num_players),
      mCheckDistance(check_distance),
      mRollbackDistance(rollback_distance) {
    if (game != nullptr) {
        std::snprintf(mGame, sizeof mGame, "%s", game);
    }
    Sync::Config config;
    config.callbacks = callbacks;
    config.num_prediction_frames = Sync::kMaxPredictionFrames;
    mSync.Init(config);
    mCurrentInput.init(-1, nullptr, 0);
    mLastInput.init(-1, nullptr, 0);
    if (mCallbacks.start_game != nullptr) {
        mCallbacks.start_game(mGame);
    }
}

SyncTestBackend::~SyncTestBackend() = default;

// The first poll opens the session: until then AddLocalInput answers that it is not synchronized.
GGPOErrorCode SyncTestBackend::DoPoll(int) {
    if (!mRunning) {
        mRunning = true;
        SendSessionEvent(mCallbacks, GGPO_EVENTCODE_RUNNING);
    }
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SyncTestBackend::AddPlayer(const GGPOPlayer* player, GGPOPlayerHandle* handle) {
    if (player == nullptr || handle == nullptr) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    if (player->player_num < 1 || player->player_num > mNumPlayers) {
        return GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE;
    }
    *handle = ggpo_handle_from_int(player->player_num - 1);
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SyncTestBackend::AddLocalInput(GGPOPlayerHandle handle, const void* values,
                                             int size) {
    if (!mRunning) {
        return GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    }
    const intptr_t slot = ggpo_handle_to_int(handle);
    if (slot < 0 || slot >= mNumPlayers) {
        return GGPO_ERRORCODE_BAD_PLAYER_HANDLE;
    }
    // The end of this player's share is checked, not just its size, since all players share one
    // buffer of kMaxBytes.
    if (size < 0 || (size > 0 && values == nullptr) || (slot + 1) * size > GameInput::kMaxBytes) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(values);
    // Each player owns a stretch at slot * size: with 4-byte inputs, handle 1 fills bytes 4 to 7
    // and raises the total size to 8. Bits are merged with OR, so several calls for one player in
    // a frame add up. This also requires the same size from every player.
    unsigned char* target = mCurrentInput.bits + slot * size;
    for (int i = 0; i < size; ++i) {
        target[i] = static_cast<unsigned char>(target[i] | bytes[i]);
    }
    const int end = static_cast<int>((slot + 1) * size);
    mCurrentInput.size = end > mCurrentInput.size ? end : mCurrentInput.size;
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SyncTestBackend::SyncInput(void* values, int size, int* disconnect_flags) {
    if (size < 0 || size > GameInput::kMaxBytes || (size > 0 && values == nullptr)) {
        return GGPO_ERRORCODE_GENERAL_FAILURE;
    }
    // In a replay the oldest record is the one about to be reproduced, so its input is served
    // instead of anything submitted now.
    if (mSync.InRollback()) {
        mLastInput = OldestSavedInfo()->input;
    } else {
        // Frame 0 has no preceding IncrementFrame, so its state is saved here; a replay that
        // reaches back to the start loads it.
        if (mSync.GetFrameCount() == 0) {
            mSync.SaveCurrentFrame();
        }
        mLastInput = mCurrentInput;
    }
    std::memcpy(values, mLastInput.bits, static_cast<size_t>(size));
    if (disconnect_flags != nullptr) {
        *disconnect_flags = 0;
    }
    return GGPO_ERRORCODE_SUCCESS;
}

GGPOErrorCode SyncTestBackend::IncrementFrame() {
    mSync.IncrementFrame();
    // Because AddLocalInput only sets bits, a button released in the next frame would stay pressed
    // without this reset.
    mCurrentInput.init(-1, nullptr, 0);
    // A replayed frame must not be recorded or start another replay; CheckReplay, which is further
    // up the call stack, does the comparison.
    if (mSync.InRollback()) {
        return GGPO_ERRORCODE_SUCCESS;
    }
    const int frame = mSync.GetFrameCount();
    PushSavedInfo(frame);
    // With frame 10 verified last and a rollback distance of 3, frames 11 and 12 are only
    // recorded; frame 13 loads frame 10 and replays 11 to 13.
    if (frame - mLastVerified >= mCheckDistance && frame - mLastVerified >= mRollbackDistance) {
        CheckReplay(frame);
    }
    return GGPO_ERRORCODE_SUCCESS;
}

// mSavedHead is the next slot to write, so the oldest record lies mSavedCount slots behind it.
// Adding kSavedInfos keeps the remainder from going negative when the records wrap. The result is
// a real record only while mSavedCount is above zero.
SyncTestBackend::SavedInfo* SyncTestBackend::OldestSavedInfo() {
    return &mSavedFrames[(mSavedHead - mSavedCount + kSavedInfos) % kSavedInfos];
}

void SyncTestBackend::PushSavedInfo(int frame) {
    if (mSavedCount == kSavedInfos) {
        // Only when the game's advance hook skips ggpo_advance_frame, so replays fall short of
        // the present: the oldest record gives way.
        --mSavedCount;
    }
    const Sync::SavedFrame& saved = mSync.GetLastSavedFrame();
    SavedInfo& info = mSavedFrames[mSavedHead];
    info.frame = frame;
    info.checksum = saved.checksum;
    // The state bytes are copied into the record, so the first run's state can still be logged
    // after the replay has saved the same frame again.
    if (saved.buffer != nullptr && saved.length > 0) {
        info.buffer.assign(saved.buffer, saved.buffer + saved.length);
    } else {
        info.buffer.clear();
    }
    info.input = mLastInput;
    mSavedHead = (mSavedHead + 1) % kSavedInfos;
    ++mSavedCount;
}

// The rollback flag must be set before the first advance_frame call, since it switches SyncInput
// to recorded input and stops IncrementFrame from recording.
void SyncTestBackend::CheckReplay(int frame) {
    mSync.LoadFrame(frame - mRollbackDistance);
    RaiseSyncError("====== ROLLBACK START =============\n");
    mSync.SetRollingBack(true);
    SendSessionEvent(mCallbacks, GGPO_EVENTCODE_ROLLBACK_START);
    while (mSavedCount > 0) {
        mCallbacks.advance_frame(0);
        // The record is dropped only after the comparison: SyncInput reads it during
        // advance_frame, and the comparison needs its checksum and state.
        CompareReplayedFrame(OldestSavedInfo());
        --mSavedCount;
    }
    mLastVerified = frame;
    mSync.SetRollingBack(false);
    SendSessionEvent(mCallbacks, GGPO_EVENTCODE_ROLLBACK_END);
    RaiseSyncError("====== ROLLBACK END =============\n");
}

void SyncTestBackend::CompareReplayedFrame(SavedInfo* info) {
    const int frame = mSync.GetFrameCount();
    // A wrong frame number is logged without ending the comparison; the checksums are still
    // checked.
    if (info->frame != frame) {
        RaiseSyncError("Frame number %d does not match saved frame number %d\n", info->frame,
                       frame);
    }
    const Sync::SavedFrame& replayed = mSync.GetLastSavedFrame();
    if (info->checksum == replayed.checksum) {
        GGPOHost::Print("Checksum %08d for frame %d matches.\n", info->checksum, info->frame);
        return;
    }
    // Both states are written under the same frame number, for example state-0042-original.log and
    // state-0042-replay.log, so they can be compared side by side.
    if (mCallbacks.log_state != nullptr) {
        char filename[64];
        std::snprintf(filename, sizeof filename, "synclogs\\state-%04d-original.log", frame);
        mCallbacks.log_state(filename, info->buffer.data(), static_cast<int>(info->buffer.size()));
        std::snprintf(filename, sizeof filename, "synclogs\\state-%04d-replay.log", frame);
        mCallbacks.log_state(filename, replayed.buffer, replayed.length);
    }
    RaiseSyncError("Checksum for frame %d does not match saved (%d != %d)\n", frame,
                   replayed.checksum, info->checksum);
}

// Only writes to the log and returns, so a mismatch does not stop the session. The rollback start
// and end markers go through here too.
void SyncTestBackend::RaiseSyncError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    GGPOHost::Printv(format, args);
    va_end(args);
}

}  // namespace ggpo
