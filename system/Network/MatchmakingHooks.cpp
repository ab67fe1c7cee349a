/*
 * Hands out the hooks in force, with one shared fallback behind them, and raises a user stat by
 * reading it and writing it back.
 */
#include "system/Network/MatchmakingHooks.h"

#include "platform/steam_api.h"

MatchmakingHooks& MatchmakingHooks::Get() {
    static MatchmakingHooks fallback;
    return Seam<MatchmakingHooks>::Get(fallback);
}

int MatchmakingHooks::IncrementStat(const char* name) {
    ISteamUserStats* stats = SteamUserStats();
    int32 value = 0;
    if (stats == nullptr || !stats->GetStat(name, &value) || !stats->SetStat(name, value + 1)) {
        return -1;
    }
    return value + 1;
}
