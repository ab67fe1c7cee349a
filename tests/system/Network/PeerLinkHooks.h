#pragma once
// The online manager's view of a game for tests that run its real online work: the peer link
// is the real one (theRCS2) and the ping answer is an option the test sets ("none" until then).
// Tests derive to watch the screens the manager opens. Main thread only.

#include <cstdint>

#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/OptionsContainer.h"
#include "ui/views/manager/RemoteCharSelect2.h"

class PeerLinkHooks : public NetworkManagerHooks {
public:
    PeerLinkHooks() { mOptions.SetOptionString(NetworkManager::kPingOption, "none"); }
    OptionsContainer* GameOptions() override { return &mOptions; }
    void PeerLinkInit(uint64_t opponent, bool iAmPlayer1) override {
        theRCS2.Init(CSteamID(opponent), iAmPlayer1);
    }
    void PeerLinkHangUp(bool skip) override { theRCS2.HangUp(skip, true); }
    void PeerLinkSendStatus(uint8_t status) override {
        RemoteCharSelect2::SyncData mine;
        mine.status = status;
        theRCS2.UpdateMyState(mine);
    }
    bool PeerLinkConnected() override { return theRCS2.IsConnected(); }
    bool PeerLinkKilled() override { return theRCS2.mHungUp; }
    uint8_t PeerLinkTheirStatus() override { return theRCS2.TheirStatus(); }
    bool PeerLinkDelivered() override { return theRCS2.MyStateDelivered(); }
    // The player's answer to the ping confirmation: "accept" or "reject".
    void Answer(const char* answer) {
        GameOptions::Set(&mOptions, NetworkManager::kPingOption, answer);
    }

private:
    OptionsContainer mOptions;
};

// Matchmaking opens the peer link's sockets to the opponent it found.
class PreconnectSockets final : public MatchmakingHooks {
public:
    void PreconnectOpponent(uint64_t opponent) override {
        theRCS2.CreateSteamSockets(CSteamID(opponent));
    }
};
