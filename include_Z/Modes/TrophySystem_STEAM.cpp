/*
 * Keeps unlocked ids in the save data until the platform confirms them, and sends them in batches.
 * UnlockTrophy writes the id first and then tries SendUnsent, which does nothing until Update has
 * requested the stats and OnUserStatsReceived has accepted them. One batch at a time is in flight
 * in `mInFlight`; OnUserStatsStored removes it from the saved list and sends what was added
 * meanwhile. Progress and plain stats bypass that list and go straight to the user stats
 * interface.
 */
#include "include_Z/Modes/TrophySystem_STEAM.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/ISteamMatchmaking.h"
#include "platform/ISteamUserStats.h"
#include "platform/ISteamUtils.h"
#include "platform/steam_api.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

bool TrophySystem_STEAM::initSuccess = false;

namespace {

struct TrophyName {
    int id;
    const char* name;
};

const TrophyName kNames[] = {
    {0, "ACHIEVEMENT_THREADS_OF_FATE"},
    {1, "ACHIEVEMENT_VANTORELLE"},
    {2, "ACHIEVEMENT_PROLIX"},
    {3, "ACHIEVEMENT_AN_ENSEMBLE_CAST"},
    {4, "ACHIEVEMENT_SWIFT_AIR_DASH"},
    {5, "ACHIEVEMENT_BIG_TOP_DAMAGE"},
    {6, "ACHIEVEMENT_THE_KITCHEN_SINK"},
    {7, "ACHIEVEMENT_SQUAD_CALLER"},
    {8, "ACHIEVEMENT_HEADLESS_WONDER"},
    {9, "ACHIEVEMENT_MY_PAIN_WILL_BE_VISITED_UPON_YOU"},
    {10, "ACHIEVEMENT_NO_REFUNDS"},
    {11, "ACHIEVEMENT_TOIL_AND_TROUBLE"},
    {12, "ACHIEVEMENT_BREAKING_THE_CYCLE"},
    {13, "ACHIEVEMENT_CALL_THE_WARDROBE"},
    {14, "ACHIEVEMENT_WWP"},
    {15, "ACHIEVEMENT_HAPPY_BIRTHDAY"},
    {16, "ACHIEVEMENT_TWO_WEEKS"},
    {18, "ACHIEVEMENT_INDEPENDENT_STUDY"},
    {19, "ACHIEVEMENT_OVERRULED"},
    {20, "ACHIEVEMENT_CONQUEROR"},
    {21, "ACHIEVEMENT_SURVIVAL_SERENITY"},
    {23, "ACHIEVEMENT_LAB_MONSTER"},
    {24, "ACHIEVEMENT_BEAUCOUP_DE_GRACE"},
    {34, "ACHIEVEMENT_PRIMA_DONNA"},
    {35, "ACHIEVEMENT_FORESHADOWING_AND_CYMBALISM"},
    {36, "ACHIEVEMENT_ME_AND_MY_SHADOWS"},
    {37, "ACHIEVEMENT_THE_BEAST_WITHIN"},
    {38, "ACHIEVEMENT_BY_THE_SCRUFFS_OF_THEIR_NECKS"},
    {39, "ACHIEVEMENT_STILL_ALIVE"},
    {40, "ACHIEVEMENT_INTERSTELLAR_PERFORMANCE"},
    {41, "ACHIEVEMENT_MUSEUM_OF_UNNATURAL_HISTORY"},
    {42, "ACHIEVEMENT_BACKED"},
    {52, "ACHIEVEMENT_A_NORMAL_LIFE"},
    {53, "ACHIEVEMENT_AND_ITS_ALL_THANKS_TO_YOU"},
    {54, "ACHIEVEMENT_PICKING_UP_WHERE_VERER_LEFT_OFF"},
    {55, "ACHIEVEMENT_TRAINING_THE_NEXT_GENERATION"},
    {56, "ACHIEVEMENT_TALLOW_MYSTERY"},
    {57, "ACHIEVEMENT_COMMAND_OVERRIDE"},
    {58, "ACHIEVEMENT_DEEPER_INTO_ENEMY_LINES"},
    {59, "ACHIEVEMENT_OTHER_CANDIDATES_WILL_BE_CONSUMED"},
    {60, "ACHIEVEMENT_UNTIL_YOU_AWAKEN"},
    {61, "ACHIEVEMENT_NOT_WHAT_IT_USED_TO_BE"},
    {62, "ACHIEVEMENT_LET_THEM_ALL_BATHE_IN_MY_GLORY"},
    {63, "ACHIEVEMENT_KIND_OF_AN_IDIOT"},
    {64, "ACHIEVEMENT_FUTURE_WHISKERS"},
    {65, "ACHIEVEMENT_APRIL_FACTS_DAY"},
    {66, "ACHIEVEMENT_SEASON_FINALE"},
};

// The table has gaps, such as 17 and 22, and those ids give null. Callers use that as the test for
// a valid id.
const char* NameOf(int id) {
    for (const TrophyName& n : kNames) {
        if (n.id == id) {
            return n.name;
        }
    }
    return nullptr;
}

// Replaces the whole saved list, so callers pass the complete set of ids; {3, 7} becomes "3 7" and
// an empty set becomes empty text.
void WriteUnsent(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += (text.empty() ? "" : " ") + std::to_string(id);
    }
    theSaveData.Set(TrophySystem_STEAM::kUnsentKey, text);
    if (!theSaveData.Save()) {
        ZOutputFunc("TrophySystem_STEAM: the unsent achievements could not be saved\n");
    }
}

}  // namespace

