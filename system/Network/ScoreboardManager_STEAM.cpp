/*
 * Turns Steam's asynchronous leaderboard and stat calls into requests that a caller starts and
 * then polls. Board handles are looked up one after another, each result starting the next lookup,
 * and CheckBoard refuses a board whose handle is not known yet. A request records its task and
 * marks the status waiting; the callback stores rows or the rating and marks it done;
 * GetScoreboardEntry uses task and status to decide what to hand out. Pages and the rating pull
 * share that pair, so read one result before starting the next request.
 */
#include "system/Network/ScoreboardManager_STEAM.h"

#include <cstdio>
#include <cstring>

#include "platform/steam_api.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/ZOutput.h"

namespace {

// Indexed by the Board enum, so the order must match it. The platform looks the boards up by these
// strings, spelling included: FindOrCreateLeaderboard would create a new, empty board for a
// changed name.
constexpr const char* kBoardNames[ScoreboardManager_STEAM::kNumBoards] = {"Wins", "Truskill",
                                                                          "Testzone"};
constexpr const char* kStatMean = "STAT_TRUESKILL_MU";
constexpr const char* kStatDeviation = "STAT_TRUESKILL_SIGMA";
constexpr int kOk = NetworkCommon::NETWORK_RESULT_OK;
constexpr int kWaiting = NetworkCommon::NETWORK_RESULT_WAITING;
constexpr int kFailed = NetworkCommon::NETWORK_RESULT_FAILED;

// Rank -1 marks an empty slot: GetScoreboardEntry answers NETWORK_RESULT_NO_ENTRY for a rank of 0
// or below.
void ClearEntry(LeaderboardEntry_t* entry) {
    *entry = LeaderboardEntry_t();
    entry->m_nGlobalRank = -1;
}

}  // namespace

// Starts the first board lookup. Without the stats interface nothing starts here, and a later
// InitializeScoreboard begins the chain instead.
ScoreboardManager_STEAM::ScoreboardManager_STEAM(bool (*isBetaBuild)())
    : mIsBetaBuild(isBetaBuild) {
    mStatsCallback.Register(this, &ScoreboardManager_STEAM::OnUserStatsReceived);
    mStatsStoredCallback.Register(this, &ScoreboardManager_STEAM::OnUserStatsStored);
    for (LeaderboardEntry_t& entry : mEntries) {
        ClearEntry(&entry);
    }
    if (SteamUserStats() != nullptr) {
        FindNextBoard();
    }
}

void ScoreboardManager_STEAM::SetError(const char* key) {
    if (mErrorText != nullptr) {
        *mErrorText = key;
    }
}

// A name longer than the buffer is cut but still terminated, as long as size is not 0. For an
// unknown type the buffer is left as it was, so a caller's default text survives.
int ScoreboardManager_STEAM::boardName(int type, char* buffer, size_t size) {
    if (type < 0 || type >= kNumBoards) {
        ZOutputFunc("Invalid leaderboard ID entered!\n");
        return -1;
    }
    std::snprintf(buffer, size, "%s", kBoardNames[type]);
    return 0;
}

// Picks the first board that has no handle yet and has not failed. With handles for boards 0 and 1
// it asks for board 2; with nothing left it does nothing, which ends the chain of lookups.
void ScoreboardManager_STEAM::FindNextBoard() {
    int board = 0;
    while (board < kNumBoards && (mBoards[board] != 0 || !mBoardUsable[board])) {
        ++board;
    }
    ISteamUserStats* stats = SteamUserStats();
    if (board == kNumBoards || stats == nullptr) {
        return;
    }
    mFindingBoard = board;
    const SteamAPICall_t call = stats->FindOrCreateLeaderboard(
        kBoardNames[board], k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric);
    if (call == k_uAPICallInvalid) {
        // Resumed by the next InitializeScoreboard.
        return;
    }
    mFindCall.Set(call, this, &ScoreboardManager_STEAM::OnFindLeaderboard);
    mFindPending = true;
}

