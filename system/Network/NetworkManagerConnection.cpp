/*
 * Takes the opponent's address, ports, role and seed into mConnection, asks both players to
 * confirm the ping, and serves the result to the fight start-up. ConnectionStep fills the data,
 * opens the dialog and starts the peer link; after it PingStep runs frame by frame, combining the
 * local choice with what GetTheirPingState reads off the link, and leads to the final set-up or a
 * shutdown. When matchmaking gives nothing, the settings file fills the same structure, so the
 * getters further down need not know the source. The spectator and name queries ask the
 * matchmaking manager first or alone.
 */
#include "system/Network/NetworkManager.h"

#include <strings.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/SteamTypes.h"
#include "platformd/log/RefusalLog.h"
#include "system/GameOptions.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/Network/NetworkManagerHooks.h"
#include "system/Network/NetworkManagerSteps.h"
#include "system/Network/PingService.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

using namespace network_manager_detail;

// --- Ping confirmation and connection information -------------------------------------------

void NetworkManager::TakeConnectionInfo() {
    char address[kAddressBytes] = {};
    int theirPort = -1;
    int myPort = -1;
    bool isHost = false;
    int seed = -1;
    if (!mMatchmakingManager.GetUsableConnectionInfo(address, &theirPort, &myPort, &isHost,
                                                     &seed)) {
        // Nothing in mConnection has been touched yet. If `known` is still false,
        // StartInitializeRemoteUI falls back to the settings file.
        ZOutputFunc("NetworkManager: no usable connection information\n");
        return;
    }
    // Terminated by hand because the buffer is read as a C string by strtoull below.
    address[kAddressBytes - 1] = '\0';
    std::memcpy(mConnection.peer.address, address, kAddressBytes);
    mConnection.peer.remotePort = theirPort;
    mConnection.peer.localPort = myPort;
    mConnection.seed = seed;
    // The address text doubles as the opponent's numeric id. Base 0 accepts decimal or a 0x
    // prefix, and text that does not start with a number gives 0.
    mOpponentId = std::strtoull(address, nullptr, 0);
    // The room's host plays as player 1, so the guest is player 2. StartInitializeRemoteUI turns
    // this flag round again to tell the peer link who hosts.
    mConnection.iAmPlayer2 = !isHost;
    ZOutputFunc("NetworkManager: connection info: their port %d, my port %d\n", theirPort, myPort);
    mConnection.known = true;
}

// Runs once per found opponent. It moves the status on to the ping confirmation, so everything
// PingStep relies on (cleared answers, the dialog, the started link) has to be ready when this
// returns.
void NetworkManager::ConnectionStep() {
    ZOutputFunc("NetworkManager: obtained the opponent's connection info\n");
    Show(nullptr, "Obtained Opponent's Connection Info!");
    mNotice = NETWORK_NOTICE_NONE;
    TakeConnectionInfo();
    SetStatus(STATUS_CONFIRMING_PING);
    NetworkManagerHooks& hooks = Hooks();
    if (OptionsContainer* options = hooks.GameOptions()) {
        // Throws away an answer left over from an earlier dialog. Otherwise PingStep would take it
        // as the player's choice in its first frame.
        GameOptions::CheckAndReset(options, kPingOption, "accept", "none");
        GameOptions::CheckAndReset(options, kPingOption, "reject", "none");
    }
    hooks.AddView("PingConfirm");
    unsigned ping = 0;
    const int failed = mMatchmakingManager.GetOpponentPing(&ping);
    if (failed != NETWORK_RESULT_OK) {
        // A failed query is only logged. The dialog still opens and the players can still accept
        // or reject.
        ZOutputFunc("Ping request failed! error: %d\n", failed);
    }
    ZOutputFunc("Got a Ping of %u ms\n", ping);
    hooks.SetLabel("PingConfirm", "PingValueTXT", std::to_string(ping));
    hooks.SetLabel("PingConfirm", "GGPOSuggestValueTXT", DelayRecommendedForPing(ping));
    hooks.SetLabel("PingConfirm", "Header_Text", "Player 1");
    hooks.SetLabel("PingConfirm", "Opponent_Text", "NEW CHALLENGER");
    // All three answers belong to one confirmation. A mReceivedPingState left true would make
    // GetTheirPingState report a rejection before the new link has connected.
    mReceivedPingState = false;
    mTheirPingAccepted = false;
    mPingChoice = 0;
    StartInitializeRemoteUI();
}