TrophySystem_STEAM::TrophySystem_STEAM() {
    mStatsReceived.Register(this, &TrophySystem_STEAM::OnUserStatsReceived);
    mStatsStored.Register(this, &TrophySystem_STEAM::OnUserStatsStored);
    // Without the utils interface `mAvailable` stays false for the life of this object, since
    // nothing later sets it to true. The mask keeps the low 24 bits, where a Steam game id holds
    // the app id, for comparison with the callbacks.
    if (ISteamUtils* utils = SteamUtils()) {
        mAvailable = true;
        mGameId = static_cast<uint64_t>(utils->GetAppID()) & 0xFFFFFFu;
    }
}

TrophySystem_STEAM::~TrophySystem_STEAM() = default;

int TrophySystem_STEAM::Setup() {
    if (Usable()) {
        mUser = SteamUser();
        mUserStats = SteamUserStats();
    }
    return 0;
}

int TrophySystem_STEAM::Update() {
    if (!Usable() || mStatsReady) {
        return 0;
    }
    // Setup may have run too early or not at all, so it gets one more try here. If an interface is
    // still null, `mAvailable` goes false and later platform calls return early.
    if (mUser == nullptr || mUserStats == nullptr) {
        Setup();
        if (mUser == nullptr || mUserStats == nullptr) {
            mAvailable = false;
            return 0;
        }
    }
    if (mStatsRequested) {
        return 0;
    }
    mStatsRequested = true;
    // The answer comes as a callback; a refused request is not made again.
    mAwaitingStats = mUserStats->RequestCurrentStats();
    return 0;
}

void TrophySystem_STEAM::OnUserStatsReceived(UserStatsReceived_t* result) {
    // Takes only a successful answer for this game to a request made here. After a failed result
    // `mStatsReady` stays false, so unlocks remain in the save data for this run unless a good
    // answer still arrives.
    if (mUserStats == nullptr || !mAwaitingStats || result->m_nGameID != mGameId ||
        result->m_eResult != k_EResultOK) {
        return;
    }
    mStatsReady = true;
    mAwaitingStats = false;
    mWins = GetStat("STAT_WINS");
    SendUnsent();
}

void TrophySystem_STEAM::OnUserStatsStored(UserStatsStored_t* result) {
    // A store made by UpdateTrophy while no batch is under way also ends up here; the empty batch
    // makes it a no-op.
    if (result->m_nGameID != mGameId || mInFlight.empty()) {
        return;
    }
    if (result->m_eResult != k_EResultOK) {
        ZOutputFunc("Error storing stats to Steam...\n");
        // Emptying the batch allows another send. The ids are still in the saved list, so the next
        // unlock sends them again.
        mInFlight.clear();
        return;
    }
    // The list is read afresh because it may have grown since the batch left. With 3 in flight and
    // 7 unlocked meanwhile, "3 7" becomes "7", and the SendUnsent below sends 7.
    std::vector<int> unsent = UnsentIds();
    for (int id : mInFlight) {
        unsent.erase(std::remove(unsent.begin(), unsent.end(), id), unsent.end());
    }
    mInFlight.clear();
    WriteUnsent(unsent);
    // Unlocks made while the store was under way go now.
    SendUnsent();
}

