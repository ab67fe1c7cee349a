#include "ui/views/manager/PlatformQueries.h"

namespace {

class NoPlatformAnswers final : public PlatformQueries {};

}  // namespace

uint32_t PlatformQueries::PlatformApplicationId() const {
    return 0;
}

void PlatformQueries::UnlockAchievement(int) {}

const PlatformOverlayPage* PlatformQueries::PlatformOverlayShown() const {
    return nullptr;
}

void PlatformQueries::ClosePlatformOverlay() {}

bool PlatformQueries::OpenAchievementsOverlay() {
    return false;
}

PlatformQueries& PlatformQueries::None() {
    static NoPlatformAnswers none;
    return none;
}
