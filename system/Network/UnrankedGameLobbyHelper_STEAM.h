#pragma once
// The unranked game lobbies' helper: a plain lobby helper.

#include "system/Network/LobbyHelper_STEAM.h"

class UnrankedGameLobbyHelper_STEAM final : public LobbyHelper_STEAM {
public:
    using LobbyHelper_STEAM::LobbyHelper_STEAM;
};