// Files the handle under the name the platform reports, or rules the board out, then moves on. A
// failed board is skipped by FindNextBoard, so it cannot hold up the boards after it.
void ScoreboardManager_STEAM::OnFindLeaderboard(LeaderboardFindResult_t* result, bool ioFailure) {
    mFindPending = false;
    ISteamUserStats* stats = SteamUserStats();
    if (result->m_bLeaderboardFound != 0 && !ioFailure && stats != nullptr) {
        const char* name = stats->GetLeaderboardName(result->m_hSteamLeaderboard);
        for (int board = 0; board < kNumBoards; ++board) {
            if (std::strcmp(name, kBoardNames[board]) == 0) {
                mBoards[board] = result->m_hSteamLeaderboard;
                mBoardUsable[board] = true;
            }
        }
    } else {
        if (ioFailure) {
            ZOutputFunc("Error in Leaderboard Callback OnFindLeaderboard.\n");
        }
        if (result->m_bLeaderboardFound == 0) {
            char name[32] = "an unknown leaderboard";
            boardName(mFindingBoard, name, sizeof name);
            ZOutputFunc("No leaderboards found for %s. Are you authorized to play this game?\n",
                        name);
        }
        if (mFindingBoard >= 0 && mFindingBoard < kNumBoards) {
            mBoardUsable[mFindingBoard] = false;
        }
    }
    if (SteamUserStats() != nullptr && !mFindPending) {
        FindNextBoard();
    }
}

// The lookup is reported before the task, so a finished rating pull still reads as waiting until
// the lookup ends. Page downloads are not reported here; their progress shows in
// GetScoreboardEntry.
int ScoreboardManager_STEAM::Update() const {
    if (mFindPending) {
        return kWaiting;
    }
    if (mTask != SCOREBOARD_TASK_PERSONAL_STATS) {
        return kOk;
    }
    return mStatsPending ? kWaiting : mStatsResult;
}

int ScoreboardManager_STEAM::InitializeConnection() const {
    ISteamUser* user = SteamUser();
    return SteamUserStats() != nullptr && user != nullptr && user->BLoggedOn() ? kOk : kFailed;
}

// Dropping the status to none makes GetScoreboardEntry fail until a new request or result sets it
// again.
int ScoreboardManager_STEAM::ShutdownConnection() {
    mConnectedStatus = SCOREBOARD_STATUS_NONE;
    return kOk;
}

int ScoreboardManager_STEAM::InitializeScoreboard() {
    if (SteamUserStats() != nullptr && !mFindPending) {
        FindNextBoard();
    }
    return kOk;
}

int ScoreboardManager_STEAM::ShutdownScoreboard() {
    mTask = SCOREBOARD_TASK_NONE;
    return kOk;
}

void ScoreboardManager_STEAM::SetShutdownRequest(bool request) {
    mTask = SCOREBOARD_TASK_NONE;
    mShutdownRequest = request;
    ShutdownScoreboard();
    ShutdownConnection();
}

// Taking the index as unsigned turns a negative one into a huge number, so the one comparison
// rejects it too.
int ScoreboardManager_STEAM::CheckBoard(unsigned board) {
    if (board >= kNumBoards || mBoards[board] == 0) {
        ZOutputFunc("Leaderboard not loaded. Does it exist?");
        SetError("ERROR_NO_LEADERBOARD_EXISTS");
        return kFailed;
    }
    if (!mBoardUsable[board]) {
        ZOutputFunc("Leaderboard failed to loaded. Are you authorized?");
        SetError("ERROR_LEADERBOARD_FAILURE");
        return kFailed;
    }
    return kOk;
}

int ScoreboardManager_STEAM::StartDownload(ELeaderboardDataRequest request, int first, int last,
                                           unsigned board, ScoreboardTask task) {
    if (CheckBoard(board) != kOk) {
        return kFailed;
    }
    mConnectedStatus = SCOREBOARD_STATUS_WAITING;
    mTask = task;
    ISteamUserStats* stats = SteamUserStats();
    const SteamAPICall_t call =
        stats != nullptr ? stats->DownloadLeaderboardEntries(mBoards[board], request, first, last)
                         : k_uAPICallInvalid;
    // A refused call leaves the status waiting until the next request or shutdown.
    mDownloadCall.Set(call, this, &ScoreboardManager_STEAM::OnDownloadScores);
    return kOk;
}

// Global ranks count from 1 and both ends are included: start 1 and length 11 ask for ranks 1 to
// 12, which exactly fills kMaxEntries.
int ScoreboardManager_STEAM::RequestScoreboard(unsigned start, unsigned length, unsigned board) {
    return StartDownload(k_ELeaderboardDataRequestGlobal, static_cast<int>(start),
                         static_cast<int>(start + length), board, SCOREBOARD_TASK_GLOBAL);
}

// The range is relative to the user's own rank, so 0 to length means the user and the ranks just
// below; the caller's start is ignored.
int ScoreboardManager_STEAM::RequestMeScoreboard(unsigned, unsigned length, unsigned board) {
    return StartDownload(k_ELeaderboardDataRequestGlobalAroundUser, 0, static_cast<int>(length),
                         board, SCOREBOARD_TASK_AROUND_ME);
}

