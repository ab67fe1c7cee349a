#include "include_Z/Scene/ScenePlatform.h"

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "platform/ISteamFriends.h"
#include "platform/ISteamUtils.h"
#include "platform/PlatformOverlay.h"
#include "platform/steam_api.h"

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
