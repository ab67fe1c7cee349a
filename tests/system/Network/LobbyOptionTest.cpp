/*
 * Checks the state a lobby keeps about itself and its player slots: what a reset restores, what
 * copying carries over, how a player's opponent history grows, and when a slot counts as a usable
 * player or opponent. A slot's memberIndex belongs to its position and joinAttempts to its lobby
 * object, so assignment leaves both alone in the target. Slots and histories point to users which
 * the tests own and compare by address, so a user has to outlive its use in a lobby.
 */
#include "system/Network/LobbyOption.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/system/Network/LobbyScreenFakes.h"

namespace {

using lobbyfake::User;

// Fields are first moved off their defaults, so that the expectations prove Reset wrote them. For
// example, slot 5 claims index 2 and must get 5 back.
TEST(LobbyOption, ResetNumbersSlotsAndRestoresDefaults) {
    LobbyOption lobby;
    lobby.selfIndex = 4;
    lobby.lobbySize = 8;
    lobby.nameNumber = 6;
    lobby.ownerAvatarImage = 12;
    lobby.joinAttempts = 3;
    lobby.players[5].memberIndex = 2;
    lobby.players[5].ready = true;
    lobby.Reset();
    for (int i = 0; i < LobbyOption::kShownSlots; ++i) {
        EXPECT_EQ(lobby.players[i].memberIndex, i);
        EXPECT_FALSE(lobby.players[i].ready);
        EXPECT_TRUE(lobby.players[i].dirty);
    }
    EXPECT_EQ(lobby.selfIndex, -1);
    EXPECT_EQ(lobby.searchIndex, -1);
    EXPECT_EQ(lobby.lobbySize, 2);
    EXPECT_EQ(lobby.nameNumber, 1);
    EXPECT_EQ(lobby.ownerAvatarImage, -2);
    // Of the fields changed above, this is the one that Reset leaves as it was.
    EXPECT_EQ(lobby.joinAttempts, 3);
    EXPECT_EQ(lobby.players[0].unreadyTime, -1.0);
    EXPECT_EQ(lobby.players[0].ping, 1);
    EXPECT_EQ(lobby.players[0].playStreak, 1);
    EXPECT_EQ(lobby.players[0].avatarIndex, -1);
}

TEST(LobbyOption, AssigningASlotKeepsTheTargetsMemberIndexAndMarksItDirty) {
    User a(11, "a");
    LobbyOption lobby;
    lobby.players[3].member = &a;
    lobby.players[3].wins = 4;
    lobby.players[3].jitter = 9;
    lobby.players[3].onWifi = true;
    // Reset leaves slots dirty, so the flag is cleared here; otherwise the check below would pass
    // without the assignment setting it.
    lobby.players[0].dirty = false;
    lobby.players[0] = lobby.players[3];
    EXPECT_EQ(lobby.players[0].memberIndex, 0);
    EXPECT_EQ(lobby.players[0].member, &a);
    EXPECT_EQ(lobby.players[0].wins, 4);
    EXPECT_TRUE(lobby.players[0].dirty);
    // jitter and onWifi stay behind in the source slot: the target keeps its own 0 and false,
    // although slot 3 holds 9 and true.
    EXPECT_EQ(lobby.players[0].jitter, 0);
    EXPECT_FALSE(lobby.players[0].onWifi);
}

TEST(LobbyOption, CopiesOnlyTheShownSlotsAndNeverJoinAttempts) {
    User a(11, "a");
    LobbyOption lobby;
    lobby.joinAttempts = 5;
    lobby.lobbyType = 2;
    lobby.ownerName = "owner";
    lobby.players[7].member = &a;
    // Slots 7 and 9 lie on either side of the end of the shown slots, so the first is copied and
    // the second is not.
    lobby.players[9].member = &a;
    const LobbyOption copy(lobby);
    EXPECT_EQ(copy.joinAttempts, 0);
    EXPECT_EQ(copy.lobbyType, 2);
    EXPECT_EQ(copy.ownerName, "owner");
    EXPECT_EQ(copy.players[7].member, &a);
    EXPECT_EQ(copy.players[9].member, nullptr);
    EXPECT_EQ(copy.players[7].memberIndex, 0);  // numbered by its own Reset only

    // This object was numbered when it was constructed, and assignment keeps those numbers, so
    // slot 7 says 7 here while the copy-constructed one above says 0.
    LobbyOption assigned;
    assigned.joinAttempts = 2;
    assigned = lobby;
    EXPECT_EQ(assigned.joinAttempts, 2);
    EXPECT_EQ(assigned.players[7].memberIndex, 7);
    EXPECT_EQ(assigned.players[9].member, nullptr);
}

TEST(LobbyPlayer, RecentOpponentsAndMatchupTable) {
    std::vector<std::unique_ptr<User>> users;
    for (uint64_t i = 1; i <= 10; ++i) {
        users.push_back(std::make_unique<User>(i, "u"));
    }
    LobbyPlayer player;
    // Counting down means users[7] is met first and users[0] last. The recent list, newest first,
    // then runs 0 to 7, while the matchup table keeps the order of meeting: users[7] in row 0,
    // users[5] in row 2.
    for (int i = 7; i >= 0; --i) {
        player.AddMatchup(users[static_cast<size_t>(i)].get());
    }
    // Recent list now 0..7 (most recent first); entry 5 met again swaps with entry 0.
    player.AddMatchup(users[5].get());
    EXPECT_EQ(player.recentOpponents[0], users[5].get());
    // The two entries change places and nothing else shifts. Moving users[5] to the front by
    // shifting would have put users[0] at position 1.
    EXPECT_EQ(player.recentOpponents[5], users[0].get());
    EXPECT_EQ(player.recentOpponents[1], users[1].get());
    // Meeting the most recent again moves nothing.
    player.AddMatchup(users[5].get());
    EXPECT_EQ(player.recentOpponents[0], users[5].get());
    EXPECT_EQ(player.recentOpponents[5], users[0].get());

    // A ninth distinct opponent: the oldest leaves the recent list, the table stays full.
    const auto before = player.matchups;
    player.AddMatchup(users[8].get());
    EXPECT_EQ(player.recentOpponents[0], users[8].get());
    EXPECT_EQ(player.recentOpponents[1], users[5].get());
    // kHistory is the answer for a user who is not in the recent list. Before this meeting the
    // list was 5, 1, 2, 3, 4, 0, 6, 7, so users[7] drops off the end.
    EXPECT_EQ(player.RecentPosition(users[7].get()), LobbyPlayer::kHistory);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(player.matchups[i].opponent, before[i].opponent);
        EXPECT_EQ(player.matchups[i].games, before[i].games);
    }
    EXPECT_EQ(player.matchups[2].opponent, users[5].get());
    // Once in the loop, once for the swap and once for the repeat: the count rises even when the
    // recent list does not move.
    EXPECT_EQ(player.matchups[2].games, 3);