// One frame of the confirmation: take the local choice, send it, read the opponent's, turn both
// into mNotice, then act on mNotice according to the task. While either side is undecided mNotice
// stays unset and the next frame tries again.
void NetworkManager::PingStep() {
    NetworkManagerHooks& hooks = Hooks();
    if (OptionsContainer* options = hooks.GameOptions()) {
        // The option is reset as it is read, so one press counts once; mPingChoice keeps it for
        // later frames (0 undecided, 1 accepted, 2 rejected).
        if (GameOptions::CheckAndReset(options, kPingOption, "accept", "none")) {
            mPingChoice = 1;
        } else if (GameOptions::CheckAndReset(options, kPingOption, "reject", "none")) {
            mPingChoice = 2;
        }
    }
    // Sent on every frame, not just on a change. A rejection goes out as 0, the same as no answer;
    // the other side learns of it from the hang-up below.
    hooks.PeerLinkSendStatus(mPingChoice == 1 ? 1 : 0);
    PingStatus theirs = PING_STATUS_NONE;
    GetTheirPingState(theirs);
    if (theirs == PING_STATUS_ACCEPTED) {
        // Remembered because the opponent's record may fall back to 0 once it moves on; a later
        // "no answer" then still counts as accepted. A rejection is not overridden, so losing the
        // link after an acceptance still ends the confirmation.
        mTheirPingAccepted = true;
    } else if (theirs == PING_STATUS_NONE && mTheirPingAccepted) {
        theirs = PING_STATUS_ACCEPTED;
    }
    // The local rejection is tested first and wins even if the opponent has accepted.
    if (mPingChoice == 2) {
        ZOutputFunc("HangUp call from: Our Ping Rejected 1\n");
        hooks.PeerLinkHangUp(false);
        mNotice = NETWORK_NOTICE_PING_DECLINED;
    } else if (theirs == PING_STATUS_ACCEPTED) {
        // Moving on changes this side's record: first the opponent must have seen the
        // acceptance in it, or it would wait for it for ever.
        if (mPingChoice == 1) {
            if (hooks.PeerLinkDelivered()) {
                mNotice = NETWORK_NOTICE_PING_ACCEPTED;
            }
            Show("OnlineLoader", "Waiting for Join Confirmation...");
        }
    } else if (theirs == PING_STATUS_REJECTED) {
        ZOutputFunc("Ping rejected\n");
        hooks.SendText("PingConfirm", 5, "SHUTDOWN_REJECTED");
        ZOutputFunc("HangUp call from: Ping Status Disconnected 1\n");
        hooks.PeerLinkHangUp(false);
        mNotice = NETWORK_NOTICE_PING_DECLINED;
    } else if (mPingChoice == 1) {
        Show("OnlineLoader", "Waiting for Join Confirmation...");
    }
    // The remote text is chosen whenever the opponent reads as rejected, even if this player
    // rejected in the same frame. With a local rejection and an accepting or silent opponent, the
    // local text is shown.
    const char* declined = theirs == PING_STATUS_REJECTED ? "PING_REMOTE_PLAYER_DECLINED_360"
                                                          : "PING_LOCAL_PLAYER_DECLINED_360";
    // Ranked and unranked tasks part here: ranked posts its skill before the fight, unranked goes
    // straight to the final set-up. A social lobby match (task 30) enters neither branch, so
    // mNotice keeps the value set above.
    if (mCurrentTask == TASK_RANKED_MATCH) {
        if (mNotice == NETWORK_NOTICE_PING_ACCEPTED) {
            ZOutputFunc("Ping accepted\n");
            mNotice = NETWORK_NOTICE_NONE;
            if (!PostPreFightTrueSkill()) {
                // The post could not be started, so the task ends here and no final set-up follows
                // from this call.
                mCurrentTask = TASK_NONE;
            }
        } else if (mNotice == NETWORK_NOTICE_PING_DECLINED) {
            ZOutputFunc("Ping declined\n");
            Show("OnlineLoader", declined);
            mErrorString = declined;
            mShowErrorOnShutdown = true;
            // Keeps the pointer, not a copy of the text. That holds because `declined` points to a
            // string literal.
            mShutdownError = mErrorString;
            mScreensToRemove = 0;
            SetShutdownRequest(true, false);
        }
    } else if (InRange(mCurrentTask, TASK_CREATE_UNRANKED_ROOM, TASK_JOIN_ROOM_BY_INVITE)) {
        if (mNotice == NETWORK_NOTICE_PING_ACCEPTED) {
            ZOutputFunc("Ping accepted\n");
            mNotice = NETWORK_NOTICE_NONE;
            DoPreFightFinalSetup(false);
        } else if (mNotice == NETWORK_NOTICE_PING_DECLINED) {
            ZOutputFunc("Ping declined\n");
            Show("OnlineLoader", declined);
            mErrorString = declined;
            mNotice = NETWORK_NOTICE_NONE;
            mCurrentTask = TASK_NONE;
            mShowErrorOnShutdown = true;
            mShutdownError = mErrorString;
            mScreensToRemove = 0;
            SetShutdownRequest(true, false);
        }
    }
}

