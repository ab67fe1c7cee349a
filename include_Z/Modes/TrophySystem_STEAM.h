#pragma once
// The achievement back end over the platform's user stats: ids become platform names, an unlock
// sets the achievement and stores the stats. Every unlock is first written to the main save data
// (the "AchievementsUnsent" list of ids, saved at once) and leaves it only when the platform has
// confirmed the store, so an unlock made with no platform service reachable, or lost on the way,
// is sent by a later run that reaches one. The user's stats are asked for once (Update); sending
// waits for them. This platform shows no progress notifications, so progress is stored only.
// Main thread only; platform answers arrive in SteamAPI_RunCallbacks.

#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/TrophySystem.h"
#include "platform/SteamCallback.h"

class ISteamUser;
class ISteamUserStats;
struct UserStatsReceived_t;
struct UserStatsStored_t;

class TrophySystem_STEAM final : public TrophySystem {
public:
    // The save-data key of the ids not yet confirmed by the platform.
    static constexpr const char* kUnsentKey = "AchievementsUnsent";

    TrophySystem_STEAM();
    ~TrophySystem_STEAM() override;
    TrophySystem_STEAM(const TrophySystem_STEAM&) = delete;
    TrophySystem_STEAM& operator=(const TrophySystem_STEAM&) = delete;

    int Setup() override;
    int Update() override;
    void UnlockTrophy(int id) override;
    // Stores progress toward an achievement (its "_VAL" stat); nothing for `current` 0.
    void UpdateTrophy(int id, int current, int goal, bool force);
    // 0 when the platform cannot give the stat.
    int GetStat(const char* name);
    void SetStat(const char* name, int value);
    // The new value, or -1 when the read or the write failed; the caller stores the stats.
    int IncrementStat(const char* name);
    // 0, or -1 for an id without a name (logged); `buffer` always ends with a 0 byte.
    static int TrophyIdToSteamTrophyName(int id, char* buffer, int size, bool withValueSuffix);

    // The ids waiting for the platform's confirmation, as the save data holds them.
    static std::vector<int> UnsentIds();
    bool StatsReady() const { return mStatsReady; }
    int Wins() const { return mWins; }

    // Set by the start-up when the platform API started.
    static bool initSuccess;

private:
    void OnUserStatsReceived(UserStatsReceived_t* result);
    void OnUserStatsStored(UserStatsStored_t* result);
    bool Usable() const { return mAvailable && initSuccess; }
    // Sets every unsent achievement and stores the stats, once the stats are in.
    void SendUnsent();

    uint64_t mGameId = 0;
    ISteamUser* mUser = nullptr;
    ISteamUserStats* mUserStats = nullptr;
    bool mStatsRequested = false;
    bool mAwaitingStats = false;
    bool mStatsReady = false;
    bool mAvailable = false;
    int32_t mWins = 0;
    // The ids of the store in flight; they leave the unsent list when it is confirmed.
    std::vector<int> mInFlight;
    CCallback<TrophySystem_STEAM, UserStatsReceived_t> mStatsReceived;
    CCallback<TrophySystem_STEAM, UserStatsStored_t> mStatsStored;
};
