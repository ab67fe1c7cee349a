#pragma once
// What a lobby helper reports to and asks of its owner, the matchmaking manager: the error key
// and notice for the online manager, the connection status and result it folds for the online
// manager, the host and opponent names, the ranked room list, and the user manager's records.
// The matchmaking manager implements it and hands itself to its helpers; tests give their own.
// Main thread only.

#include <cstdint>
#include <string>

#include "platform/SteamTypes.h"
#include "system/Network/NetworkCommon.h"

class UserId;

// One room of the ranked search's room list.
struct RankedSearchHelper {
    CSteamID lobby;
    double mu = 0.0;
    double sigma = 0.0;
    uint64_t ownerId = 0;
    std::string ownerName;
};

class LobbyHelperOwner {
public:
    // Writes an error key ("ERROR_ROOM_CREATE", "ERROR_JOINING", ...) into the online manager.
    virtual void SetErrorString(const char* key) = 0;
    virtual void SetNoticeFlag(NetworkCommon::eNetworkNotice notice) = 0;
    virtual void SetConnectionStatus(ConnectionStatus status) = 0;
    virtual ConnectionStatus GetConnectionStatus() const = 0;
    virtual void SetNetworkStatus(NetworkCommon::eNetworkResult result) = 0;
    virtual void SetMatchmakingMode(MatchmakingMode mode) = 0;
    // The names the match screens show: always the local player's as host, the other's as
    // opponent.
    virtual void SetHostName(const std::string& name) = 0;
    virtual void SetOpponentName(const std::string& name) = 0;
    // The opponent is known: start fetching its ping and connection information.
    virtual void BeginCalculatingPing(CSteamID opponent) = 0;
    // The ranked room list, emptied by the owner before each ranked search.
    virtual void AddRankedRoom(const RankedSearchHelper& room) = 0;
    virtual int GetNumRankedRoomsFound() const = 0;
    // The user manager's record of `user`; null when it does not know the user. Borrowed.
    virtual UserId* FindUser(CSteamID user) = 0;
    // Makes every member of the enabled helpers' lobbies a known user.
    virtual void UpdateUsers() = 0;
    // A social lobby match starts: the online manager's lobby-match set-up.
    virtual void SetupUnrankedLobbyConnectionInformation() = 0;

protected:
    ~LobbyHelperOwner() = default;
};
