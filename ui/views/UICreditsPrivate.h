#pragma once
// The credits screen's state (UICreditsHandler2013): the pages read from the credits file, their
// render slots, the scroll and fade instances and the flags of the scroll cycle. Main thread
// only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/views/CreditsRecords.h"
#include "ui/views/CreditsRoll.h"

namespace Dodov {
class View;
}

struct UICreditsPrivate {
    explicit UICreditsPrivate(std::string fileName)
        : mFileName(std::move(fileName)), roll(&mPages) {}

    std::string mFileName;
    Dodov::View* mFadeView = nullptr;
    std::vector<CreditsPage> mPages;
    CreditsRoll roll;
    // The render slots exist once the credits view has started.
    bool mSlotsMade = false;
    std::array<std::string, 3> mSlotGroupNames{{"CreditsGRP0", "CreditsGRP1", "CreditsGRP2"}};
    // -1 never started, 0 stopped for a pause or a restart.
    int64_t mScrollAnimId = -1;
    int64_t mFadeAnimId = -1;
    int mPausedFrame = 0;
    bool mScrollStarted = false;
    bool mFastForwarded = false;
    bool mFinished = false;
    bool mPaused = false;
    bool mCleanupDone = false;
    bool mIgnoreInput = true;
    // Pages shown so far, for tests and traces.
    int mCycles = 0;
};
