/*
 * Runs the replay prompt as a per-frame state machine whose main state is the sign of mSelection.
 * Update sets things up through Enter while mFramesInMode is below 1, turns the direction into
 * steps, lets Move find a replay and ReadDisplay fetch its text, and then handles cancel and
 * accept. The caller acts on the returned action and reports a load through LoadSucceeded or
 * LoadFailed. OverlayText words the prompt from the same state.
 */
#include "include_Z/Modes/ReplayChooser.h"

#include <cstdio>
#include <cstdlib>

#include "include_Z/Modes/ReplayNumbering.h"
#include "include_Z/Modes/ReplaySideFile.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int32_t kNeutral = 8;

// Back and forward move by one, up and down by a row; diagonals do not move.
int StepScale(int32_t dir) {
    switch (dir) {
        case 4:
            return -1;
        case 0:
            return 1;
        case 6:
            return ReplayChooser::kRowStep;
        case 2:
            return -ReplayChooser::kRowStep;
        default:
            return 0;
    }
}

}  // namespace

void ReplayChooser::Enter() {
    // A direction already down on entry counts as old, so it moves nothing until it is released or
    // held long enough to repeat.
    mDirectionHeld = true;
    // An accept still down from the previous screen does not count.
    mAcceptWasDown = true;
    mFirstFrameWantLoadFile = true;
    mLastDir = 0;
    mDirHeldFrames = 0;
    mDisplay.clear();
    mP1Name.clear();
    mP2Name.clear();
    // A positive number, left by a load request, comes back as the prompt; zero or a negative
    // number starts over at replay 1. So 12 becomes -12, but -12 becomes -1.
    mSelection = mSelection < 1 ? -1 : -mSelection;
    mLoadPending = false;
    mLoadFailed = false;
}

int ReplayChooser::StepFromDirection(int32_t dir) {
    if (dir == kNeutral) {
        mLastDir = kNeutral;
        return 0;
    }
    if (dir != mLastDir) {
        mDirHeldFrames = 0;
        mLastDir = dir;
        // Rolling from one direction to another without passing neutral gives no step, because
        // mDirectionHeld still tells of the previous frame.
        return mDirectionHeld ? 0 : 1;
    }
    const int held = ++mDirHeldFrames;
    // The first repeat comes at held 27, as 27 - 20 is 7, then at 34, 41 and so on. The first fast
    // one comes at 125, where up or down moves 4 * 25 = 100 replays.
    if (held <= kRepeatDelayFrames || (held - 20) % kRepeatPeriodFrames != 0) {
        return 0;
    }
    return held > kFastRepeatFrames ? 4 : 1;
}

void ReplayChooser::ReadDisplay(int number, const Files& files) {
    mDisplay.clear();
    mP1Name.clear();
    mP2Name.clear();
    std::string text;
    if (!files.readSideFile(number, &text)) {
        ZOutputFunc("LoadingReplayUpdate: File does not exist %s\n",
                    ("/Replays/" + ReplayNumbering::SideFileName(number)).c_str());
        return;
    }
    const ReplayDisplayInfo info = ReplaySideFile::ReadDisplay(text);
    mDisplay = info.display;
    mP1Name = info.p1Name;
    mP2Name = info.p2Name;
}

// Steps count existing replays, not numbers: with 3, 7 and 9 present, two steps forward from 3 end
// on 9. Zero steps just reread the current replay.
void ReplayChooser::Move(int steps, int nextNumber, const Files& files) {
    int current = std::abs(mSelection);
    const int sign = steps < 0 ? -1 : 1;
    bool onFile = files.replayExists(current);
    for (int moved = 0; moved < std::abs(steps); ++moved) {
        // Numbers are never reused, so deleted replays leave gaps: step over them to the next
        // replay that exists, wrapping at both ends.
        int next = current;
        bool found = false;
        // The limit of nextNumber - 1 tries is enough to go once round the numbers and back to the
        // start, so the search ends even when no replay exists.
        for (int tries = 1; tries < nextNumber && !found; ++tries) {
            next += sign;
            if (next < 1) {
                next = nextNumber - 1;
            } else if (next >= nextNumber) {
                next = 1;
            }
            ZOutputFunc("Checking replay file %s\n",
                        ("/Replays/" + ReplayNumbering::ReplayName(next)).c_str());
            found = files.replayExists(next);
        }
        if (!found) {
            break;
        }
        current = next;
        onFile = true;
    }
    if (onFile) {
        ReadDisplay(current, files);
        mSelection = -current;
        mLoadFailed = false;
        mLoadPending = false;
    }
}

ReplayChooser::Action ReplayChooser::Update(const Frame& frame, int nextNumber,
                                            const Files& files) {
    if (mFramesInMode < 1) {
        Enter();
        if (mLoadOnEntry > 0) {
            mSelection = mLoadOnEntry;
            mLoadOnEntry = 0;
            // The next frame must run neither the first-frame Move nor Enter, since both can turn
            // the selection negative and drop the loading or error text.
            mFirstFrameWantLoadFile = false;
            ReadDisplay(mSelection, files);
            mFramesInMode = 1;
            mAcceptWasDown = true;
            return Action::kLoad;
        }
    }
    int steps = StepFromDirection(frame.dir) * StepScale(frame.dir);
    if (mFirstFrameWantLoadFile) {
        mFirstFrameWantLoadFile = false;
        // A number whose replay is gone shows the next one instead.
        if (steps == 0 && !files.replayExists(std::abs(mSelection))) {
            steps = 1;
        }
        Move(steps, nextNumber, files);
    } else if (steps != 0) {
        Move(steps, nextNumber, files);
    }
    if (frame.cancelDown && !mAcceptWasDown) {
        // Makes the next Update begin with Enter.
        mFramesInMode = -1;
        mLoadPending = false;
        return Action::kLeave;
    }
    if (frame.acceptDown && !mAcceptWasDown) {
        // Accept flips between prompt and request: -12 becomes 12 and loads, while 12, still
        // showing a failed load, returns to -12 and needs another press.
        mSelection = -mSelection;
        mLoadPending = mSelection > 0;
        mLoadFailed = false;
    }
    ++mFramesInMode;
    mAcceptWasDown = frame.acceptDown;
    mDirectionHeld = frame.dir != kNeutral;
    if (mSelection > 0 && mLoadPending) {
        mLoadPending = false;
        return Action::kLoad;
    }
    return Action::kNone;
}

void ReplayChooser::LoadSucceeded() {
    // The next Update enters afresh, and the positive selection lets Enter offer the same replay
    // again.
    mFramesInMode = 0;
    mLoadFailed = false;
}

void ReplayChooser::LoadFailed() {
    // The selection stays positive, so OverlayText shows the error until a move or an accept.
    mLoadFailed = true;
}

std::string ReplayChooser::OverlayText() const {
    char text[128];
    if (mSelection < 0) {
        if (mDisplay.empty()) {
            std::snprintf(text, sizeof text, "Load Which Replay? %d", -mSelection);
            return text;
        }
        std::snprintf(text, sizeof text, "Load Which Replay? %d\n", -mSelection);
        return text + mDisplay;
    }
    std::snprintf(text, sizeof text,
                  mLoadFailed ? "Error Loading Replay %d!" : "Loading Replay %d...", mSelection);
    return text;
}