// Turns the state of the link into an answer. The other side never sends a rejection as such: it
// is inferred from a link that was connected and no longer is, from a killed link, or from an
// opponent missing from the social lobby.
void NetworkManager::GetTheirPingState(PingStatus& status) {
    NetworkManagerHooks& hooks = Hooks();
    if (hooks.PeerLinkConnected()) {
        mReceivedPingState = true;
        // Anything but an acceptance from the other side reads as no answer yet.
        status = hooks.PeerLinkTheirStatus() == 1 ? PING_STATUS_ACCEPTED : PING_STATUS_NONE;
        return;
    }
    if (mReceivedPingState) {
        // The link was up earlier in this confirmation and is now gone, which is how the
        // opponent's hang-up looks from here.
        status = PING_STATUS_REJECTED;
        return;
    }
    if (hooks.PeerLinkKilled()) {
        ZOutputFunc("RCS2 was killed.\n");
        status = PING_STATUS_REJECTED;
        return;
    }
    SocialLobbyHelper_STEAM* social = GetSocialLobbyHelper();
    // Without a social lobby there is no member list to check the opponent against, so a link that
    // has not connected yet just means waiting.
    if (social->GetNumPlayersInLobby() <= 0) {
        ZOutputFunc("Not connected to RCS2. RecvFirst:%d IsLive:%d\n", 0, 0);
        status = PING_STATUS_NONE;
        return;
    }
    const CSteamID opponent = social->GetCurrentOpponent_Steam();
    if (opponent.IsValid() &&
        mMatchmakingManager.GetUserManager()->HasUserInfo(opponent.ConvertToUint64())) {
        // The opponent is still known, so the link may yet connect. `status` is left as the caller
        // set it; PingStep passes PING_STATUS_NONE.
        return;
    }
    ZOutputFunc("RCS2 was killed. Opponent is GONE.\n");
    status = PING_STATUS_REJECTED;
}

void NetworkManager::SendOurPingState(bool accept) {
    Hooks().PeerLinkSendStatus(accept ? 1 : 0);
}

// The settings file has to be read before the next calls, since the fight's random seed and the
// host role come from mConnection.
void NetworkManager::StartInitializeRemoteUI() {
    if (!mConnection.known) {
        ParseOnlineSettingsFile();
    }
    NetworkManagerHooks& hooks = Hooks();
    hooks.SetFightRandomSeed(mConnection.seed);
    hooks.PeerLinkInit(mOpponentId, !mConnection.iAmPlayer2);
    ZOutputFunc("NetworkManager: peer link started, player 2: %d\n",
                mConnection.iAmPlayer2 ? 1 : 0);
}

// The status moves on only once the matchmaking manager has accepted the set-up. On failure the
// task is cleared and the loader shows the error.
bool NetworkManager::DoPreFightFinalSetup(bool flag) {
    if (mMatchmakingManager.DoFinalPreFightSetup(flag) != NETWORK_RESULT_OK) {
        StopLoadingDisplay("Error Finishing Joining!");
        mCurrentTask = TASK_NONE;
        return false;
    }
    ZOutputFunc("NetworkManager: final pre-fight set-up started\n");
    SetStatus(STATUS_FINAL_SETUP);
    return true;
}