    player.currentOpponent = users[5].get();
    player.IncrementMatchup();
    EXPECT_EQ(player.matchups[2].wins, 1);
    // users[9] has no row in the table, so counting a win against them must neither add a row nor
    // replace one.
    player.currentOpponent = users[9].get();
    player.IncrementMatchup();
    for (const LobbyMatchup& entry : player.matchups) {
        EXPECT_NE(entry.opponent, users[9].get());
    }
}

// A user whose validity check throws, to show that the slot checks turn an exception into a plain
// "no".
class ThrowingUser final : public UserId {
public:
    std::string GetPersonaName() const override { return ""; }
    bool GetPerUserMetadata(const std::string&, std::string&) const override { return false; }
    bool IsPingTimeValid() const override { return false; }
    float GetPingTime() const override { return 0; }
    void OnExitedGameToLobby() override {}
    bool IsOnWifi() const override { return false; }
    float GetJitter() const override { return 0; }
    bool IsValid() const override { throw std::runtime_error("gone"); }
    bool IsSelf() const override { return false; }
    uint64_t GetPlatformId() const override { return 99; }
};

TEST(LobbyOption, PlayerAndOpponentChecks) {
    User a(11, "a"), b(12, "b"), invalid(0, "x");
    ThrowingUser gone;
    lobbyfake::Lobby helper;
    helper.members = {&a, &b, &invalid, &gone};
    // b is a valid player whose opponent throws, so slot 1 passes PlayerCheck and fails
    // OpponentCheck.
    helper.opponents[&a] = &b;
    helper.opponents[&b] = &gone;
    // Its slots stay empty: the answers come from the helper's member list. Slot 4 is just past
    // the four members, while -1 and 8 lie outside the slots altogether.
    LobbyOption lobby;
    struct Case {
        int slot;
        bool player, opponent;
    } cases[] = {{0, true, true},   {1, true, false},   {2, false, false}, {3, false, false},
                 {4, false, false}, {-1, false, false}, {8, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(lobby.PlayerCheck(&helper, c.slot), c.player) << c.slot;
        EXPECT_EQ(lobby.OpponentCheck(&helper, c.slot), c.opponent) << c.slot;
    }
    EXPECT_FALSE(lobby.PlayerCheck(nullptr, 0));
}

}  // namespace
