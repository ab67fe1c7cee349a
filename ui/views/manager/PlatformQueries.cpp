/*
 * Supplies the neutral answers for a game without a platform, so screens can call through a
 * PlatformQueries reference without a null test.
 */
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

bool PlatformQueries::UserInfoPending(uint64_t, bool) {
    return false;
}

int PlatformQueries::UserAvatarImage(uint64_t) {
    return 0;
}

// The picture is left untouched on false, so callers must check the result before using it.
bool PlatformQueries::AvatarPixels(int, PlatformPicture*) const {
    return false;
}

bool PlatformQueries::SignedIn() const {
    return false;
}

bool PlatformQueries::OpenUserProfile(uint64_t) {
    return false;
}

// One stateless object, created on the first call, serves all callers.
PlatformQueries& PlatformQueries::None() {
    static NoPlatformAnswers none;
    return none;
}
