#pragma once
// The authors' capture tool: cuts player 1's inputs out of the match's input record and writes
// them as an input sequence. The first press marks the start, the second the end, and writes the
// frames from the first through the last active one (leading and trailing idle frames dropped),
// the last active frame included. After a capture that wrote nothing, both marks stay and further
// presses do nothing until recording restarts (Reset). Main thread only.

#include <string>
#include <vector>

#include "include_Z/Modes/TwoInputsPlus.h"

class InputSequenceCapture final {
public:
    enum class Result {
        kStarted,      // the start mark was set
        kWaiting,      // end marked, but playing back or nothing recorded: nothing written
        kNoInputs,     // fewer than two active frames in the marked range
        kWriteFailed,  // the output did not open
        kWritten,
        kIgnored,  // both marks set: nothing to do until Reset
    };

    // One press of the trigger; `path` is the output file.
    Result Press(const std::vector<TwoInputsPlus>& record, bool playingBackLocalReplay,
                 const std::string& path);
    void Reset();

    int StartMark() const { return mStart; }
    int EndMark() const { return mEnd; }

private:
    int mStart = -1;
    int mEnd = -1;
};
