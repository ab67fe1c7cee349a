#pragma once
// The lobby screen's services in a game without online services: no lobby helper (every lobby
// operation finds nothing), the process's performance counter as the clock, and game options of
// its own. Main thread only.

#include <cstdint>
#include <string>

#include "system/Network/LobbyRoomPorts.h"
#include "system/OptionsContainer.h"

class LobbyNoServices final : public LobbyRoomServices {
public:
    LobbyHelper* SocialLobbyHelper() override { return nullptr; }
    // Seconds of the performance counter.
    double ClockSeconds() override;
    uint32_t GeneratorSeed() override;
    uint64_t SelfPlatformId() override { return 0; }
    OptionsContainer& GameOptions() override { return mOptions; }
    bool BannedFromOnline() override { return false; }
    bool PrepareLobby(OptionsContainer&, int, int) override { return false; }
    bool JoinedByInvite() override { return false; }
    void ForgetInvite() override {}
    void EndLobbyTask(bool) override {}
    std::string LobbyHostName() override { return ""; }

private:
    OptionsContainer mOptions;
};
