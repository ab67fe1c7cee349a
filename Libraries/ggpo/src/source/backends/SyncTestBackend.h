#pragma once
// A session that checks on one machine, without any network, that the game's save, load and
// simulation are deterministic. Every frame it records the state's checksum and a copy of the
// state with the frame's input; once `rollback_distance` frames (and at least `check_distance`)
// have passed since the last check, it loads the state that far back, lets the game re-simulate
// to the present with the recorded inputs and prints, per frame, whether the checksum matches
// (a mismatch also dumps both states through the game's log_state hook). It never stops the game.

#include <array>
#include <vector>

#include "Libraries/ggpo/src/source/GGPOSession.h"
#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/Sync.h"

namespace ggpo {

class SyncTestBackend final : public GGPOSession {
public:
    static constexpr int kSavedInfos = 32;
    static constexpr int kMaxRollbackDistance = kSavedInfos - 1;
    static constexpr int kMaxPlayers = 4;

    // Whether the arguments describe a sync test that can run (see ggpo_start_synctest).
    static bool CanStart(const GGPOSessionCallbacks& callbacks, int num_players, int check_distance,
                         int rollback_distance);

    SyncTestBackend(const GGPOSessionCallbacks& callbacks, const char* game, int check_distance,
                    int rollback_distance, int num_players);
    ~SyncTestBackend() override;

    GGPOErrorCode DoPoll(int timeout) override;
    GGPOErrorCode AddPlayer(const GGPOPlayer* player, GGPOPlayerHandle* handle) override;
    GGPOErrorCode AddLocalInput(GGPOPlayerHandle handle, const void* values, int size) override;
    GGPOErrorCode SyncInput(void* values, int size, int* disconnect_flags) override;
    GGPOErrorCode IncrementFrame() override;
    int GetCurrentFrame() const override { return mSync.GetFrameCount(); }
    int GetLastConfirmedFrame() const override { return mSync.GetLastConfirmedFrame(); }
    bool GetIsRollback() const override { return mSync.InRollback(); }

private:
    struct SavedInfo {
        int frame = 0;
        int checksum = 0;
        std::vector<unsigned char> buffer;  // private copy; capacity kept for reuse
        GameInput input;
    };

    void PushSavedInfo(int frame);
    void CheckReplay(int frame);
    void CompareReplayedFrame(SavedInfo* info);
    SavedInfo* OldestSavedInfo();
    static void RaiseSyncError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    GGPOSessionCallbacks mCallbacks;
    Sync mSync;
    int mNumPlayers;
    int mCheckDistance;
    int mRollbackDistance;
    int mLastVerified = 0;
    bool mRunning = false;
    char mGame[128] = {};
    GameInput mCurrentInput;
    GameInput mLastInput;
    std::array<SavedInfo, kSavedInfos> mSavedFrames;
    int mSavedHead = 0;  // next slot to fill
    int mSavedCount = 0;
};

}  // namespace ggpo
