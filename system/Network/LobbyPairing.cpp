/*
 * Turns the lobby's slots into a match plan and into an order for the on-screen boxes. Each
 * pairing routine splits eligible slots into ready and not ready, lets the pickers choose players,
 * records the result in both players' slots, and finally spreads everyone else over the pairs as
 * spectators. Planning changes the lobby: streaks, opponents and queue times written in one round
 * steer the picks of the next, so a plan should be made once per match start. The pickers return
 * positions in the candidate list, which callers turn into slots before erasing that position.
 */
#include "system/Network/LobbyPairing.h"

#include <algorithm>

#include "system/Network/NetworkCommon.h"
#include "system/Network/UserId.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"

namespace LobbyPairing {

namespace {

constexpr int kShown = LobbyOption::kShownSlots;

// lobbySize may be larger than the eight shown slots, and the cap keeps loops inside the slot
// masks. Slots at or beyond lobbySize take no part in pairing, even when marked eligible.
int ShownSize(const LobbyOption& lobby) {
    return std::min<int>(lobby.lobbySize, kShown);
}

bool SitsInSomeSlot(const LobbyOption& lobby, const UserId* user) {
    return user != nullptr && SlotOf(lobby, user) >= 0;
}

// Ready eligible slots and the others, in slot order.
void SplitReady(const LobbyOption& lobby, const LobbySlotMask& eligible, std::vector<int>* ready,
                std::vector<int>* others) {
    for (int slot = 0; slot < ShownSize(lobby); ++slot) {
        if (!eligible[slot]) {
            continue;
        }
        (lobby.players[slot].ready ? ready : others)->push_back(slot);
    }
}

// Both slots remember the pairing and play one more in a row.
void RecordPairing(LobbyOption* lobby, int p1, int p2) {
    // AddMatchup stores the opponent in each slot's history, which later all-play rounds read
    // through RecentPosition. Raising playStreak above 0 also removes the "sat out" mark that
    // FindDeservingPlayer looks for.
    LobbyPlayer& a = lobby->players[p1];
    LobbyPlayer& b = lobby->players[p2];
    a.AddMatchup(b.member);
    b.AddMatchup(a.member);
    a.currentOpponent = b.member;
    b.currentOpponent = a.member;
    ++a.playStreak;
    ++b.playStreak;
}

void SitOut(LobbyOption* lobby, int slot, LobbyPairingPlan* plan) {
    // A streak of 0 is the mark that puts this member first in FindDeservingPlayer next time.
    lobby->players[slot].playStreak = 0;
    ZOutputFunc("%s sat out this match even though they were ready, poor them.\n",
                lobby->players[slot].name.c_str());
    plan->spectators.push_back(slot);
}

}  // namespace

// Members are matched by pointer alone and never dereferenced, so a pointer to a departed member
// can be looked up too. Null is refused first because empty slots hold null and would otherwise
// match.
int SlotOf(const LobbyOption& lobby, const UserId* member) {
    if (member == nullptr) {
        return -1;
    }
    for (int slot = 0; slot < kShown; ++slot) {
        if (lobby.players[slot].member == member) {
            return slot;
        }
    }
    return -1;
}

int FindDeservingPlayer(const LobbyOption& lobby, const std::vector<int>& candidates) {
    int best = -1;
    int bestPlays = 100000;
    double bestTime = 100000.0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i] < 0 || candidates[i] >= kShown) {
            continue;
        }
        const LobbyPlayer& player = lobby.players[candidates[i]];
        // The first candidate with a streak of 0 ends the search at once, whatever the plays and
        // ready times of the others.
        if (player.playStreak == 0) {
            ZOutputFunc(
                "%s sat out last game even though they were Ready, so they *will* play "
                "this time!\n",
                player.name.c_str());
            return static_cast<int>(i);
        }
        if (player.plays < bestPlays) {
            best = static_cast<int>(i);
            bestPlays = player.plays;
            // The time is lowered, not replaced, when a candidate with fewer plays takes over.
            // With (plays 3, time 10), (2, 50), (2, 20) the second becomes best but the time stays
            // 10, so the third, at 20, does not displace it.
            bestTime = std::min(bestTime, player.readyTime);
        } else if (player.plays == bestPlays && player.readyTime < bestTime) {
            best = static_cast<int>(i);
            bestTime = player.readyTime;
        }
    }
    return best;
}

