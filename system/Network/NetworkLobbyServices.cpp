/*
 * Turns the lobby screen's requests into calls on the online manager, its social lobby helper and
 * the lobby hooks, asking them afresh each time and keeping no answers. Ending a lobby is the one
 * request with an order to it: matchmaking goes down first if it is not to be kept, then the
 * helper leaves its lobby, and the manager's shutdown request comes last.
 */
#include "system/Network/NetworkLobbyServices.h"

#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/Network/UserId.h"

LobbyHelper* NetworkLobbyServices::SocialLobbyHelper() {
    return mNetwork->GetSocialLobbyHelper();
}

double NetworkLobbyServices::ClockSeconds() {
    LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
    const uint64_t frequency = hooks.GetPerformanceFrequency();
    // A frequency of 0 gives 0.0 instead of a division by zero; 3000 ticks at 1000 a second give
    // 3.0.
    return frequency == 0 ? 0.0
                          : static_cast<double>(hooks.GetPerformanceCounter()) /
                                static_cast<double>(frequency);
}

uint32_t NetworkLobbyServices::GeneratorSeed() {
    return static_cast<uint32_t>(LobbyHelperHooks::Get().GetPerformanceCounter());
}

uint64_t NetworkLobbyServices::SelfPlatformId() {
    LobbyHelper* helper = SocialLobbyHelper();
    const UserId* self = helper != nullptr ? helper->GetSelf() : nullptr;
    return self != nullptr ? self->GetPlatformId() : 0;
}

bool NetworkLobbyServices::BannedFromOnline() {
    return LobbyHelperHooks::Get().IsBannedFromOnline();
}

bool NetworkLobbyServices::PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize) {
    return mNetwork->PrepareLobby(options, lobbySize, privateSize);
}

bool NetworkLobbyServices::JoinedByInvite() {
    return mNetwork->mJoinedByInvite;
}

void NetworkLobbyServices::ForgetInvite() {
    mNetwork->mJoinedByInvite = false;
}

void NetworkLobbyServices::EndLobbyTask(bool keepMatchmaking) {
    if (!keepMatchmaking) {
        mNetwork->MatchmakingShutdown();
        mNetwork->Matchmaking().ShutdownLobby();
    }
    if (LobbyHelper* helper = SocialLobbyHelper()) {
        helper->LeaveCurrentLobby();
        helper->Shutdown();
    }
    // Zero screens without reinitialising matches neither removal branch of FinishShutdown, so no
    // view is scheduled for removal.
    mNetwork->SetShutdownRequest(true, 0, false);
}

std::string NetworkLobbyServices::LobbyHostName() {
    return mNetwork->GetLobbyHostGamerName();
}
