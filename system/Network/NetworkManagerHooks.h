#pragma once
// What the online manager needs of the layers above the shell's utilities: the UI manager's
// screens and messages, the scene's state switch into an online character select, its game
// options and pending invite, the fight's shared random seed, and the peer link to the opponent.
// The online manager never touches a screen or the link itself; everything goes through here.
// The game installs it; without an installation nothing is shown, nothing is sent and the peer
// link reads as never connected. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "system/Seam.h"

class OptionsContainer;

class NetworkManagerHooks {
public:
    static NetworkManagerHooks& Get();
    using Installation = Seam<NetworkManagerHooks>::Installation;

    // One room of an unranked search as the room list shows it.
    struct RoomEntry {
        std::string name;
        uint64_t userId = 0;
        int index = 0;
        std::vector<std::string> columns;
    };

    virtual ~NetworkManagerHooks() = default;

    // --- UI. A null view is the top screen.
    virtual void AddView(const char* /*view*/) {}
    // A text message: 0 status text, 1 busy animation, 2 loading done, 5 command word.
    virtual void SendText(const char* /*view*/, int /*id*/, const std::string& /*text*/) {}
    // Message 17: a label's text.
    virtual void SetLabel(const char* /*view*/, const std::string& /*label*/,
                          const std::string& /*text*/) {}
    // Message 6 with an option code and its value, to every open view of that name.
    virtual void SendOptionCode(const char* /*view*/, int /*code*/, int /*value*/) {}
    // Message 45 to the HUD: 0 updating scores, 1 scores updated, 3 no scores to post.
    virtual void SendScoreState(int /*state*/) {}
    // Message 44 to the first "RoomList".
    virtual void ShowRoomList(const std::vector<RoomEntry>& /*rooms*/) {}
    virtual void ScheduleRemoveView(int /*count*/, bool /*reinit*/) {}
    // Screens above the nearest one named `view`; -1 when none is.
    virtual int NumHandlersFromTopToTarget(const char* /*view*/) { return -1; }

    // The manager's status changed (for traces of a task's road).
    virtual void StatusChanged(int /*task*/, int /*status*/) {}

    // --- Scene.
    // Character select as an online fight; `resetEndOfMatchChoices` clears both players'
    // end-of-match choices first.
    virtual void EnterOnlineCharacterSelect(bool /*resetEndOfMatchChoices*/) {}
    virtual void ForgetHasInvite() {}
    virtual void DrawWifiIndicator() {}
    // The scene's game options; null without a scene.
    virtual OptionsContainer* GameOptions() { return nullptr; }
    // Seeds the fight's random draws, so that both sides draw the same numbers.
    virtual void SetFightRandomSeed(int /*seed*/) {}

    // --- Peer link.
    virtual void PeerLinkInit(uint64_t /*opponent*/, bool /*iAmPlayer1*/) {}
    virtual void PeerLinkHangUp(bool /*skipKillPackets*/) {}
    // Sends a record in its initial state whose status byte is `status`.
    virtual void PeerLinkSendStatus(uint8_t /*status*/) {}
    // The link has heard from the opponent and is live.
    virtual bool PeerLinkConnected() { return false; }
    // The link was hung up or killed since it was last started.
    virtual bool PeerLinkKilled() { return false; }
    // The status byte of the opponent's last record; 0 before one arrived.
    virtual uint8_t PeerLinkTheirStatus() { return 0; }
    // The opponent has received this side's current record. Without a link there is nothing to
    // wait for.
    virtual bool PeerLinkDelivered() { return true; }
};
