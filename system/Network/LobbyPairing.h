#pragma once
// Who fights whom when a social lobby's countdown runs down, as pure logic over the lobby's slots.
// The host alone pairs; the plan it returns is what the lobby screen sends ("MINF" per pair,
// "SPEC" per spectator). Two rules:
//   all-play (every lobby type but quarters): every ready member plays; with an odd count the one
//   who has played most in a row sits out; first players are drawn at random and each meets the
//   member met least recently;
//   quarters (king of the hill): the king stays on, the challenger is the member who readied
//   earliest, with a 3-second allowance for members who have played fewer games.
// The same rules order the eight on-screen boxes. Candidate lists hold slot numbers 0-7; pickers
// answer a position in the list, -1 for none. Times are lobby-clock seconds. Draws come from the
// `ZRNG` the caller passes, so a seeded generator gives a repeatable plan. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "system/Network/LobbyOption.h"

class UserId;
class ZRNG;

// One pairing made by the host.
struct LobbyMatchPair {
    int32_t seed = 0;  // 1-999999
    int32_t p1 = -1;   // slots
    int32_t p2 = -1;
    int32_t p1Spectators = 0;
    int32_t p2Spectators = 0;
};

// One spectator sent to watch one side of pair `pair`.
struct LobbySpectate {
    int32_t spectator = -1;  // slot
    int32_t pair = -1;       // index into the plan's pairs
    bool watchesP1 = true;
    int32_t seed = 0;  // the watched match's seed
};

// The quarters king (a borrowed member, null = none) and his win streak.
struct LobbyCrown {
    UserId* king = nullptr;
    int32_t streak = 0;
};

struct LobbyPairingPlan {
    std::vector<LobbyMatchPair> pairs;
    // Slots that do not play, in the order they were sent to watch.
    std::vector<int> spectators;
    std::vector<LobbySpectate> spectates;
};

// For each of slots 0-7: the slot passes LobbyOption::PlayerCheck.
using LobbySlotMask = std::array<bool, LobbyOption::kShownSlots>;
// For each of slots 0-7 the slot its member's opponent sits in, -1 for none.
using LobbyOpponentSlots = std::array<int, LobbyOption::kShownSlots>;
// For each box 0-7 the slot it shows, -1 for none.
using LobbyBoxOrder = std::array<int, LobbyOption::kShownSlots>;

namespace LobbyPairing {

// Quarters readiness allowance, seconds.
constexpr double kQueueAllowance = 3.0;
// A member who unreadied this recently keeps his place in the quarters queue, seconds.
constexpr double kReReadyGrace = 5.0;

// A candidate who sat out although ready first; else fewest plays, earliest ready time (the best
// time is only ever lowered).
int FindDeservingPlayer(const LobbyOption& lobby, const std::vector<int>& candidates);
// The first candidate of greatest distance in `player`'s recent opponents (never met = 8).
int FindLeastRecentlyPlayed(const LobbyOption& lobby, int player,
                            const std::vector<int>& candidates);
// Earliest ready time with the plays allowance; gives a candidate without a base time one (now).
int FindNextQuarterPlayer(LobbyOption* lobby, const std::vector<int>& candidates, double now);

// Clears recent-opponent entries that are the slot's own member or sit in no slot, closing gaps.
void CleanupRecentOpponentLists(LobbyOption* lobby);
// Clears matchup entries of opponents that sit in no slot, for every slot in `eligible`.
void PruneMatchups(LobbyOption* lobby, const LobbySlotMask& eligible);

// Pairs every ready eligible member; fills pairs and spectators and sends spectators to watch.
LobbyPairingPlan PairAllplay(LobbyOption* lobby, const LobbySlotMask& eligible, ZRNG* rng);
// The king (when ready) against the next in the queue; no pairs when fewer than two are eligible.
LobbyPairingPlan PairQuarters(LobbyOption* lobby, const LobbySlotMask& eligible, LobbyCrown* crown,
                              ZRNG* rng, double now);
// Each spectator watches one side of a drawn pair, the side with fewer watchers (ties: player 1).
void AssignSpectators(LobbyPairingPlan* plan, ZRNG* rng);

// The eight boxes: the quarters queue in challenge order behind the king, or all-play pairs side
// by side, then the rest in slot order. Slots that newly appear in a box are marked dirty.
LobbyBoxOrder BoxOrder(LobbyOption* lobby, const LobbySlotMask& eligible,
                       const LobbyOpponentSlots& opponents, const UserId* king, double now,
                       const LobbyBoxOrder& previous);

// Slot 0-7 whose member is `member`, or -1.
int SlotOf(const LobbyOption& lobby, const UserId* member);

}  // namespace LobbyPairing