const char* NetworkManager::DelayRecommendedForPing(unsigned pingMs) {
    // Bounds by example: 90 gives "0", 91 to 139 "0-1", 140 to 199 "1-2", and 200 or more "2".
    if (pingMs <= 90) {
        return "0";
    }
    if (pingMs < 140) {
        return "0-1";
    }
    if (pingMs < 200) {
        return "1-2";
    }
    return "2";
}

void NetworkManager::ParseOnlineSettingsFile() {
    // Cleared first so that values of an earlier match cannot show through; -1 marks a port or
    // seed the file did not give. The spectator table is left alone.
    mConnection.peer.address[0] = '\0';
    mConnection.peer.localPort = -1;
    mConnection.peer.remotePort = -1;
    mConnection.iAmPlayer2 = false;
    mConnection.seed = -1;
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader(kSettingsFile);
    for (const char* line = read_line(reader); line != nullptr; line = read_line(reader)) {
        StringTokenizer words(line, nullptr);
        const std::string key = words.NextToken();
        // A key without a value is skipped, so the field keeps its cleared state.
        if (!words.HasMoreTokens()) {
            continue;
        }
        const std::string value = words.NextToken();
        const char* k = key.c_str();
        // Keys match by prefix and without regard to case: "ip" and "IPAddress" both set the
        // address. If a key occurs twice, the later line wins.
        if (strncasecmp(k, "IP", 2) == 0) {
            // At most 31 characters are kept, plus the terminator.
            std::snprintf(mConnection.peer.address, kAddressBytes, "%s", value.c_str());
        } else if (strncasecmp(k, "MyPort", 6) == 0) {
            mConnection.peer.localPort = ParseInt(value.c_str());
        } else if (strncasecmp(k, "TheirPort", 9) == 0) {
            mConnection.peer.remotePort = ParseInt(value.c_str());
        } else if (strncasecmp(k, "IAmPlayer", 9) == 0) {
            mConnection.iAmPlayer2 = ParseInt(value.c_str()) != 0;
        } else if (strncasecmp(k, "RandSeed", 8) == 0) {
            mConnection.seed = ParseInt(value.c_str());
        }
    }
    if (mConnection.peer.localPort == -1) {
        theRefusalLog.Note("a bad value in the online settings file", "%s: no MyPort",
                           kSettingsFile);
        mConnection.peer.localPort = kDefaultPort;
    }
    if (mConnection.peer.remotePort == -1) {
        theRefusalLog.Note("a bad value in the online settings file", "%s: no TheirPort",
                           kSettingsFile);
        mConnection.peer.remotePort = kDefaultPort;
    }
    if (mConnection.seed == -1) {
        theRefusalLog.Note("a bad value in the online settings file", "%s: no RandSeed",
                           kSettingsFile);
        mConnection.seed = 0;
    }
    // Set even when defaults had to stand in, so callers go on with ports 8001 and seed 0.
    mConnection.known = true;
}

int NetworkManager::NextSeed(int seed) {
    // In 64 bits, so a seed near the ends of the int range cannot overflow on the way.
    const int64_t old = seed;
    // The step is 0 to 70 for seeds from 0 up: seed 0 gives 563 % 71 = 66, so 66. Seed 1000000
    // steps by 31 to 1000031 and wraps to 31. A negative sum has a negative remainder: -600 steps
    // by -37 to -637 and wraps to 999363.
    int64_t next = old + (old + 563) % 71;
    while (next > 1000000) {
        next -= 1000000;
    }
    while (next < 1) {
        next += 1000000;
    }
    // Happens when the remainder is 0: seed 5 gives 568 % 71 = 0, so the result is 5 + 181 = 186.
    if (next == old) {
        next += 181;
    }
    return static_cast<int>(next);
}

// The matchmaking manager holds a seed too, so both are set together. Each side computes the step
// alone and nothing is sent from here, so both must call this equally often.
void NetworkManager::AdvanceSeed() {
    mConnection.seed = NextSeed(mConnection.seed);
    mMatchmakingManager.SetSeed(mConnection.seed);
}

