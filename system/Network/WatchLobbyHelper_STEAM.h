#pragma once
// The helper of the lobbies a watcher joins: a plain lobby helper.

#include "system/Network/LobbyHelper_STEAM.h"

class WatchLobbyHelper_STEAM final : public LobbyHelper_STEAM {
public:
    using LobbyHelper_STEAM::LobbyHelper_STEAM;
};
