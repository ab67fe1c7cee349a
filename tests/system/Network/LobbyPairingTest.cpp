/*
 * Checks how a lobby's ready members become matches and spectators, in all-play and in quarters. A
 * pairing run takes the lobby, a mask of eligible slots and a random generator, and returns a plan
 * of pairs, of those left out and of which pair each of them watches. It also writes streaks,
 * opponents and times back into the lobby's players, so one run shapes the next. The choosing
 * steps are tested through tables first, then whole runs, then the upkeep of histories and the
 * order of the boxes. Where the draw is random, the all-play tests check properties of the result
 * and not exact pairs.
 */
#include "system/Network/LobbyPairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "system/Network/NetworkCommon.h"
#include "system/ZRNG.h"
#include "tests/system/Network/LobbyScreenFakes.h"

namespace {

using lobbyfake::User;

// A lobby of `count` members in slots 0.., all eligible.
struct Room {
    explicit Room(int count, int type = LOBBY_TYPE_ALL_PLAY) {
        lobby.lobbySize = 8;
        lobby.lobbyType = type;
        for (int i = 0; i < count; ++i) {
            // Slots keep raw pointers to the users. Holding each user through a unique_ptr keeps
            // its address fixed while the vector grows.
            users.push_back(std::make_unique<User>(100 + i, "m" + std::to_string(i)));
            lobby.players[i].member = users.back().get();
            lobby.players[i].name = "m" + std::to_string(i);
            eligible[i] = true;
        }
    }
    LobbyPlayer& at(int slot) { return lobby.players[slot]; }
    // Sets only the flag. Quarters tests that depend on the queue must set readyTime and
    // unreadyTime themselves.
    void Ready(std::initializer_list<int> slots) {
        for (int slot : slots) {
            at(slot).ready = true;
        }
    }
    LobbyOption lobby;
    std::vector<std::unique_ptr<User>> users;
    // Starts all false, so slots beyond `count` are not eligible.
    LobbySlotMask eligible{};
};

// Fewer plays win, and equal plays are settled by the earlier ready time. The order of the list
// matters too: in the first row candidate 1 wins with 2 plays at 20 s, but without the 3-play
// candidate ahead of it, as in the second row, the one at 15 s wins.
TEST(LobbyPairing, FindDeservingPlayerTable) {
    struct Candidate {
        int plays;
        double ready;
        int streak;
    };
    struct Case {
        std::vector<Candidate> candidates;
        int expected;
    } cases[] = {
        // The best time falls to 10 s with the first candidate and 15 s does not beat it.
        {{{3, 10.0, 1}, {2, 20.0, 1}, {2, 15.0, 1}}, 1},
        {{{2, 20.0, 1}, {2, 15.0, 1}}, 1},
        {{{1, 50.0, 1}, {2, 1.0, 1}}, 0},
        // A member who sat out although ready plays first, whatever the others' record.
        {{{0, 1.0, 1}, {9, 99.0, 0}, {0, 0.0, 1}}, 1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        Room room(static_cast<int>(c.candidates.size()));
        std::vector<int> list;
        for (size_t i = 0; i < c.candidates.size(); ++i) {
            room.at(static_cast<int>(i)).plays = c.candidates[i].plays;
            room.at(static_cast<int>(i)).readyTime = c.candidates[i].ready;
            room.at(static_cast<int>(i)).playStreak = c.candidates[i].streak;
            // Positions and slot numbers are the same here, so this table does not show which of
            // the two is returned.
            list.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(LobbyPairing::FindDeservingPlayer(room.lobby, list), c.expected);
    }
}

TEST(LobbyPairing, FindLeastRecentlyPlayedPrefersNeverMetThenLongestAgo) {
    Room room(4);
    room.at(0).recentOpponents = {room.users[1].get(), room.users[3].get()};
    // The result is a position in the list and not a slot: slot 2 was never met and stands at
    // position 1. Below, slot 3 is the one met longest ago, so {1, 3} gives 1 and {3, 1} gives 0.
    EXPECT_EQ(LobbyPairing::FindLeastRecentlyPlayed(room.lobby, 0, {1, 2, 3}), 1);
    EXPECT_EQ(LobbyPairing::FindLeastRecentlyPlayed(room.lobby, 0, {1, 3}), 1);
    EXPECT_EQ(LobbyPairing::FindLeastRecentlyPlayed(room.lobby, 0, {3, 1}), 0);
    EXPECT_EQ(LobbyPairing::FindLeastRecentlyPlayed(room.lobby, 0, {}), -1);
}

TEST(LobbyPairing, FindNextQuarterPlayerAllowanceTable) {
    // Two candidates: the first readied at 10 s; the second at `ready` with `plays` (first has 2).
    struct Case {
        double ready;
        int plays;
        int expected;
    } cases[] = {
        {8.0, 3, 0},   // 2 s earlier but more plays: loses
        {8.0, 2, 1},   // 2 s earlier, equal plays: wins
        {7.0, 5, 1},   // 3 s earlier: always wins
        {12.0, 1, 1},  // 2 s later with strictly fewer plays: takes the place
        {12.0, 2, 0},  // 2 s later with equal plays: does not
        {13.0, 0, 0},  // 3 s later: never
    };
    // The rows probe both sides of an allowance that ends somewhere between 2 s and 3 s. Inside it
    // the number of plays has a say; outside it only the time counts, so 5 plays still win at 3 s
    // earlier.
    for (const Case& c : cases) {
        Room room(2, LOBBY_TYPE_QUARTERS);
        room.at(0).readyTime = 10.0;
        // Both times are set so that the candidates are judged by them. One without a base time
        // would be given the clock value, here 50.
        room.at(0).unreadyTime = 10.0;
        room.at(0).plays = 2;
        room.at(1).readyTime = c.ready;
        room.at(1).unreadyTime = c.ready;
        room.at(1).plays = c.plays;
        EXPECT_EQ(LobbyPairing::FindNextQuarterPlayer(&room.lobby, {0, 1}, 50.0), c.expected)
            << c.ready << " " << c.plays;
    }
    // A candidate with no base time gets one now.
    Room room(1, LOBBY_TYPE_QUARTERS);
    // The -1 entry is passed over but still takes up a position, so slot 0 is reported as 1. The
    // times written into the slot are the reason the function takes a lobby it may change.
    EXPECT_EQ(LobbyPairing::FindNextQuarterPlayer(&room.lobby, {-1, 0}, 42.0), 1);
    EXPECT_EQ(room.at(0).readyTime, 42.0);
    EXPECT_EQ(room.at(0).unreadyTime, 42.0);
}

// Five ready members cannot all be paired, so one has to sit out. Slots 1 and 3 tie at a streak of
// 4, and the one reached first in deserving order, slot 3, is taken.
TEST(LobbyPairing, AllplayWithFiveReadySitsOutTheLongestStreak) {
    Room room(6);
    room.Ready({0, 1, 2, 3, 4});
    room.at(3).playStreak = 4;
    room.at(1).playStreak = 4;  // same streak, but slot 1 comes later in deserving order
    room.at(1).plays = 1;
    ZRNG rng(7);
    const LobbyPairingPlan plan = LobbyPairing::PairAllplay(&room.lobby, room.eligible, &rng);
    ASSERT_EQ(plan.pairs.size(), 2u);
    // Slot 5 was never ready and is listed first; the member who had to sit out is added after.
    EXPECT_EQ(plan.spectators, (std::vector<int>{5, 3}));
    // A streak of 0 is the mark of having sat out. FindDeservingPlayer puts such a member ahead of
    // the others, whatever their plays.
    EXPECT_EQ(room.at(3).playStreak, 0);
    std::set<int> played;
    for (const LobbyMatchPair& pair : plan.pairs) {
        played.insert(pair.p1);
        played.insert(pair.p2);
        EXPECT_GE(pair.seed, 1);
        EXPECT_LE(pair.seed, 999999);
        EXPECT_EQ(room.at(pair.p1).currentOpponent, room.at(pair.p2).member);
        EXPECT_EQ(room.at(pair.p2).currentOpponent, room.at(pair.p1).member);
        EXPECT_EQ(room.at(pair.p1).recentOpponents[0], room.at(pair.p2).member);
        EXPECT_EQ(room.at(pair.p1).matchups[0].games, 1);
    }
    // Two pairs and four different slots also prove that nobody was paired twice.
    EXPECT_EQ(played, (std::set<int>{0, 1, 2, 4}));
    EXPECT_EQ(room.at(1).playStreak, 5);
    ASSERT_EQ(plan.spectates.size(), 2u);
    EXPECT_EQ(plan.spectates[0].spectator, 5);
    EXPECT_EQ(plan.spectates[1].spectator, 3);
    for (const LobbySpectate& s : plan.spectates) {
        // `pair` is an index into plan.pairs, and the spectator must carry that match's seed.
        EXPECT_EQ(s.seed, plan.pairs[static_cast<size_t>(s.pair)].seed);
    }

    // The sitter plays first next time.
    ZRNG again(8);
    const LobbyPairingPlan next = LobbyPairing::PairAllplay(&room.lobby, room.eligible, &again);
    // Runs on the lobby as the first pairing left it. Slot 3 now has streak 0 and is served first,
    // while slot 1, at 5, has the longest streak.
    EXPECT_EQ(std::count(next.spectators.begin(), next.spectators.end(), 3), 0);
}

TEST(LobbyPairing, AllplayMeetsTheLeastRecentOpponent) {
    // Everybody met 0-1 and 2-3 last time: every draw pairs across.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        // A new room for each seed, because pairing rewrites the opponent histories that the test
        // depends on.
        Room copy(4);
        copy.Ready({0, 1, 2, 3});
        for (int i = 0; i < 4; ++i) {
            // i ^ 1 swaps neighbours: 0 with 1 and 2 with 3. A pair for which p1 ^ 1 equals p2
            // would therefore repeat the last meeting.
            copy.at(i).recentOpponents[0] = copy.users[static_cast<size_t>(i ^ 1)].get();
        }
        ZRNG rng(seed);
        const LobbyPairingPlan plan = LobbyPairing::PairAllplay(&copy.lobby, copy.eligible, &rng);
        ASSERT_EQ(plan.pairs.size(), 2u);
        for (const LobbyMatchPair& pair : plan.pairs) {
            EXPECT_NE(pair.p1 ^ 1, pair.p2) << seed;
        }
    }
}

TEST(LobbyPairing, AllplayWithOneReadyMakesNoPairAndSendsNobody) {
    Room room(3);
    room.Ready({1});
    ZRNG rng(3);
    const LobbyPairingPlan plan = LobbyPairing::PairAllplay(&room.lobby, room.eligible, &rng);
    EXPECT_TRUE(plan.pairs.empty());
    // Slots 0 and 2 are not ready, but without a match there is nothing for them to watch.
    EXPECT_TRUE(plan.spectates.empty());
    // Being ready without getting a match counts as sitting out, so the streak falls from its
    // default of 1 to 0.
    EXPECT_EQ(room.at(1).playStreak, 0);
}

TEST(LobbyPairing, AllplaySkipsIneligibleAndSlotsBeyondTheLobbySize) {
    Room room(5);
    room.Ready({0, 1, 2, 3, 4});
    room.eligible[2] = false;
    // Slots 0 to 3 remain, and slot 2 is masked out. Of 0, 1 and 3, two play and one watches; the
    // skipped slots do not become spectators either.
    room.lobby.lobbySize = 4;
    ZRNG rng(5);
    const LobbyPairingPlan plan = LobbyPairing::PairAllplay(&room.lobby, room.eligible, &rng);
    ASSERT_EQ(plan.pairs.size(), 1u);
    EXPECT_EQ(plan.spectators.size(), 1u);
    for (const LobbyMatchPair& pair : plan.pairs) {
        EXPECT_NE(pair.p1, 2);
        EXPECT_NE(pair.p2, 4);
    }
}

TEST(LobbyPairing, QuartersKingStaysOnAgainstTheEarliestChallenger) {
    Room room(4, LOBBY_TYPE_QUARTERS);
    room.Ready({0, 1, 2, 3});
    for (int i = 0; i < 4; ++i) {
        room.at(i).readyTime = room.at(i).unreadyTime = 10.0 + i;
    }
    // The last slot gets the earliest time, so a choice by slot order would fail. It leads the
    // others by 9 s or more, far beyond the allowance within which plays matter.
    room.at(3).readyTime = room.at(3).unreadyTime = 1.0;
    LobbyCrown crown{room.users[2].get(), 3};
    ZRNG rng(11);
    const LobbyPairingPlan plan =
        LobbyPairing::PairQuarters(&room.lobby, room.eligible, &crown, &rng, 30.0);
    ASSERT_EQ(plan.pairs.size(), 1u);
    EXPECT_EQ(plan.pairs[0].p1, 2);
    EXPECT_EQ(plan.pairs[0].p2, 3);
    // Pairing the king leaves the streak as it is; no win is added here.
    EXPECT_EQ(crown.streak, 3);
    // Both players lose their base time, so they get a new one when they next queue, while those
    // left out keep theirs.
    EXPECT_EQ(room.at(2).unreadyTime, -1.0);
    EXPECT_EQ(room.at(3).unreadyTime, -1.0);
    EXPECT_EQ(plan.spectators, (std::vector<int>{0, 1}));
    EXPECT_EQ(room.at(0).playStreak, 0);
}

// The crown's holder, slot 0, is not ready. The streak drops from 4 to 0, and the two challengers
// meet in order of time, 5 s before 9 s. The former king is sent to watch.
TEST(LobbyPairing, QuartersKingNotReadyLosesTheStreakAndTwoChallengersPlay) {
    Room room(3, LOBBY_TYPE_QUARTERS);
    room.Ready({1, 2});
    room.at(1).readyTime = room.at(1).unreadyTime = 5.0;
    room.at(2).readyTime = room.at(2).unreadyTime = 9.0;
    LobbyCrown crown{room.users[0].get(), 4};
    ZRNG rng(12);
    const LobbyPairingPlan plan =
        LobbyPairing::PairQuarters(&room.lobby, room.eligible, &crown, &rng, 30.0);
    ASSERT_EQ(plan.pairs.size(), 1u);
    EXPECT_EQ(plan.pairs[0].p1, 1);
    EXPECT_EQ(plan.pairs[0].p2, 2);
    EXPECT_EQ(crown.streak, 0);
    ASSERT_EQ(plan.spectates.size(), 1u);
    EXPECT_EQ(plan.spectates[0].spectator, 0);
}

// All three slots are eligible, but only one is ready and nobody holds the crown, so there is
// neither a match nor anything to watch.
TEST(LobbyPairing, QuartersWithOneEligibleSendsNothing) {
    Room room(3, LOBBY_TYPE_QUARTERS);
    room.Ready({1});
    LobbyCrown crown;
    ZRNG rng(13);
    const LobbyPairingPlan plan =
        LobbyPairing::PairQuarters(&room.lobby, room.eligible, &crown, &rng, 30.0);
    EXPECT_TRUE(plan.pairs.empty());
    EXPECT_TRUE(plan.spectates.empty());
}

TEST(LobbyPairing, SpectatorsAlternateSidesOfOnePairing) {
    LobbyPairingPlan plan;
    // Seed 77, slots 0 and 1, and no spectators on either side yet. With a single pair there is no
    // choice of match, so the test sees only how sides are given out.
    plan.pairs.push_back(LobbyMatchPair{77, 0, 1, 0, 0});
    plan.spectators = {2, 3, 4, 5};
    ZRNG rng(1);
    LobbyPairing::AssignSpectators(&plan, &rng);
    ASSERT_EQ(plan.spectates.size(), 4u);
    const bool sides[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.spectates[i].watchesP1, sides[i]) << i;
        EXPECT_EQ(plan.spectates[i].seed, 77);
        EXPECT_EQ(plan.spectates[i].spectator, static_cast<int>(i) + 2);
    }
    EXPECT_EQ(plan.pairs[0].p1Spectators, 2);
    EXPECT_EQ(plan.pairs[0].p2Spectators, 2);
}

TEST(LobbyPairing, CleanupDropsDepartedAndSelfAndClosesGaps) {
    Room room(3);
    User gone(900, "gone");
    // Holds, in order, a user who left, slot 2, the player himself and slot 1. Cleanup must keep
    // slots 2 and 1 in that order and move them to the front.
    room.at(0).recentOpponents = {&gone, room.users[2].get(), room.users[0].get(),
                                  room.users[1].get()};
    room.at(5).recentOpponents[0] = room.users[1].get();  // empty slot
    LobbyPairing::CleanupRecentOpponentLists(&room.lobby);
    EXPECT_EQ(room.at(0).recentOpponents[0], room.users[2].get());
    EXPECT_EQ(room.at(0).recentOpponents[1], room.users[1].get());
    EXPECT_EQ(room.at(0).recentOpponents[2], nullptr);
    EXPECT_EQ(room.at(5).recentOpponents[0], nullptr);

    room.at(1).matchups[0] = {&gone, 2, 3};
    room.at(1).matchups[1] = {room.users[0].get(), 1, 1};
    // Unlike the recent list, the table is cleared in place: row 0 becomes empty and row 1 stays
    // where it is.
    LobbyPairing::PruneMatchups(&room.lobby, room.eligible);
    EXPECT_EQ(room.at(1).matchups[0].opponent, nullptr);
    EXPECT_EQ(room.at(1).matchups[0].games, 0);
    EXPECT_EQ(room.at(1).matchups[1].games, 1);
}

TEST(LobbyPairing, BoxOrderTable) {
    // All-play: paired slots stand side by side, the rest after them in slot order.
    Room room(5);
    // Entry i names the slot that slot i plays against, or -1 for none; here slots 1 and 3 face
    // each other.
    LobbyOpponentSlots opponents{-1, 3, -1, 1, -1, -1, -1, -1};
    LobbyBoxOrder previous{};
    previous.fill(-1);
    for (int i = 0; i < 8; ++i) {
        room.at(i).dirty = false;
    }
    LobbyBoxOrder boxes =
        LobbyPairing::BoxOrder(&room.lobby, room.eligible, opponents, nullptr, 0.0, previous);
    EXPECT_EQ(boxes, (LobbyBoxOrder{1, 3, 0, 2, 4, -1, -1, -1}));
    // Slot 3 had no box before and now has one, so it must be redrawn. The second call passes the
    // new order as the previous one, nothing moves, and the flag stays clear.
    EXPECT_TRUE(room.at(3).dirty);
    room.at(3).dirty = false;
    boxes = LobbyPairing::BoxOrder(&room.lobby, room.eligible, opponents, nullptr, 0.0, boxes);
    EXPECT_FALSE(room.at(3).dirty);

    // Quarters: king first, then the queue (ready, or unready for under 5 s), then the rest.
    Room q(5, LOBBY_TYPE_QUARTERS);
    q.Ready({1, 3, 4});
    q.at(1).readyTime = q.at(1).unreadyTime = 20.0;
    q.at(3).readyTime = q.at(3).unreadyTime = 10.0;
    q.at(4).readyTime = q.at(4).unreadyTime = 15.0;
    // readyTime decides the place and unreadyTime whether the place is kept. At 30 s the queue is
    // slot 0 (5), slot 3 (10), slot 4 (15) and slot 1 (20), behind the king in slot 2.
    q.at(0).readyTime = 5.0;
    q.at(0).unreadyTime = 28.0;  // unready 2 s ago: keeps its place
    boxes = LobbyPairing::BoxOrder(&q.lobby, q.eligible, LobbyOpponentSlots{}, q.users[2].get(),
                                   30.0, previous);
    EXPECT_EQ(boxes, (LobbyBoxOrder{2, 0, 3, 4, 1, -1, -1, -1}));
}

}  // namespace