bool NetworkManager::GetConnectionInformation(char* address, int& localPort, int& remotePort,
                                              bool& iAmPlayer2, int& seed) const {
    // `address` must have room for 32 bytes. The outputs are filled even when the result is false,
    // so check the result before using them.
    std::memcpy(address, mConnection.peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = mConnection.peer.localPort;
    remotePort = mConnection.peer.remotePort;
    iAmPlayer2 = mConnection.iAmPlayer2;
    seed = mConnection.seed;
    return mConnection.known;
}

// --- Queries on the current match ------------------------------------------------------------

int NetworkManager::GetPlayerNumber() {
    // Asks for the current room role rather than mConnection.iAmPlayer2, so an IAmPlayer line in
    // the settings file has no effect here.
    return mMatchmakingManager.IsRoomHost() ? 0 : 1;
}

// Uses the same two lookups as GetP2GamerName, the other way round, so for a given room role the
// two methods never use the same one.
std::string NetworkManager::GetP1GamerName() {
    std::string name;
    if (mMatchmakingManager.IsRoomHost()) {
        mMatchmakingManager.GetHostGamerName(&name);
    } else {
        mMatchmakingManager.GetOpponentGamerName(&name);
    }
    return name;
}

std::string NetworkManager::GetP2GamerName() {
    std::string name;
    if (mMatchmakingManager.IsRoomHost()) {
        mMatchmakingManager.GetOpponentGamerName(&name);
    } else {
        mMatchmakingManager.GetHostGamerName(&name);
    }
    return name;
}

std::string NetworkManager::GetOpponentGamerName() const {
    std::string name;
    mMatchmakingManager.GetOpponentGamerName(&name);
    return name;
}

std::string NetworkManager::GetHostGamerName() const {
    std::string name;
    mMatchmakingManager.GetHostGamerName(&name);
    return name;
}

std::string NetworkManager::GetLobbyHostGamerName() const {
    std::string name;
    mMatchmakingManager.GetLobbyHostGamerName(&name);
    return name;
}

bool NetworkManager::IsSpectating() const {
    return mConnection.spectating || mMatchmakingManager.IsSpectating();
}

int NetworkManager::GetNumSpectators() const {
    const int spectators = mMatchmakingManager.GetNumSpectators();
    // Falls back to the stored table under the same condition as
    // GetSpectatorConnectionInformationByIndex, so count and index refer to the same list.
    return spectators > 0 ? spectators : mConnection.numSpectators;
}

void NetworkManager::GetSpectatorConnectionInformationByIndex(int i, char* address, int& localPort,
                                                              int& remotePort, int& seed) {
    if (mMatchmakingManager.GetNumSpectators() > 0) {
        mMatchmakingManager.GetSpectatorConnectionInformationByIndex(i, address, &localPort,
                                                                     &remotePort, &seed);
        // Stored so that GetConnectionInformation and the next AdvanceSeed start from the seed
        // just handed out.
        mConnection.seed = seed;
        return;
    }
    constexpr int kStored = sizeof(mConnection.spectators) / sizeof(mConnection.spectators[0]);
    // Checked against the table's 64 places, not numSpectators: an unused place yields its
    // defaults, an empty address and ports of -1. Outside the table the outputs stay untouched.
    if (i < 0 || i >= kStored) {
        return;
    }
    const PeerInfo& peer = mConnection.spectators[i];
    std::memcpy(address, peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = peer.localPort;
    remotePort = peer.remotePort;
    seed = mConnection.seed;
}

void NetworkManager::GetSpectatorTargetConnectionInformation(char* address, int& localPort,
                                                             int& remotePort, int& seed) {
    // Only the matchmaking manager's answer counts here. When mConnection.spectating alone is set,
    // the host to watch is the stored peer, returned below.
    if (mMatchmakingManager.IsSpectating()) {
        mMatchmakingManager.GetSpectatorTargetConnectionInformation(address, &localPort,
                                                                    &remotePort, &seed);
        mConnection.seed = seed;
        return;
    }
    std::memcpy(address, mConnection.peer.address, kAddressBytes);
    address[kAddressBytes - 1] = '\0';
    localPort = mConnection.peer.localPort;
    remotePort = mConnection.peer.remotePort;
    seed = mConnection.seed;
}
