#pragma once
// The lobby screen's services (LobbyRoomPorts.h) over the online manager: the social lobby helper
// asked afresh from its matchmaking manager on every use, lobby creation through its create-lobby
// task, its accepted-invite flag, its lobby host's name, and leaving the lobby for good through
// its shutdown request; the clock is the lobby hooks' performance counter, the game options and
// the ban test are the game's. The online manager and the options outlive this object. Main
// thread only.

#include <cstdint>
#include <string>

#include "system/Network/LobbyRoomPorts.h"

class NetworkManager;
class OptionsContainer;

class NetworkLobbyServices final : public LobbyRoomServices {
public:
    NetworkLobbyServices(NetworkManager* network, OptionsContainer* gameOptions)
        : mNetwork(network), mGameOptions(gameOptions) {}

    LobbyHelper* SocialLobbyHelper() override;
    double ClockSeconds() override;
    uint32_t GeneratorSeed() override;
    uint64_t SelfPlatformId() override;
    OptionsContainer& GameOptions() override { return *mGameOptions; }
    bool BannedFromOnline() override;
    bool PrepareLobby(OptionsContainer& options, int lobbySize, int privateSize) override;
    bool JoinedByInvite() override;
    void ForgetInvite() override;
    // Matchmaking shut down unless `keepMatchmaking`; the lobby left and the task ended.
    void EndLobbyTask(bool keepMatchmaking) override;
    std::string LobbyHostName() override;

private:
    NetworkManager* mNetwork;
    OptionsContainer* mGameOptions;
};