int FindLeastRecentlyPlayed(const LobbyOption& lobby, int player,
                            const std::vector<int>& candidates) {
    if (player < 0 || player >= kShown) {
        return -1;
    }
    int best = -1;
    int bestDistance = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i] < 0 || candidates[i] >= kShown) {
            continue;
        }
        const int distance =
            lobby.players[player].RecentPosition(lobby.players[candidates[i]].member);
        // Starting from -1 lets even the most recent opponent, at position 0, be chosen when
        // nobody else is left. The strict comparison keeps the earliest candidate on a tie:
        // distances 2, 8, 8 give position 1.
        if (distance > bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Walks the list once, comparing each candidate with the best so far. Because the allowance
// applies to neighbours in that walk, list order matters: with times 0, 2, 4 and plays 2, 1, 0
// each candidate displaces the one before, so the last wins although it readied 4 seconds after
// the first.
int FindNextQuarterPlayer(LobbyOption* lobby, const std::vector<int>& candidates, double now) {
    ZOutputFunc("*** FIND NEXT QUARTER PLAYER ***!\n");
    int best = -1;
    double bestTime = -1.0;
    int bestPlays = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i] < 0 || candidates[i] >= kShown) {
            continue;
        }
        LobbyPlayer& player = lobby->players[candidates[i]];
        // A negative unreadyTime means no base time yet. Stamping it here, even when the candidate
        // is not chosen, fixes the member's place in the queue for later calls.
        if (player.unreadyTime < 0.0) {
            player.readyTime = now;
            player.unreadyTime = now;
            ZOutputFunc("*** Set %s base time to %g\n", player.name.c_str(), now);
        }
        bool takes = false;
        // -1.0 stands for "no best yet", so the first valid candidate is always taken and only an
        // empty list, or one without valid slots, gives -1.
        if (bestTime == -1.0) {
            takes = true;
        } else {
            // Positive when the candidate readied before the best. Against a best of time 10 and 4
            // plays, time 7 wins outright, time 8 wins with 4 plays or fewer, time 12 needs 3 or
            // fewer, and time 13 cannot win. Equal times also need strictly fewer plays.
            const double edge = bestTime - player.readyTime;
            ZOutputFunc("CHECKING FOR NEXT QUARTER PLAYER. #%d - (%s) - Time:%g Plays:%d\n",
                        candidates[i], player.name.c_str(), player.readyTime, player.plays);
            ZOutputFunc("Current Player has edge on Best by %g seconds.\n", edge);
            if (edge >= kQueueAllowance) {
                ZOutputFunc("Over allowance, so he's all clear!\n");
                takes = true;
            } else if (edge > 0.0) {
                takes = player.plays <= bestPlays;
                if (takes) {
                    ZOutputFunc("Under allowance, but played less or equal games!\n");
                }
            } else if (edge > -kQueueAllowance) {
                ZOutputFunc("Snuck in under allowance!\n");
                takes = player.plays < bestPlays;
            }
        }
        if (takes) {
            best = static_cast<int>(i);
            bestTime = player.readyTime;
            bestPlays = player.plays;
            ZOutputFunc("NEW BEST!\n");
            ZOutputFunc("Best index:%i (%s) - Earliest time:%g Current Plays:%d\n", candidates[i],
                        player.name.c_str(), bestTime, bestPlays);
        }
    }
    return best;
}

void CleanupRecentOpponentLists(LobbyOption* lobby) {
    for (int slot = 0; slot < kShown; ++slot) {
        LobbyPlayer& player = lobby->players[slot];
        // Starts all null, so a slot without a member ends with an empty history. Survivors are
        // packed to the front in their old order, which keeps their ranking by recency: a departed
        // X in X, B, C leaves B at position 0 and C at 1.
        std::array<UserId*, LobbyPlayer::kHistory> kept{};
        if (player.member != nullptr) {
            size_t count = 0;
            for (UserId* opponent : player.recentOpponents) {
                if (opponent != nullptr && opponent != player.member &&
                    SitsInSomeSlot(*lobby, opponent)) {
                    kept[count++] = opponent;
                }
            }
        }
        player.recentOpponents = kept;
    }
}

void PruneMatchups(LobbyOption* lobby, const LobbySlotMask& eligible) {
    for (int slot = 0; slot < kShown; ++slot) {
        if (!eligible[slot]) {
            continue;
        }
        for (LobbyMatchup& entry : lobby->players[slot].matchups) {
            if (!SitsInSomeSlot(*lobby, entry.opponent)) {
                // Entries are emptied in place, so the remaining ones keep their positions;
                // ineligible slots are not touched.
                entry = LobbyMatchup{};
            }
        }
    }
}

