/*
 * Updates a player's counters by reading the stored text, raising the number and writing it back
 * as decimal text. Record does the work: it turns away matches that do not count, then uses Won to
 * choose the new values. ReadCount and Next keep the result between 0 and INT_MAX whatever text
 * was stored.
 */
#include "include_Z/Modes/LobbyMatchStats.h"

#include <charconv>
#include <climits>
#include <string>

#include "system/Network/LobbyHelper.h"
#include "system/Network/NetworkCommon.h"
#include "system/Network/UserId.h"

#include "morvane/poison_clock.h"

namespace {

int Next(int count) {
    return count < INT_MAX ? count + 1 : count;
}

}  // namespace

int LobbyMatchStats::ReadCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value);
    // On overflow from_chars leaves the value untouched, so the sign decides: "99999999999" gives
    // INT_MAX, "-99999999999" gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        return text.front() == '-' ? 0 : INT_MAX;
    }
    // Parsing stops at the first non-digit without an error, so "12abc" counts as 12.
    if (r.ec != std::errc() || value < 0) {
        return 0;
    }
    return value;
}

bool LobbyMatchStats::Won(const Match& m) {
    const bool player1Won = m.outcome == 1 || m.outcome == 4;
    const bool player2Won = m.outcome == 2 || m.outcome == 5;
    return (player1Won && m.playerNumber == 0) || (player2Won && m.playerNumber != 0);
}

bool LobbyMatchStats::Record(LobbyHelper* lobby, const Match& m) {
    if (lobby == nullptr || lobby->GetNumPlayersInLobby() <= 0) {
        return false;
    }
    UserId* self = lobby->GetSelf();
    if (self == nullptr || m.spectating) {
        return false;
    }
    const auto read = [self](const char* key) {
        std::string text;
        return self->GetPerUserMetadata(key, text) ? ReadCount(text) : 0;
    };
    const bool won = Won(m);
    lobby->SetUserMetadataString("PLAYS", std::to_string(Next(read("PLAYS"))));
    const int wins = read("WINS");
    // Written after a loss too, with the count unchanged.
    lobby->SetUserMetadataString("WINS", std::to_string(won ? Next(wins) : wins));
    if (m.onlineFight && m.matchmakingMode == MATCHMAKING_MODE_SOCIAL &&
        lobby->GetLobbyType() == LOBBY_TYPE_QUARTERS) {
        // Any match this side did not win, one without a winner included, sets the streak back to
        // 0.
        lobby->SetUserMetadataString("STREAK", std::to_string(won ? Next(read("STREAK")) : 0));
    }
    return true;
}
