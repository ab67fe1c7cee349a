#pragma once
// Playing a replay back: the loaded record, the index of the next frame to play, the playback
// controls player 1 drives (display toggles, slow motion, fast forward, rewind) and the rewind
// list, a savestate every 125 running frames that rewinds jump back to. The fight asks for each
// frame's inputs with the match frame counter, so a rewind (which restores the counter) replays
// from the right place without re-simulating anything. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Modes/SaveState.h"
#include "include_Z/Modes/TwoInputsPlus.h"

class ReplayPlayback final {
public:
    static constexpr int kRewindIntervalFrames = 125;
    static constexpr size_t kRewindReserve = 100;

    enum Request : int32_t {
        kRequestNone = 0,
        kRequestTake = 1,
        kRequestBack = 2,
        kRequestFar = 3
    };

    struct Settings {
        uint8_t stateDisplay = 0;
        uint8_t inputDisplay = 0;
        uint8_t attackDataDisplay = 0;
        int32_t rewindCountdown = -1;
        int32_t request = kRequestNone;
        int32_t slowMotion = 0;   // 0 or 3
        int32_t fastForward = 0;  // 0..3, for this frame
    };

    // What the fight gives the rewind list and takes back from it.
    class Host {
    public:
        virtual ~Host() = default;
        // A savestate of the fight now; null when it could not be made.
        virtual std::unique_ptr<SaveState> TakeSaveState() = 0;
        virtual bool LoadSaveState(const SaveState& state) = 0;
        virtual int32_t SlotOpSeed() const = 0;
        virtual int32_t SoundSeed() const = 0;
        virtual void SetSeeds(int32_t slotOpSeed, int32_t soundSeed) = 0;
    };

    // Starts playing `records` from the first frame with fresh controls.
    void Start(std::vector<TwoInputsPlus> records);
    // Ends playback and frees the rewind list.
    void Stop();
    bool IsPlaying() const { return mIndex >= 0; }
    int32_t Index() const { return mIndex; }
    const std::vector<TwoInputsPlus>& Records() const { return mRecords; }
    // Every recorded frame has been played: the fight ends the match.
    bool Finished() const;

    // The inputs of the frame the counter names (counter − 1; the counter has already been
    // advanced for it). Past the end both are neutral and the seeds untouched. False when not
    // playing.
    bool PlaybackInputs(int matchFrameCounter, ZInput* p1, ZInput* p2, int32_t* slotOpSeed,
                        int32_t* soundSeed);

    // Player 1's controls for one frame. `interactive`: not paused and the fight running.
    // Returns true when the attack data display was toggled (the HUD shows or hides its
    // details panel with the new value).
    bool UpdateControls(bool interactive, bool runFrame, const ZInput* live, int32_t liveDir);
    // Carries out the pending rewind-list request.
    void UpdateRewind(Host* host);
    // Frees every rewind savestate and empties the list.
    void ClearRewindStates();

    // Fast forward leaves frames undrawn by the match frame counter: level 1 every fifth, level 2
    // every third, level 3 all but every fifth.
    bool IsFrameSkipped(int matchFrameCounter) const;

    const Settings& GetSettings() const { return mSettings; }
    size_t RewindEntries() const { return mRewind.size(); }
    size_t NextRewindIndex() const { return mNextRewind; }

private:
    struct RewindEntry {
        int32_t playbackIndex = 0;
        int32_t slotOpSeed = 0;
        int32_t soundSeed = 0;
        std::unique_ptr<SaveState> state;
    };

    std::vector<TwoInputsPlus> mRecords;
    int32_t mIndex = -1;
    Settings mSettings;
    std::vector<RewindEntry> mRewind;
    size_t mNextRewind = 0;
};
