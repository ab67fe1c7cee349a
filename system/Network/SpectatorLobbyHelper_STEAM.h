#pragma once
// The spectator lobbies' helper: a plain lobby helper.

#include "system/Network/LobbyHelper_STEAM.h"

class SpectatorLobbyHelper_STEAM final : public LobbyHelper_STEAM {
public:
    using LobbyHelper_STEAM::LobbyHelper_STEAM;
};
