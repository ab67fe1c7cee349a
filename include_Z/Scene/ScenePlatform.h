#pragma once
// The scene's answers to the screens about the platform (ui/views/PlatformQueries.h): the
// application id, an achievement earned through the achievements' manager, the platform's
// in-game overlay, the local user's sign-in, and other users' names and avatar pictures. It
// keeps no state; the scene owns it. Main thread only.

#include <cstdint>

#include "ui/views/manager/PlatformQueries.h"

class ScenePlatform final : public PlatformQueries {
public:
    ScenePlatform() = default;

    uint32_t PlatformApplicationId() const override;
    void UnlockAchievement(int id) override;
    const PlatformOverlayPage* PlatformOverlayShown() const override;
    void ClosePlatformOverlay() override;
    bool OpenAchievementsOverlay() override;
    bool UserInfoPending(uint64_t user, bool nameOnly) override;
    int UserAvatarImage(uint64_t user) override;
    bool AvatarPixels(int image, PlatformPicture* out) const override;
    bool SignedIn() const override;
    bool OpenUserProfile(uint64_t user) override;
};
