#pragma once
// The input record of the current match: one TwoInputsPlus per fight frame, at most 25,200
// (storage reserved once per match and reused), and its saving to the next numbered replay in
// the replay folder beside its side file, whose text the fight description writer makes. The fight
// decides when recording applies (replays on, a local versus or online fight, no playback running)
// and calls Record once per frame with the match frame counter; a re-simulated frame after a
// rollback overwrites what was recorded for it. A save ends the match's record: a second save of
// the same match writes nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/TwoInputsPlus.h"

class InputRecorder final {
public:
    static constexpr size_t kCapacity = 25200;

    enum class SaveResult {
        kSaved,
        kNothingToSave,  // empty record, or this match's record was saved already
        kNumbersUsedUp,  // every replay number is taken; nothing was overwritten
        kWriteFailed,    // the replay did not open; the record is kept for a later attempt
    };

    // A match starts: empties the record (keeping its storage) and allows a save.
    void Start();
    // Playback starts or the fight is cleaned up: empties the record; nothing to save.
    void Stop();

    // Records the frame the match frame counter names (counter − 1): overwrites an entry already
    // recorded, appends the next one, ignores anything beyond. False when nothing was recorded.
    bool Record(int matchFrameCounter, const ZInput& p1, const ZInput& p2, int32_t slotOpSeed,
                int32_t soundSeed);

    const std::vector<TwoInputsPlus>& Records() const { return mRecords; }
    bool OkToSave() const { return mOkToSave; }

    // Finds the next free number in `folder` (ending in '/'), once; later calls keep the
    // answer. Returns the start-up banner ("" with no replay present).
    std::string InitNumber(const std::string& folder);
    int NextNumber() const { return mNextNumber; }
    // The number of the replay the last SaveToNextReplay wrote; -1 before any.
    int LastSavedNumber() const { return mLastSavedNumber; }

    // Saves to the next numbered replay and `sideFileText` beside it as its side file. A number
    // whose replay has appeared since the search is skipped, never overwritten. `banner` gets the
    // text to show.
    SaveResult SaveToNextReplay(const std::string& folder, const std::string& sideFileText,
                                const std::vector<std::string>& netLog, std::string* banner);
    // Saves to `fileName` in `folder` (the crash file), overwriting it.
    SaveResult SaveToFile(const std::string& folder, const std::string& fileName,
                          const std::string& sideFileText, const std::vector<std::string>& netLog,
                          std::string* banner);

private:
    SaveResult Save(const std::string& path, const std::string& sideFileText,
                    const std::vector<std::string>& netLog, std::string* banner);

    std::vector<TwoInputsPlus> mRecords;
    bool mOkToSave = false;
    bool mNumberSearched = false;
    int mNextNumber = -1;
    int mLastSavedNumber = -1;
};
