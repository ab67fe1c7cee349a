/*
 * Feeds recorded inputs to the fight and keeps a list of savestates for jumping back.
 * PlaybackInputs picks a record by the match frame counter and moves mIndex after it.
 * UpdateControls turns button presses and the countdown into settings and one pending request,
 * which UpdateRewind then carries out through the host. A negative mIndex means nothing is
 * playing.
 */
#include "include_Z/Modes/ReplayPlayback.h"

#include <utility>

#include "morvane/poison_clock.h"

namespace {

bool IsBackward(int32_t dir) {
    return dir == ZInput::kDirDownBack || dir == ZInput::kDirBack || dir == ZInput::kDirUpBack;
}

bool IsForward(int32_t dir) {
    return dir == ZInput::kDirForward || dir == ZInput::kDirDownForward ||
           dir == ZInput::kDirUpForward;
}

}  // namespace

void ReplayPlayback::Start(std::vector<TwoInputsPlus> records) {
    mRecords = std::move(records);
    mIndex = 0;
    // Resets the countdown to -1, so the first interactive running frame empties the old rewind
    // list and asks for a first savestate.
    mSettings = Settings();
}

void ReplayPlayback::Stop() {
    mRecords.clear();
    mIndex = -1;
    mSettings.request = kRequestNone;
    ClearRewindStates();
}

bool ReplayPlayback::Finished() const {
    return mIndex >= 0 && static_cast<size_t>(mIndex) >= mRecords.size();
}

bool ReplayPlayback::PlaybackInputs(int matchFrameCounter, ZInput* p1, ZInput* p2,
                                    int32_t* slotOpSeed, int32_t* soundSeed) {
    if (mIndex < 0 || p1 == nullptr || p2 == nullptr) {
        return false;
    }
    // Counter 1 plays record 0 and leaves mIndex at 1. Counter 0 gives neutral inputs and leaves
    // mIndex alone.
    const int32_t index = matchFrameCounter - 1;
    if (index < 0 || static_cast<size_t>(index) >= mRecords.size()) {
        *p1 = ZInput(ZInput::kDirNeutral, false);
        *p2 = ZInput(ZInput::kDirNeutral, false);
        if (index >= 0) {
            // Keeps mIndex at or past the record count, so Finished stays true.
            mIndex = index;
        }
        return true;
    }
    const TwoInputsPlus& entry = mRecords[static_cast<size_t>(index)];
    *p1 = entry.p1;
    *p2 = entry.p2;
    *slotOpSeed = entry.slotOpSeed;
    *soundSeed = entry.soundSeed;
    mIndex = index + 1;
    return true;
}

bool ReplayPlayback::UpdateControls(bool interactive, bool runFrame, const ZInput* live,
                                    int32_t liveDir) {
    if (interactive && runFrame) {
        --mSettings.rewindCountdown;
        if (mSettings.rewindCountdown < 0) {
            ClearRewindStates();
            mSettings.request = kRequestTake;
            mSettings.rewindCountdown = kRewindIntervalFrames;
        } else if (mSettings.rewindCountdown == 0) {
            // A rewind still waiting is not overwritten by the periodic savestate.
            if (mSettings.request == kRequestNone) {
                mSettings.request = kRequestTake;
            }
            mSettings.rewindCountdown = kRewindIntervalFrames;
        }
    }
    // The countdown above runs even without live input, so savestates keep coming.
    if (live == nullptr) {
        return false;
    }
    const auto pressed = [live](int button) { return live->GetButton(button) == ZInput::kPressed; };
    if (pressed(ZInput::kJab)) {
        mSettings.stateDisplay ^= 1;
    }
    if (pressed(ZInput::kShort)) {
        mSettings.inputDisplay ^= 1;
    }
    const bool attackToggled = pressed(ZInput::kStrong);
    if (attackToggled) {
        mSettings.attackDataDisplay ^= 1;
    }
    // While not interactive, the display toggles above still work, but slow motion, rewind and
    // fast forward do not.
    if (!interactive) {
        mSettings.fastForward = 0;
        return attackToggled;
    }
    if (pressed(ZInput::kFwd)) {
        mSettings.slowMotion = mSettings.slowMotion == 0 ? 3 : 0;
    }
    mSettings.fastForward = 0;
    if (pressed(ZInput::kFierce)) {
        // Replaces a savestate request made earlier in this call and restarts the full interval,
        // so the next periodic savestate comes 125 running frames after the rewind.
        mSettings.rewindCountdown = kRewindIntervalFrames;
        mSettings.request = IsBackward(liveDir) ? kRequestFar : kRequestBack;
    }
    const int rh = live->GetButton(ZInput::kRH);
    if (rh == ZInput::kPressed || rh == ZInput::kHeld) {
        // Fast forward lasts while the button is down: back gives level 1, neutral or plain up and
        // down level 2, forward level 3.
        mSettings.fastForward = IsBackward(liveDir) ? 1 : IsForward(liveDir) ? 3 : 2;
    }
    return attackToggled;
}

void ReplayPlayback::UpdateRewind(Host* host) {
    const int32_t request = mSettings.request;
    // Cleared first, so a request that fails is dropped and not repeated every frame.
    mSettings.request = kRequestNone;
    if (request == kRequestTake) {
        std::unique_ptr<SaveState> state = host->TakeSaveState();
        if (state == nullptr) {
            return;
        }
        // After a rewind mNextRewind lies inside the list, and new savestates replace the old
        // later ones in place; the list grows only at its end.
        if (mNextRewind >= mRewind.size()) {
            mRewind.emplace_back();
            mNextRewind = mRewind.size() - 1;
        }
        RewindEntry& entry = mRewind[mNextRewind];
        entry.state = std::move(state);
        entry.playbackIndex = mIndex;
        entry.slotOpSeed = host->SlotOpSeed();
        entry.soundSeed = host->SoundSeed();
        ++mNextRewind;
    } else if (request == kRequestBack || request == kRequestFar) {
        // The newest savestate is at mNextRewind - 1, so going back 2 picks the one before it.
        // With mNextRewind at 10, back loads entry 8 and far loads entry 4; near the start both
        // stop at entry 0.
        const size_t back = request == kRequestBack ? 2 : 6;
        const size_t target = mNextRewind > back ? mNextRewind - back : 0;
        if (target >= mRewind.size() || mRewind[target].state == nullptr) {
            return;
        }
        const RewindEntry& entry = mRewind[target];
        if (!host->LoadSaveState(*entry.state)) {
            return;
        }
        // Index, seeds and list position change only after the load succeeded, so a failed one
        // leaves playback where it was.
        mIndex = entry.playbackIndex;
        host->SetSeeds(entry.slotOpSeed, entry.soundSeed);
        mNextRewind = target + 1;
    }
}

bool ReplayPlayback::IsFrameSkipped(int matchFrameCounter) const {
    // Stop leaves the fast-forward level as it was, so this test keeps a leftover level from
    // skipping frames outside playback.
    if (mIndex < 0) {
        return false;
    }
    switch (mSettings.fastForward) {
        case 1:
            return matchFrameCounter % 5 == 0;
        case 2:
            return matchFrameCounter % 3 == 0;
        case 3:
            return matchFrameCounter % 5 != 0;
        default:
            return false;
    }
}

void ReplayPlayback::ClearRewindStates() {
    mRewind.clear();
    // Clearing frees the savestates but keeps the list's storage, so the reserve is needed just
    // once; 100 entries cover 12500 running frames.
    if (mRewind.capacity() < kRewindReserve) {
        mRewind.reserve(kRewindReserve);
    }
    mNextRewind = 0;
}