LobbyPairingPlan PairAllplay(LobbyOption* lobby, const LobbySlotMask& eligible, ZRNG* rng) {
    LobbyPairingPlan plan;
    // Must precede the pairing loop, since departed members left in the histories would shift the
    // distances it compares.
    CleanupRecentOpponentLists(lobby);
    std::vector<int> ready;
    SplitReady(*lobby, eligible, &ready, &plan.spectators);

    std::vector<int> order;
    while (!ready.empty()) {
        const int pick = FindDeservingPlayer(*lobby, ready);
        order.push_back(ready[static_cast<size_t>(pick)]);
        ready.erase(ready.begin() + pick);
    }

    if (order.size() % 2 == 1) {
        ZOutputFunc("There are an odd number of players, someone will be sitting out!  :^(\n");
        size_t sitter = 0;
        for (size_t i = 1; i < order.size(); ++i) {
            // Strictly greater, so among equal streaks the one earlier in the deserving order sits
            // out: streaks 0, 2, 3, 3, 1 pick the third entry.
            if (lobby->players[order[i]].playStreak > lobby->players[order[sitter]].playStreak) {
                sitter = i;
            }
        }
        LobbyPlayer& player = lobby->players[order[sitter]];
        ZOutputFunc(
            "%s will be sitting out this match even though they were ready because they "
            "sat out %d games ago.\n",
            player.name.c_str(), player.playStreak);
        // Cleared only after the message above has printed the old streak.
        player.playStreak = 0;
        plan.spectators.push_back(order[sitter]);
        order.erase(order.begin() + static_cast<long>(sitter));
    }

    while (order.size() > 1) {
        // The upper bound is exclusive, so drawn is a valid position. The order of draws (player,
        // then seed, for each pair, then spectators) is part of what makes a seeded plan
        // repeatable.
        const int drawn = rng->IRange(0, static_cast<int32_t>(order.size()));
        const int p1 = order[static_cast<size_t>(drawn)];
        // Player 1 leaves the list before the search, so he cannot be matched with himself.
        order.erase(order.begin() + drawn);
        const int found = FindLeastRecentlyPlayed(*lobby, p1, order);
        if (found < 0) {
            ZOutputFunc("NO APPROPRIATE P2 MATCH FOUND!\n");
            // Put back so that the loop below makes him a spectator instead of dropping him from
            // the plan.
            order.push_back(p1);
            break;
        }
        const int p2 = order[static_cast<size_t>(found)];
        order.erase(order.begin() + found);
        ZOutputFunc("Sending match info, p1Index: %d p2Index: %d\n", p1, p2);
        LobbyMatchPair pair;
        pair.seed = rng->IRange(1, 1000000);
        pair.p1 = p1;
        pair.p2 = p2;
        ZOutputFunc("Created seed of: %d\n", pair.seed);
        RecordPairing(lobby, p1, p2);
        plan.pairs.push_back(pair);
    }
    // The count is even once the odd member has left, so slots remain here only when the loop
    // above broke off.
    for (int slot : order) {
        SitOut(lobby, slot, &plan);
    }
    AssignSpectators(&plan, rng);
    return plan;
}

LobbyPairingPlan PairQuarters(LobbyOption* lobby, const LobbySlotMask& eligible, LobbyCrown* crown,
                              ZRNG* rng, double now) {
    LobbyPairingPlan plan;
    if (lobby->lobbySize < 1) {
        crown->streak = 0;
    }
    std::vector<int> ready;
    SplitReady(*lobby, eligible, &ready, &plan.spectators);

    std::vector<int> picked;
    const int kingSlot = SlotOf(*lobby, crown->king);
    const auto kingAt = std::find(ready.begin(), ready.end(), kingSlot);
    // A king who is absent or not ready loses his streak, but crown->king itself is left
    // unchanged. When he is ready he takes the first place and so becomes player 1; otherwise both
    // players come from the queue.
    if (crown->king != nullptr && kingSlot >= 0 && kingAt != ready.end()) {
        picked.push_back(kingSlot);
        ready.erase(kingAt);
    } else {
        crown->streak = 0;
    }
    while (picked.size() < 2) {
        const int next = FindNextQuarterPlayer(lobby, ready, now);
        if (next < 0) {
            ZOutputFunc("Can't start match with less than two eligible players");
            // The empty plan carries no spectators either. Streaks of the ready members are
            // untouched, but a reset crown streak and any base times stamped during the search
            // remain.
            plan.spectators.clear();
            return plan;
        }
        picked.push_back(ready[static_cast<size_t>(next)]);
        ready.erase(ready.begin() + next);
    }

    LobbyMatchPair pair;
    pair.p1 = picked[0];
    pair.p2 = picked[1];
    ZOutputFunc("Sending match info, p1Index: %d p2Index: %d\n", pair.p1, pair.p2);
    pair.seed = rng->IRange(1, 1000000);
    ZOutputFunc("Created seed of: %d\n", pair.seed);
    RecordPairing(lobby, pair.p1, pair.p2);
    // Dropping the base time makes the next queue search that includes these two stamp them with
    // its own time, so a beaten player lines up behind those who were already waiting.
    lobby->players[pair.p1].unreadyTime = -1.0;
    lobby->players[pair.p2].unreadyTime = -1.0;
    plan.pairs.push_back(pair);
    for (int slot : ready) {
        SitOut(lobby, slot, &plan);
    }
    AssignSpectators(&plan, rng);
    return plan;
}

