/*
 * Steps through an ordered list of prompts, each tied to one frame value. Update stores the
 * caller's frame value, feeds the input history and, while the current prompt's frame value
 * matches, tests its motion and moves on once it was entered. WantFreezeSimulation and
 * GetCurrentFreezeText read that stored state, so they answer for the last Update.
 */
#include "include_Z/Modes/ShowMeController.h"

#include <utility>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputRingBufferIterator.h"

#include "morvane/poison_clock.h"

namespace {
const ZInput kNeutral(ZInput::kDirNeutral, true);
}  // namespace

ShowMeController::~ShowMeController() {
    Clear();
}

void ShowMeController::Clear() {
    mPrompts.clear();
    mCurrentPrompt = 0;
    mCurrentFrameValue = -1;
    mReservedValue = -1;
    mInputHistory.Clear();
}

void ShowMeController::Restart() {
    mCurrentPrompt = 0;
    mCurrentFrameValue = -1;
    mFramesAtPrompt = 0;
    mInputHistory.SetAll(kNeutral);
}

void ShowMeController::Init(std::string /*name*/) {
    Clear();
    mInputHistory.ResizeAndFill(kHistoryLength, kNeutral);
}

void ShowMeController::AddInput(std::string motion, int frameValue, std::string inputText,
                                std::string detailsText) {
    auto info = std::make_unique<Info>();
    // Script text arrives at run time: text that does not read is refused, not fatal, and its
    // prompt is never passed (the motion would otherwise match anything).
    bool degraded = false;
    info->motionRead =
        info->motion.TryConstructMotion(motion.c_str(), nullptr, &degraded) && !degraded;
    info->frameValue = frameValue;
    info->inputText = std::move(inputText);
    info->detailsText = std::move(detailsText);
    mPrompts.push_back(std::move(info));
}

void ShowMeController::Update(const ZInput* input, SlotValueHolder* character, int frameValue,
                              bool facingRight) {
    if (character == nullptr) {
        return;
    }
    mCurrentFrameValue = frameValue;
    if (input != nullptr) {
        // Queued before the motion test, so this frame's input can complete the motion; inputs
        // outside a freeze are kept too.
        mInputHistory.Enqueue(*input);
    }
    if (!WantFreezeSimulation()) {
        return;
    }
    const Info& prompt = *mPrompts[mCurrentPrompt];
    const bool entered =
        prompt.motionRead && prompt.motion.WasEntered(ZInputRingBufferIterator(&mInputHistory, 0),
                                                      facingRight, character, nullptr, nullptr);
    ++mFramesAtPrompt;
    if (entered) {
        // One update passes at most one prompt. If the next has the same frame value, the freeze
        // goes on.
        ++mCurrentPrompt;
        mFramesAtPrompt = 0;
    }
}

bool ShowMeController::WantFreezeSimulation() const {
    // The bounds tests come first: after the last prompt mCurrentPrompt equals the list's size.
    // The -1 from Clear and Restart never freezes.
    return !mPrompts.empty() && mCurrentPrompt < mPrompts.size() && mCurrentFrameValue >= 0 &&
           mCurrentFrameValue == mPrompts[mCurrentPrompt]->frameValue;
}

const std::string* ShowMeController::GetCurrentFreezeText() const {
    // The 30th frozen update without the motion is the first to give text.
    if (!WantFreezeSimulation() || mFramesAtPrompt < kFramesBeforeText) {
        return nullptr;
    }
    return &mPrompts[mCurrentPrompt]->detailsText;
}
