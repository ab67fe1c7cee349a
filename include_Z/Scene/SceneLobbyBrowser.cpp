/*
 * Forwards the lobby browser's requests to the scene's network manager and keeps no state beyond
 * the scene pointer, which must be valid at each call.
 */
#include "include_Z/Scene/SceneLobbyBrowser.h"

#include <cstdint>

#include "include_Z/Scene/Scene.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"

#include "morvane/poison_clock.h"

LobbyHelper* SceneLobbyBrowser::SocialLobbyHelper() {
    return mScene->mNetworkManager.GetSocialLobbyHelper();
}

bool SceneLobbyBrowser::PrepareLobbySearch(OptionsContainer& filters) {
    return mScene->mNetworkManager.PrepareLobbySearch(filters);
}

void SceneLobbyBrowser::ShutdownLobby() {
    mScene->mNetworkManager.Matchmaking().ShutdownLobby();
}

double SceneLobbyBrowser::ClockSeconds() {
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    const uint64_t frequency = hooks.GetPerformanceFrequency();
    // A zero frequency gives 0 instead of a division by zero. Dividing as doubles keeps the
    // fraction: 15 ticks at 10 a second is 1.5.
    return frequency == 0 ? 0.0
                          : static_cast<double>(hooks.GetPerformanceCounter()) /
                                static_cast<double>(frequency);
}
