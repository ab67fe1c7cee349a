#pragma once
// A real platform service whose wins board holds `players` players: player i (account
// first + i, named "Player<i+1>") has 100 - i wins, so ranks follow the index. The one named
// `viewer` posts last and stays logged on for the test. No GoogleTest checks here: each step
// answers whether it worked.

#include <memory>
#include <string>

#include "platform/ISteamFriends.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/steam_api.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "tests/system/Network/PlatformServiceProcess.h"

inline std::string WinsBoardPlayerName(int index) {
    return "Player" + std::to_string(index + 1);
}

// Posts the logged-on player's wins and waits until a page read after it (requests on one
// connection are served in order) has come back.
inline bool PostWinsNow(int index) {
    ScoreboardManager_STEAM boards;
    if (!PlatformSession::PumpUntil([&] { return boards.IsBoardFound(0); }) ||
        boards.PostScore(ScoreboardManager_STEAM::LEADERBOARD_WINS, 100 - index, nullptr,
                         nullptr) != 0 ||
        boards.RequestScoreboard(1, 12, 0) != 0) {
        return false;
    }
    return PlatformSession::PumpUntil(
        [&] { return boards.GetStatus() == ScoreboardManager_STEAM::SCOREBOARD_STATUS_DONE; });
}

// Asks the service for the names of the board's players until all are known, so that a screen
// reading the board finds them (a name first met waits for the service's answer).
inline bool KnowWinsBoardNames(uint32_t first, int players) {
    for (int i = 0; i < players; ++i) {
        const CSteamID user(first + static_cast<uint32_t>(i), CSteamID::kUserInstance,
                            k_EUniversePublic, k_EAccountTypeIndividual);
        if (!PlatformSession::PumpUntil(
                [&] { return !SteamFriends()->RequestUserInformation(user, true); })) {
            return false;
        }
    }
    return true;
}

// Fills the board; the viewer's session, logged on, or null when a step failed.
inline std::unique_ptr<PlatformSession> FillWinsBoard(const PlatformServiceProcess& service,
                                                      uint32_t first, int players, int viewer,
                                                      const std::string& viewerDir) {
    for (int i = 0; i < players; ++i) {
        if (i == viewer) {
            continue;
        }
        TempDir dir;
        PlatformSession player(service.Address(), first + i, WinsBoardPlayerName(i).c_str(),
                               dir.path());
        if (!PostWinsNow(i)) {
            return nullptr;
        }
    }
    auto session = std::make_unique<PlatformSession>(
        service.Address(), first + viewer, WinsBoardPlayerName(viewer).c_str(), viewerDir);
    if (PlatformRuntime::Get().Service() == nullptr || !PostWinsNow(viewer) ||
        !KnowWinsBoardNames(first, players)) {
        return nullptr;
    }
    return session;
}
