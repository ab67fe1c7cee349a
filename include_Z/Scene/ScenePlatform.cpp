#include "include_Z/Scene/ScenePlatform.h"

#include <utility>
#include <vector>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "platform/ISteamFriends.h"
#include "platform/ISteamUser.h"
#include "platform/ISteamUtils.h"
#include "platform/PlatformOverlay.h"
#include "platform/steam_api.h"
#include "platformd/log/RefusalLog.h"
#include "ui/views/manager/PlatformPicture.h"

#include "morvane/poison_clock.h"

uint32_t ScenePlatform::PlatformApplicationId() const {
    ISteamUtils* utils = SteamUtils();
    return utils != nullptr ? utils->GetAppID() : 0;
}

void ScenePlatform::UnlockAchievement(int id) {
    AchieveTrophyManager::UnlockTrophy(id);
}

const PlatformOverlayPage* ScenePlatform::PlatformOverlayShown() const {
    return PlatformOverlay::IsOpen() ? &PlatformOverlay::Page() : nullptr;
}

void ScenePlatform::ClosePlatformOverlay() {
    PlatformOverlay::Close();
}

bool ScenePlatform::OpenAchievementsOverlay() {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return false;
    }
    friends->ActivateGameOverlay("Achievements");
    return PlatformOverlay::IsOpen();
}

bool ScenePlatform::UserInfoPending(uint64_t user, bool nameOnly) {
    ISteamFriends* friends = SteamFriends();
    return friends != nullptr && friends->RequestUserInformation(CSteamID(user), nameOnly);
}

int ScenePlatform::UserAvatarImage(uint64_t user) {
    ISteamFriends* friends = SteamFriends();
    return friends != nullptr ? friends->GetMediumFriendAvatar(CSteamID(user)) : 0;
}

bool ScenePlatform::AvatarPixels(int image, PlatformPicture* out) const {
    ISteamUtils* utils = SteamUtils();
    uint32 width = 0;
    uint32 height = 0;
    if (utils == nullptr || !utils->GetImageSize(image, &width, &height) || width == 0 ||
        height == 0) {
        return false;
    }
    // The size comes from the service: checked before anything that large is made.
    if (width > PlatformPicture::kMaxSide || height > PlatformPicture::kMaxSide) {
        theRefusalLog.Note("an avatar picture too large", "image %d is %ux%u", image, width,
                           height);
        return false;
    }
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    if (!utils->GetImageRGBA(image, pixels.data(), static_cast<int>(pixels.size()))) {
        return false;
    }
    out->width = width;
    out->height = height;
    out->rgba = std::move(pixels);
    return true;
}

bool ScenePlatform::SignedIn() const {
    ISteamUser* user = SteamUser();
    return user != nullptr && user->BLoggedOn();
}

bool ScenePlatform::OpenUserProfile(uint64_t user) {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return false;
    }
    friends->ActivateGameOverlayToUser("steamid", CSteamID(user));
    return true;
}