// Steam ignores the range for a friends request, so the limit that counts is the one in
// OnDownloadScores.
int ScoreboardManager_STEAM::RequestFriendScoreboard(unsigned start, unsigned length,
                                                     unsigned board) {
    return StartDownload(k_ELeaderboardDataRequestFriends, static_cast<int>(start),
                         static_cast<int>(start + length), board, SCOREBOARD_TASK_FRIENDS);
}

void ScoreboardManager_STEAM::OnDownloadScores(LeaderboardScoresDownloaded_t* result, bool) {
    mFindPending = false;
    mConnectedStatus = SCOREBOARD_STATUS_DONE;
    const int count = result->m_cEntryCount;
    mNumEntries = count < 0 ? 0 : (count > kMaxEntries ? kMaxEntries : count);
    ISteamUserStats* stats = SteamUserStats();
    // Walks all the slots, not just the filled ones: after a page of 12, a page of 3 clears slots
    // 3 to 11.
    for (int i = 0; i < kMaxEntries; ++i) {
        if (i >= mNumEntries || stats == nullptr ||
            !stats->GetDownloadedLeaderboardEntry(result->m_hSteamLeaderboardEntries, i,
                                                  &mEntries[i], nullptr, 0)) {
            // An entry the platform cannot give is an empty one, never stale data.
            ClearEntry(&mEntries[i]);
        }
    }
}

// What is read depends on the last task. The texts, userId and isLocalUser are written only for a
// filled row and must not be null then; mean and deviation are written only after a rating pull
// and may be null.
int ScoreboardManager_STEAM::GetScoreboardEntry(unsigned index, std::string* name,
                                                std::string* scoreText, std::string* rankText,
                                                uint64_t* userId, bool* isLocalUser, double* mean,
                                                double* deviation) {
    if (mConnectedStatus == SCOREBOARD_STATUS_NONE) {
        ZOutputFunc("GetScoreboardEntry: connected status none\n");
        SetError("ERROR_CONNECTION_STATUS_NONE");
        return kFailed;
    }
    if (mConnectedStatus == SCOREBOARD_STATUS_WAITING) {
        ZOutputFunc("GetScoreboardEntry: connected status waiting\n");
        return kWaiting;
    }
    if (mTask == SCOREBOARD_TASK_PERSONAL_STATS) {
        if (mean != nullptr) {
            *mean = mMean;
        }
        if (deviation != nullptr) {
            *deviation = mDeviation;
        }
        return kOk;
    }
    if (mTask != SCOREBOARD_TASK_GLOBAL && mTask != SCOREBOARD_TASK_FRIENDS &&
        mTask != SCOREBOARD_TASK_AROUND_ME) {
        return kOk;
    }
    ZOutputFunc("GetScoreboardEntry: connected status TASK_RETRIEVING_OVERALL_LEADERBOARDS\n");
    if (index >= static_cast<unsigned>(mNumEntries) || mEntries[index].m_nGlobalRank <= 0) {
        return NETWORK_RESULT_NO_ENTRY;
    }
    ZOutputFunc("GetScoreboardEntry: Requested index %u in range.\n", index + 1);
    const LeaderboardEntry_t& entry = mEntries[index];
    ISteamFriends* friends = SteamFriends();
    uint64_t local = 0;
    SteamAPI_GetLocalUserId(&local);
    // Compares account IDs, the low 32 bits of a Steam ID, so the universe, type and instance bits
    // play no part.
    const bool self = entry.m_steamIDUser.GetAccountID() == CSteamID(local).GetAccountID();
    *name = friends == nullptr ? std::string()
            : self             ? std::string(friends->GetPersonaName())
                               : std::string(friends->GetFriendPersonaName(entry.m_steamIDUser));
    *scoreText = std::to_string(entry.m_nScore);
    *rankText = std::to_string(entry.m_nGlobalRank);
    *userId = entry.m_steamIDUser.ConvertToUint64();
    *isLocalUser = self;
    return kOk;
}

// The fields change only after the platform has accepted the request, so a refusal leaves the
// earlier task and result in place.
int ScoreboardManager_STEAM::RequestPersonalRanking(unsigned) {
    ISteamUserStats* stats = SteamUserStats();
    if (stats == nullptr || !stats->RequestCurrentStats()) {
        return kFailed;
    }
    mTask = SCOREBOARD_TASK_PERSONAL_STATS;
    mConnectedStatus = SCOREBOARD_STATUS_WAITING;
    mStatsResult = kWaiting;
    mStatsPending = true;
    return kOk;
}

