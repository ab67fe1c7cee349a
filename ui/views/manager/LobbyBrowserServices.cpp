/*
 * Stub answers that start nothing and report no result, shared through one static object that None
 * builds on its first call.
 */
#include "ui/views/manager/LobbyBrowserServices.h"

LobbyHelper* LobbyBrowserServices::SocialLobbyHelper() {
    return nullptr;
}

bool LobbyBrowserServices::PrepareLobbySearch(OptionsContainer&) {
    return false;
}

void LobbyBrowserServices::ShutdownLobby() {}

double LobbyBrowserServices::ClockSeconds() {
    return 0.0;
}

LobbyBrowserServices& LobbyBrowserServices::None() {
    static LobbyBrowserServices none;
    return none;
}
