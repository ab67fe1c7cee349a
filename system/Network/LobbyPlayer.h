#pragma once
// One member slot of a social lobby as the lobby screen mirrors it: who sits there, what the
// member's lobby data says, ping figures, lobby-clock times (seconds) and the member's pairing
// history. Members are `UserId` objects borrowed from the user manager (null = nobody); the
// record never owns them. `memberIndex` belongs to the slot: copies never carry it. Plain value;
// main thread only.

#include <array>
#include <cstdint>
#include <string>

class LobbyHelper;
class UserId;

// One entry of a slot's matchup table.
struct LobbyMatchup {
    UserId* opponent = nullptr;  // null = free entry
    int32_t wins = 0;
    int32_t games = 0;
};

class LobbyPlayer final {
public:
    static constexpr int kHistory = 8;
    // Ping shown while the platform has no valid ping.
    static constexpr int32_t kNoPing = 999;

    LobbyPlayer() = default;
    // Copies every field but `memberIndex`, `jitter` and `onWifi`; the target becomes dirty.
    LobbyPlayer(const LobbyPlayer& other);
    LobbyPlayer& operator=(const LobbyPlayer& other);

    // Back to the initial values; `memberIndex`, `jitter` and `onWifi` stay.
    void Reset();
    // The lobby member of this slot's index and that member's opponent; null when none.
    UserId* pid(LobbyHelper* helper) const;
    UserId* cid(LobbyHelper* helper) const;
    // Records one new pairing with `opponent`: most recent first in `recentOpponents`, one more
    // game in the matchup table (unchanged when all entries hold other opponents).
    void AddMatchup(UserId* opponent);
    // One win against `currentOpponent` when the table holds an entry for it.
    void IncrementMatchup();
    // Position of `opponent` in `recentOpponents`, kHistory when absent.
    int RecentPosition(const UserId* opponent) const;

    std::array<LobbyMatchup, kHistory> matchups{};
    std::array<UserId*, kHistory> recentOpponents{};
    double readyTime = 0.0;
    // -1.0 = never; the quarters queue also uses it as the base time.
    double unreadyTime = -1.0;
    // 0 = not yet set.
    double joinTime = 0.0;
    std::string name;
    std::string location;
    int32_t ping = 1;
    int32_t jitter = 0;
    int32_t lastWins = 0;
    int32_t wins = 0;
    int32_t bestStreak = 0;
    int32_t avatarIndex = -1;
    int32_t plays = 0;
    // 0 = sat out the last pairing although ready.
    int32_t playStreak = 1;
    bool onWifi = false;
    bool pingValid = false;
    bool hasMic = false;
    bool ready = false;
    bool hostFlag = false;
    bool dirty = true;
    int32_t memberIndex = 0;
    UserId* currentOpponent = nullptr;
    UserId* member = nullptr;

private:
    void CopyFrom(const LobbyPlayer& other);
};
