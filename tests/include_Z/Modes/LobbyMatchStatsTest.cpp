/*
 * Checks how a finished match changes the play, win and streak counts kept as text in a lobby
 * member's data. Each test builds a fake lobby, describes a match, calls Record and compares the
 * strings left in the local member's data. Record finds that member through the lobby's self
 * pointer, and its return value tells whether anything was recorded.
 */
#include "include_Z/Modes/LobbyMatchStats.h"

#include <string>

#include <gtest/gtest.h>

#include "system/Network/NetworkCommon.h"
#include "tests/system/Network/LobbyScreenFakes.h"

namespace {

TEST(LobbyMatchStats, EachMatchAddsAPlayAWinForTheWinnerAndAStreakInQuarters) {
    struct Case {
        const char* name;
        int outcome;
        int playerNumber;
        LobbyType type;
        int mode;
        bool onlineFight;
        const char* plays;
        const char* wins;
        const char* streak;
    } cases[] = {
        // Before each case: PLAYS 4, WINS 2, STREAK 2.
        {"player 1 wins by KO", 4, 0, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_SOCIAL, true, "5", "3",
         "3"},
        {"player 1 wins on time, seen by player 2", 1, 1, LOBBY_TYPE_QUARTERS,
         MATCHMAKING_MODE_SOCIAL, true, "5", "2", "0"},
        {"player 2 wins by KO", 5, 1, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_SOCIAL, true, "5", "3",
         "3"},
        {"a draw ends the streak", 3, 0, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_SOCIAL, true, "5",
         "2", "0"},
        {"a double KO", 6, 1, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_SOCIAL, true, "5", "2", "0"},
        {"all-play lobbies keep no streak", 4, 0, LOBBY_TYPE_ALL_PLAY, MATCHMAKING_MODE_SOCIAL,
         true, "5", "3", "2"},
        {"ranked matchmaking keeps no streak", 4, 0, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_RANKED,
         true, "5", "3", "2"},
        {"an offline fight keeps no streak", 4, 0, LOBBY_TYPE_QUARTERS, MATCHMAKING_MODE_SOCIAL,
         false, "5", "3", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lobbyfake::User me(7, "me", true);
        lobbyfake::User other(8, "other");
        me.data = {{"PLAYS", "4"}, {"WINS", "2"}, {"STREAK", "2"}};
        lobbyfake::Lobby lobby;
        lobby.members = {&me, &other};
        lobby.self = &me;
        lobby.type = c.type;
        LobbyMatchStats::Match match;
        match.outcome = c.outcome;
        match.playerNumber = c.playerNumber;
        match.onlineFight = c.onlineFight;
        match.matchmakingMode = c.mode;
        EXPECT_TRUE(LobbyMatchStats::Record(&lobby, match));
        EXPECT_EQ(me.data["PLAYS"], c.plays);
        EXPECT_EQ(me.data["WINS"], c.wins);
        EXPECT_EQ(me.data["STREAK"], c.streak);
        EXPECT_TRUE(other.data.empty()) << "only the local member's data is written";
    }
}

TEST(LobbyMatchStats, MissingOrDamagedCountsStartFromNothingAndNeverWrap) {
    struct Case {
        const char* stored;
        const char* plays;
    } cases[] = {
        {"", "1"},
        {"x7", "1"},
        {"-3", "1"},
        {"12abc", "13"},
        {"2147483647", "2147483647"},
        {"99999999999", "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        lobbyfake::User me(7, "me", true);
        me.data["PLAYS"] = c.stored;
        lobbyfake::Lobby lobby;
        lobby.members = {&me};
        lobby.self = &me;
        LobbyMatchStats::Match match;
        match.outcome = 4;
        EXPECT_TRUE(LobbyMatchStats::Record(&lobby, match));
        EXPECT_EQ(me.data["PLAYS"], c.plays);
        // WINS was not stored at all, so it counts from 0 like a damaged value.
        EXPECT_EQ(me.data["WINS"], "1");
    }
}

TEST(LobbyMatchStats, NothingIsWrittenWithoutALobbyAMemberOrWhileSpectating) {
    lobbyfake::User me(7, "me", true);
    lobbyfake::Lobby lobby;
    LobbyMatchStats::Match match;
    match.outcome = 4;
    // The obstacles are removed one by one: no lobby, an empty lobby, a member but no self, and
    // last a complete lobby with a spectator. Each call thus fails for its own reason, and the
    // final check on the data covers them all.
    EXPECT_FALSE(LobbyMatchStats::Record(nullptr, match));
    EXPECT_FALSE(LobbyMatchStats::Record(&lobby, match)) << "nobody in the lobby";
    lobby.members = {&me};
    EXPECT_FALSE(LobbyMatchStats::Record(&lobby, match)) << "no local member";
    lobby.self = &me;
    match.spectating = true;
    EXPECT_FALSE(LobbyMatchStats::Record(&lobby, match));
    EXPECT_TRUE(me.data.empty());
}

}  // namespace