void AssignSpectators(LobbyPairingPlan* plan, ZRNG* rng) {
    plan->spectates.clear();
    // With no pairs there is nothing to watch and no valid range to draw from; the spectators list
    // stays filled while spectates is empty.
    if (plan->pairs.empty()) {
        return;
    }
    for (size_t n = 0; n < plan->spectators.size(); ++n) {
        const int k = rng->IRange(0, static_cast<int32_t>(plan->pairs.size()));
        LobbyMatchPair& pair = plan->pairs[static_cast<size_t>(k)];
        // Three spectators drawn to the same new pair watch player 1, player 2, then player 1. The
        // counts live in the pair and are not reset here.
        const bool watchesP1 = pair.p1Spectators <= pair.p2Spectators;
        ++(watchesP1 ? pair.p1Spectators : pair.p2Spectators);
        ZOutputFunc(
            "Sending spectate info, spectator: %d p1Index: %d p2Index: %d bSpectateP1: "
            "%d\n",
            static_cast<int>(n), pair.p1, pair.p2, watchesP1 ? 1 : 0);
        ZOutputFunc("Sending spectate seed of: %d\n", pair.seed);
        // Refers to the pair by index, so the plan's pairs must not be reordered afterwards.
        plan->spectates.push_back(LobbySpectate{plan->spectators[n], k, watchesP1, pair.seed});
    }
}

LobbyBoxOrder BoxOrder(LobbyOption* lobby, const LobbySlotMask& eligible,
                       const LobbyOpponentSlots& opponents, const UserId* king, double now,
                       const LobbyBoxOrder& previous) {
    std::vector<int> order;
    const auto placed = [&order](int slot) {
        return std::find(order.begin(), order.end(), slot) != order.end();
    };
    if (lobby->lobbyType == LOBBY_TYPE_QUARTERS) {
        const int kingSlot = SlotOf(*lobby, king);
        // The king gets the first box even when he is not ready or not marked eligible.
        if (kingSlot >= 0) {
            order.push_back(kingSlot);
        }
        std::vector<int> queue;
        std::vector<int> rest;
        for (int slot = 0; slot < kShown; ++slot) {
            if (!eligible[slot] || slot == kingSlot) {
                continue;
            }
            const LobbyPlayer& player = lobby->players[slot];
            // Someone who unreadied at 100 still queues at 104.9 and drops to the rest at 105. The
            // -1.0 test keeps out members who have no base time.
            const bool keepsPlace = !player.ready && player.unreadyTime != -1.0 &&
                                    now - player.unreadyTime < kReReadyGrace;
            if (keepsPlace) {
                ZOutputFunc(
                    "*** %s can be ready if he re-readys quick enough. Keeping place in "
                    "line.\n",
                    player.name.c_str());
            }
            (player.ready || keepsPlace ? queue : rest).push_back(slot);
        }
        ZOutputFunc("*** Sorting QOTH Players\n");
        while (!queue.empty()) {
            // The queue holds only slots 0-7 and is not empty, so a pick is always found. This is
            // the picker PairQuarters uses, and it may stamp base times, so ordering the boxes can
            // already settle a member's place in the queue.
            const int next = FindNextQuarterPlayer(lobby, queue, now);
            order.push_back(queue[static_cast<size_t>(next)]);
            queue.erase(queue.begin() + next);
        }
        order.insert(order.end(), rest.begin(), rest.end());
    } else {
        for (int slot = 0; slot < kShown; ++slot) {
            const int opponent = opponents[slot];
            // Opponents normally name each other, so the second of a pair is skipped as already
            // placed: 0 against 3 adds 0, 3 once. A slot whose opponent is already placed beside
            // another falls to the next loop.
            if (!eligible[slot] || placed(slot) || opponent < 0 || opponent >= kShown ||
                placed(opponent)) {
                continue;
            }
            order.push_back(slot);
            order.push_back(opponent);
        }
        for (int slot = 0; slot < kShown; ++slot) {
            if (eligible[slot] && !placed(slot)) {
                order.push_back(slot);
            }
        }
    }

    LobbyBoxOrder boxes;
    for (int box = 0; box < kShown; ++box) {
        boxes[box] = box < static_cast<int>(order.size()) ? order[static_cast<size_t>(box)] : -1;
        // Compared box by box, so two members who swap boxes are both marked, while a box that
        // becomes empty marks nobody.
        if (boxes[box] != previous[box] && boxes[box] >= 0) {
            lobby->players[boxes[box]].dirty = true;
        }
    }
    return boxes;
}

}  // namespace LobbyPairing
