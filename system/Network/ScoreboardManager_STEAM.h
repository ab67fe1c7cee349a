#pragma once
// The game's link to the platform's leaderboards and to the two user stats that hold the player's
// TrueSkill rating. Three boards, found one at a time after construction ("Wins", "Truskill",
// "Testzone"); a page of at most 12 entries downloaded on request (global, around the user,
// friends) and read one index at a time; the rating pulled from the stats "STAT_TRUESKILL_MU" and
// "STAT_TRUESKILL_SIGMA"; scores posted (the rating with both stats, or wins). Every request only
// starts a platform call; results arrive inside SteamAPI_RunCallbacks and callers poll.
// Results are NetworkCommon::eNetworkResult values, plus kNoEntry for an empty index. A failure
// writes an error key into the owner's error text. Main thread only.

#include <cstdint>
#include <string>

#include "platform/ISteamUserStats.h"
#include "platform/SteamCallback.h"
#include "system/Network/NetworkCommon.h"

class ScoreboardManager_STEAM final {
public:
    enum Board { LEADERBOARD_WINS = 0, LEADERBOARD_TRUESKILL = 1, LEADERBOARD_TESTZONE = 2 };
    enum ScoreboardTask {
        SCOREBOARD_TASK_NONE = 0,
        SCOREBOARD_TASK_PERSONAL_STATS = 1,
        SCOREBOARD_TASK_POST_SKILL = 2,
        SCOREBOARD_TASK_GLOBAL = 3,
        SCOREBOARD_TASK_FRIENDS = 5,
        SCOREBOARD_TASK_AROUND_ME = 8,
    };
    enum ScoreboardStatus {
        SCOREBOARD_STATUS_NONE = 0,
        SCOREBOARD_STATUS_WAITING = 1,
        SCOREBOARD_STATUS_DONE = 2,
    };
    static constexpr int kNumBoards = 3;
    static constexpr int kMaxEntries = 12;
    // GetScoreboardEntry: the index holds no entry.
    static constexpr int NETWORK_RESULT_NO_ENTRY = 5;

    // `isBetaBuild` answers whether beta mode is on (the beta build posts nothing); null: the
    // lobby hooks' answer (beta switching allowed and beta mode on).
    explicit ScoreboardManager_STEAM(bool (*isBetaBuild)() = nullptr);
    ~ScoreboardManager_STEAM() = default;
    ScoreboardManager_STEAM(const ScoreboardManager_STEAM&) = delete;
    ScoreboardManager_STEAM& operator=(const ScoreboardManager_STEAM&) = delete;

    // Where failures write their error key (a string literal); set before any request.
    void SetErrorText(const char** errorText) { mErrorText = errorText; }
    void SetNotifyFlag(NetworkCommon::eNetworkNotice* notice) { mNotifyFlag = notice; }
    void SetShutdownRequest(bool request);

    // 1 while a board find is outstanding; for the personal-stats task 1 while it waits, then 0
    // or 3; otherwise 0.
    int Update() const;
    // 0 when the stats and user interfaces exist and the user is logged on, else 3.
    int InitializeConnection() const;
    int ShutdownConnection();
    // Resumes finding the boards still unknown. Always 0.
    int InitializeScoreboard();
    int ShutdownScoreboard();
    // Start a page download; 0 when started, 3 when the board is missing or unusable.
    int RequestScoreboard(unsigned start, unsigned length, unsigned board);
    int RequestMeScoreboard(unsigned start, unsigned length, unsigned board);
    int RequestFriendScoreboard(unsigned start, unsigned length, unsigned board);
    // Entry `index` of the last page (or, after a stats pull, the rating in `mean` and
    // `deviation`): 0, 1 while waiting, 3 with no status, NETWORK_RESULT_NO_ENTRY.
    int GetScoreboardEntry(unsigned index, std::string* name, std::string* scoreText,
                           std::string* rankText, uint64_t* userId, bool* isLocalUser, double* mean,
                           double* deviation);
    // Starts pulling the rating from the user's stats; 3 when the platform refuses.
    int RequestPersonalRanking(unsigned unused);
    // Board 1: the rating (mean and deviation, required) into both stats and 100 × mean,
    // truncated, onto the board; other boards: `score`, keep best (mean and deviation may be
    // null). 0 in beta mode without posting.
    int PostScore(unsigned board, int score, const double* mean, const double* deviation);
    int CheckPostScore() const { return 0; }
    int GetNumEntries() const { return mNumEntries; }
    // The public form of one find step.
    void FindLeaderboards() { FindNextBoard(); }
    // Writes the board's name; -1 (logged) for an unknown board.
    static int boardName(int type, char* buffer, size_t size);
    // Keep-best upload of any score, without the beta test and without touching the task.
    int PostTestScore(unsigned board, int score);

    ScoreboardTask GetTask() const { return mTask; }
    ScoreboardStatus GetStatus() const { return mConnectedStatus; }
    bool IsBoardFound(int board) const {
        return board >= 0 && board < kNumBoards && mBoards[board];
    }
    bool IsBoardUsable(int board) const {
        return board >= 0 && board < kNumBoards && mBoardUsable[board];
    }

private:
    void FindNextBoard();
    int StartDownload(ELeaderboardDataRequest request, int first, int last, unsigned board,
                      ScoreboardTask task);
    // The two board checks shared by downloads and posts: 0 usable, else 3 with its error key.
    int CheckBoard(unsigned board);
    void SetError(const char* key);

    void OnFindLeaderboard(LeaderboardFindResult_t* result, bool ioFailure);
    void OnDownloadScores(LeaderboardScoresDownloaded_t* result, bool ioFailure);
    void OnUploadScore(LeaderboardScoreUploaded_t* result, bool ioFailure);
    void OnUserStatsReceived(UserStatsReceived_t* received);
    void OnUserStatsStored(UserStatsStored_t* stored);

    bool mShutdownRequest = false;
    const char** mErrorText = nullptr;
    bool (*mIsBetaBuild)() = nullptr;
    CCallback<ScoreboardManager_STEAM, UserStatsReceived_t> mStatsCallback;
    CCallback<ScoreboardManager_STEAM, UserStatsStored_t> mStatsStoredCallback;
    CCallResult<ScoreboardManager_STEAM, LeaderboardScoresDownloaded_t> mDownloadCall;
    CCallResult<ScoreboardManager_STEAM, LeaderboardFindResult_t> mFindCall;
    CCallResult<ScoreboardManager_STEAM, LeaderboardScoreUploaded_t> mUploadCall;
    ScoreboardTask mTask = SCOREBOARD_TASK_NONE;
    ScoreboardStatus mConnectedStatus = SCOREBOARD_STATUS_NONE;
    bool mFindPending = false;
    bool mStatsPending = false;
    LeaderboardEntry_t mEntries[kMaxEntries];
    int mNumEntries = 0;
    int mFindingBoard = 0;
    SteamLeaderboard_t mBoards[kNumBoards] = {};
    bool mBoardUsable[kNumBoards] = {true, true, true};
    int mStatsResult = 0;
    float mDeviation = -1.0f;
    float mMean = -1.0f;
    NetworkCommon::eNetworkNotice* mNotifyFlag = nullptr;
};
