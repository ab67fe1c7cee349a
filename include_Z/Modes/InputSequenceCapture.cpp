/*
 * Turns two presses into a range of indices into the record, trims that range to player 1's active
 * frames and passes a copy to InputSequence::Write. The two marks are the only state kept between
 * presses, with -1 meaning unset. They return to -1 only through a successful write or Reset.
 */
#include "include_Z/Modes/InputSequenceCapture.h"

#include <algorithm>

#include "include_Z/Modes/InputSequence.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

InputSequenceCapture::Result InputSequenceCapture::Press(const std::vector<TwoInputsPlus>& record,
                                                         bool playingBackLocalReplay,
                                                         const std::string& path) {
    const int last = static_cast<int>(record.size()) - 1;
    if (mStart < 0 && mEnd < 0) {
        // A press before the first recorded frame marks the match's start; -1 would read as
        // no mark at all.
        mStart = std::max(last, 0);
        return Result::kStarted;
    }
    if (mStart < 0 || mEnd >= 0) {
        return Result::kIgnored;
    }
    mEnd = last;
    if (playingBackLocalReplay || record.empty()) {
        return Result::kWaiting;
    }
    int first = -1;
    int lastActive = -1;
    // Both marks are inclusive. With marks 10 and 50 and activity on frames 14, 20 and 33, frames
    // 14 to 33 are written, 20 in all, idle ones between them included.
    for (int i = mStart; i <= mEnd; ++i) {
        if (InputSequence::IsActive(record[i].p1)) {
            if (first < 0) {
                first = i;
            }
            lastActive = i;
        }
    }
    if (first < 0 || first == lastActive) {
        ZOutputFunc("No Inputs found during recording period\n");
        return Result::kNoInputs;
    }
    std::vector<ZInput> inputs;
    inputs.reserve(static_cast<size_t>(lastActive - first + 1));
    for (int i = first; i <= lastActive; ++i) {
        inputs.push_back(record[i].p1);
    }
    ZOutputFunc("Writing inputs to file %s\n", path.c_str());
    if (!InputSequence::Write(path, inputs)) {
        ZOutputFunc("Error writing inputs to file %s\n", path.c_str());
        return Result::kWriteFailed;
    }
    ZOutputFunc("Done!\n");
    // Clearing both marks here lets the next press start another capture without a Reset.
    mStart = -1;
    mEnd = -1;
    return Result::kWritten;
}

void InputSequenceCapture::Reset() {
    mStart = -1;
    mEnd = -1;
}