std::vector<int> TrophySystem_STEAM::UnsentIds() {
    std::istringstream in(theSaveData.Get(kUnsentKey));
    std::vector<int> ids;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const long id = std::strtol(word.c_str(), &end, 10);
        // The save data is outside input: only known ids, each once.
        if (end != word.c_str() && *end == '\0' && id >= 0 && id < 1000 &&
            NameOf(static_cast<int>(id)) != nullptr &&
            std::find(ids.begin(), ids.end(), static_cast<int>(id)) == ids.end()) {
            ids.push_back(static_cast<int>(id));
        }
    }
    return ids;
}

// Can be called at any time: each unmet condition leaves the saved list as it is for a later call.
// The batch is recorded only after StoreStats accepts it, so a refused store does not block the
// next attempt.
void TrophySystem_STEAM::SendUnsent() {
    if (!Usable() || mUserStats == nullptr || !mStatsReady || !mInFlight.empty()) {
        return;
    }
    const std::vector<int> unsent = UnsentIds();
    if (unsent.empty()) {
        return;
    }
    for (int id : unsent) {
        mUserStats->SetAchievement(NameOf(id));
    }
    if (!mUserStats->StoreStats()) {
        ZOutputFunc("Error storing stats to Steam...\n");
        return;
    }
    mInFlight = unsent;
}

void TrophySystem_STEAM::UnlockTrophy(int id) {
    char name[128];
    if (TrophyIdToSteamTrophyName(id, name, sizeof name, false) != 0) {
        return;
    }
    // The id is saved before any platform check, so an unlock made offline is kept. An id already
    // waiting is not written twice, but SendUnsent still runs and so retries an earlier refused
    // store.
    std::vector<int> unsent = UnsentIds();
    if (std::find(unsent.begin(), unsent.end(), id) == unsent.end()) {
        unsent.push_back(id);
        WriteUnsent(unsent);
    }
    SendUnsent();
}

void TrophySystem_STEAM::UpdateTrophy(int id, int current, int /*goal*/, bool /*force*/) {
    if (!Usable() || current == 0 || mUserStats == nullptr) {
        return;
    }
    char name[160];
    if (TrophyIdToSteamTrophyName(id, name, sizeof name, true) != 0) {
        return;
    }
    // The stat is named after the achievement, so id 2 writes "ACHIEVEMENT_PROLIX_VAL". A failed
    // store is only logged; progress has no saved list to resend from.
    mUserStats->SetStat(name, static_cast<int32>(current));
    if (!mUserStats->StoreStats()) {
        ZOutputFunc("Error storing stats to Steam...\n");
    }
}

int TrophySystem_STEAM::GetStat(const char* name) {
    int32 value = 0;
    if (!Usable() || mUserStats == nullptr || !mUserStats->GetStat(name, &value)) {
        return 0;
    }
    return value;
}

void TrophySystem_STEAM::SetStat(const char* name, int value) {
    if (Usable() && mUserStats != nullptr) {
        mUserStats->SetStat(name, static_cast<int32>(value));
    }
}

int TrophySystem_STEAM::IncrementStat(const char* name) {
    int32 value = 0;
    // The write is tried only after a successful read, so a failed read cannot reset the stat to
    // 1.
    if (!Usable() || mUserStats == nullptr || !mUserStats->GetStat(name, &value) ||
        !mUserStats->SetStat(name, value + 1)) {
        return -1;
    }
    return value + 1;
}

int TrophySystem_STEAM::TrophyIdToSteamTrophyName(int id, char* buffer, int size,
                                                  bool withValueSuffix) {
    const char* name = NameOf(id);
    if (name == nullptr || buffer == nullptr || size <= 0) {
        ZOutputFunc("Invalid trophy ID entered!\n");
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return -1;
    }
    // snprintf cuts a name that does not fit and still ends it with a 0 byte; the result is 0 in
    // that case too.
    std::snprintf(buffer, static_cast<size_t>(size), "%s%s", name, withValueSuffix ? "_VAL" : "");
    return 0;
}
