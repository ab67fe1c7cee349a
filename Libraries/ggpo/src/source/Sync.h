#pragma once
// The heart of a session: the frame counter, one input queue per player, a ring of 38 saved game
// states (the prediction window of 36 plus 2) and the rollback. When a late real input differs
// from the prediction that was used, the state of the first wrong frame is loaded and the game
// re-simulates to the present through its advance callback, which re-enters the session.
// Saved-state buffers belong to the game's allocator; the ring hands each back through free_state
// when its slot is reused and on destruction. Storage is fixed after Init.

#include <array>
#include <vector>

#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/InputQueue.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/ggpo.h"

namespace ggpo {

class Sync final {
public:
    static constexpr int kMaxPredictionFrames = 36;
    static constexpr int kSavedFrames = kMaxPredictionFrames + 2;

    struct Config {
        GGPOSessionCallbacks callbacks{};
        int num_prediction_frames = 0;
        int num_players = 0;
        int input_size = 0;  // bytes per player
        int reserved = 0;
        // Whether anything reads the saved frames' checksums; when not, save_state is given a
        // null checksum and may skip computing one.
        bool checksums_read = true;
    };

    struct SavedFrame {
        unsigned char* buffer = nullptr;
        int length = 0;
        int frame = -1;
        int checksum = 0;
    };

    // `status`: the back end's per-player records (read only; may be null with no players).
    explicit Sync(const UdpMsg::connect_status* status);
    ~Sync();
    Sync(const Sync&) = delete;
    Sync& operator=(const Sync&) = delete;

    // Needs num_players * input_size <= 48; replaces any previous queues.
    void Init(const Config& config);

    // Queues a local input as the current frame (input->frame becomes the stored frame, -1 when
    // the input delay dropped it). False when the prediction barrier refuses it.
    bool AddLocalInput(int queue, GameInput* input);
    void AddRemoteInput(int queue, GameInput* input);
    // Every player's input for the current frame into `values` (players that do not fit `size`
    // are left out); answers a bit per player that left and gets zeros.
    int SynchronizeInputs(void* values, int size);
    // The same with confirmed inputs of `frame`; an input no longer (or not yet) kept also sets
    // its bit.
    int GetConfirmedInputs(void* values, int size, int frame);

    void IncrementFrame();
    void SaveCurrentFrame();
    // Restores `frame` from the ring; false (nothing changed) when the ring no longer holds it.
    bool LoadFrame(int frame);
    const SavedFrame& GetLastSavedFrame() const;

    // Rolls back to `seek_to` and re-simulates to the current frame between ROLLBACK_START and
    // ROLLBACK_END events.
    void AdjustSimulation(int seek_to);
    // Rolls back to the earliest wrong prediction of any queue, if there is one.
    void CheckSimulation(int timeout);

    void SetLastConfirmedFrame(int frame);
    int GetLastConfirmedFrame() const { return mLastConfirmedFrame; }
    void SetFrameDelay(int queue, int delay);
    void ResetPrediction(int frame);
    int GetFrameCount() const { return mFrameCount; }
    bool InRollback() const { return mRollingBack; }
    // The sync test drives its own re-simulation and flags it here.
    void SetRollingBack(bool on) { mRollingBack = on; }
    const InputQueue* GetQueue(int queue) const;

private:
    int FindSavedFrame(int frame) const;
    int GatherInputs(void* values, int size, int frame, bool confirmed_only);

    Config mConfig;
    const UdpMsg::connect_status* mLocalConnectStatus;
    int mFrameCount = 0;
    int mLastConfirmedFrame = -1;
    int mMaxPredictionFrames = 0;
    bool mRollingBack = false;
    std::array<SavedFrame, kSavedFrames> mSavedFrames;
    int mSavedHead = 0;
    std::vector<InputQueue> mInputQueues;
};

}  // namespace ggpo
