/*
 * Remembers input from the second call on, so the menu step then repeats every frame.
 */
#include "ui/views/TitlePrompt.h"

TitlePrompt::Step TitlePrompt::Update(bool anyInput, bool invite) {
    if (!mConfigApplied) {
        mConfigApplied = true;
        return Step::kApplyConfigs;
    }
    if (anyInput) {
        mGoToMainMenu = true;
    }
    return mGoToMainMenu || invite ? Step::kOpenMenu : Step::kNone;
}