void ScoreboardManager_STEAM::OnUserStatsReceived(UserStatsReceived_t* received) {
    ISteamUtils* utils = SteamUtils();
    // A game ID carries the app ID in its low 24 bits, hence the mask. The comparison skips stats
    // of another game, and mStatsPending skips a reply not asked for here.
    const uint64_t appId = utils != nullptr ? (utils->GetAppID() & 0xFFFFFFu) : 0;
    if (!mStatsPending || received->m_nGameID != appId) {
        return;
    }
    mStatsPending = false;
    if (received->m_eResult != k_EResultOK) {
        mConnectedStatus = SCOREBOARD_STATUS_NONE;
        mStatsResult = kFailed;
        return;
    }
    if (mTask == SCOREBOARD_TASK_PERSONAL_STATS) {
        ISteamUserStats* stats = SteamUserStats();
        // Read into locals so that a failure on the second stat does not leave a new mean beside
        // an old deviation.
        float mean = 0.0f;
        float deviation = 0.0f;
        if (stats == nullptr || !stats->GetStat(kStatMean, &mean) ||
            !stats->GetStat(kStatDeviation, &deviation)) {
            mConnectedStatus = SCOREBOARD_STATUS_NONE;
            mStatsResult = kFailed;
            return;
        }
        mMean = mean;
        mDeviation = deviation;
    }
    mConnectedStatus = SCOREBOARD_STATUS_DONE;
    mStatsResult = kOk;
}

void ScoreboardManager_STEAM::OnUserStatsStored(UserStatsStored_t*) {}

// Beta mode answers success before the board is checked, so a missing board raises no error there.
int ScoreboardManager_STEAM::PostScore(unsigned board, int score, const double* mean,
                                       const double* deviation) {
    const bool beta =
        mIsBetaBuild != nullptr ? mIsBetaBuild() : LobbyHelperHooks::Get().IsBetaProtocol();
    if (beta) {
        return kOk;
    }
    if (CheckBoard(board) != kOk) {
        return kFailed;
    }
    ISteamUserStats* stats = SteamUserStats();
    if (stats == nullptr) {
        SetError("ERROR_NO_LEADERBOARD_EXISTS");
        return kFailed;
    }
    SteamAPICall_t call = k_uAPICallInvalid;
    if (board == LEADERBOARD_TRUESKILL) {
        if (mean == nullptr || deviation == nullptr) {
            ZOutputFunc("PostScore: a rating post without a rating\n");
            return kFailed;
        }
        mTask = SCOREBOARD_TASK_POST_SKILL;
        mMean = static_cast<float>(*mean);
        mDeviation = static_cast<float>(*deviation);
        stats->SetStat(kStatMean, mMean);
        stats->SetStat(kStatDeviation, mDeviation);
        // The board holds whole numbers, so two decimals of the mean are kept: 27.129 becomes
        // 2712, cut and not rounded. A rating can fall, so the upload replaces the old value even
        // when it is lower.
        const int skill = static_cast<int>(100.0f * mMean);
        call = stats->UploadLeaderboardScore(
            mBoards[board], k_ELeaderboardUploadScoreMethodForceUpdate, skill, nullptr, 0);
    } else {
        call = stats->UploadLeaderboardScore(
            mBoards[board], k_ELeaderboardUploadScoreMethodKeepBest, score, nullptr, 0);
    }
    mUploadCall.Set(call, this, &ScoreboardManager_STEAM::OnUploadScore);
    return kOk;
}

// Has no rating path: even for board 1 the score goes up as given and both stats stay untouched.
int ScoreboardManager_STEAM::PostTestScore(unsigned board, int score) {
    if (CheckBoard(board) != kOk) {
        return kFailed;
    }
    ISteamUserStats* stats = SteamUserStats();
    if (stats == nullptr) {
        return kFailed;
    }
    mUploadCall.Set(stats->UploadLeaderboardScore(
                        mBoards[board], k_ELeaderboardUploadScoreMethodKeepBest, score, nullptr, 0),
                    this, &ScoreboardManager_STEAM::OnUploadScore);
    return kOk;
}

void ScoreboardManager_STEAM::OnUploadScore(LeaderboardScoreUploaded_t* result, bool) {
    if (result->m_bSuccess == 0) {
        ZOutputFunc("Score Submit Failure.\n");
    }
}
