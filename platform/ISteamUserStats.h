#pragma once
// The user's stats, achievements and the game's leaderboards, kept by the platform service. Stats
// are read after RequestCurrentStats has brought them (UserStatsReceived_t), changed locally with
// SetStat / SetAchievement and sent with StoreStats (UserStatsStored_t). Leaderboards are found or
// created by name, scores uploaded for this user only and downloaded as pages whose entries stay
// readable by their handle. Results arrive through call results and callbacks delivered by
// SteamAPI_RunCallbacks; with no service reachable every request fails at once. Main thread only.

#include "platform/ISteamMatchmaking.h"
#include "platform/SteamTypes.h"

constexpr const char* STEAMUSERSTATS_INTERFACE_VERSION = "STEAMUSERSTATS_INTERFACE_VERSION012";

using SteamLeaderboard_t = uint64;
using SteamLeaderboardEntries_t = uint64;
using UGCHandle_t = uint64;

enum ELeaderboardDataRequest : int32 {
    k_ELeaderboardDataRequestGlobal = 0,
    k_ELeaderboardDataRequestGlobalAroundUser = 1,
    k_ELeaderboardDataRequestFriends = 2,
};

enum ELeaderboardSortMethod : int32 {
    k_ELeaderboardSortMethodNone = 0,
    k_ELeaderboardSortMethodAscending = 1,
    k_ELeaderboardSortMethodDescending = 2,
};

enum ELeaderboardDisplayType : int32 {
    k_ELeaderboardDisplayTypeNone = 0,
    k_ELeaderboardDisplayTypeNumeric = 1,
    k_ELeaderboardDisplayTypeTimeSeconds = 2,
    k_ELeaderboardDisplayTypeTimeMilliSeconds = 3,
};

enum ELeaderboardUploadScoreMethod : int32 {
    k_ELeaderboardUploadScoreMethodNone = 0,
    k_ELeaderboardUploadScoreMethodKeepBest = 1,
    k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

// One row of a downloaded page. m_hUGC is always 0: the service keeps no attached content.
struct LeaderboardEntry_t {
    CSteamID m_steamIDUser;
    int32 m_nGlobalRank = 0;
    int32 m_nScore = 0;
    int32 m_cDetails = 0;
    UGCHandle_t m_hUGC = 0;
};

// The answer to RequestCurrentStats (m_nGameID: the application id).
struct UserStatsReceived_t {
    static constexpr int kCallbackId = 1101;
    uint64 m_nGameID = 0;
    int32 m_eResult = 0;  // EResult
    CSteamID m_steamIDUser;
};

// The answer to StoreStats.
struct UserStatsStored_t {
    static constexpr int kCallbackId = 1102;
    uint64 m_nGameID = 0;
    int32 m_eResult = 0;  // EResult
};

// Call result of FindOrCreateLeaderboard / FindLeaderboard.
struct LeaderboardFindResult_t {
    static constexpr int kCallbackId = 1104;
    SteamLeaderboard_t m_hSteamLeaderboard = 0;
    uint8 m_bLeaderboardFound = 0;
};

// Call result of DownloadLeaderboardEntries.
struct LeaderboardScoresDownloaded_t {
    static constexpr int kCallbackId = 1105;
    SteamLeaderboard_t m_hSteamLeaderboard = 0;
    SteamLeaderboardEntries_t m_hSteamLeaderboardEntries = 0;
    int32 m_cEntryCount = 0;
};

// Call result of UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
    static constexpr int kCallbackId = 1106;
    uint8 m_bSuccess = 0;
    SteamLeaderboard_t m_hSteamLeaderboard = 0;
    int32 m_nScore = 0;
    uint8 m_bScoreChanged = 0;
    int32 m_nGlobalRankNew = 0;
    int32 m_nGlobalRankPrevious = 0;
};

class ISteamUserStats {
public:
    // Asks the service for this user's stats; false when it cannot be asked.
    virtual bool RequestCurrentStats() = 0;
    // False before the stats arrived, for a stat the game does not have, or of the other type.
    virtual bool GetStat(const char* name, int32* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    virtual bool SetStat(const char* name, int32 value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    // Sends every changed stat and achievement; false when nothing can be sent.
    virtual bool StoreStats() = 0;

    virtual SteamAPICall_t FindOrCreateLeaderboard(const char* name, ELeaderboardSortMethod sort,
                                                   ELeaderboardDisplayType display) = 0;
    virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
    // "" for a board no find has returned.
    virtual const char* GetLeaderboardName(SteamLeaderboard_t board) = 0;
    virtual int GetLeaderboardEntryCount(SteamLeaderboard_t board) = 0;
    // Global: ranks start..end; around the user: offsets start..end from the user's rank;
    // friends: this user and everyone it played with, whatever the range.
    virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board,
                                                      ELeaderboardDataRequest request, int start,
                                                      int end) = 0;
    // Entry `index` of a downloaded page, with up to `detailsMax` details; false outside it.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index,
                                               LeaderboardEntry_t* entry, int32* details,
                                               int detailsMax) = 0;
    virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board,
                                                  ELeaderboardUploadScoreMethod method, int32 score,
                                                  const int32* details, int detailCount) = 0;

protected:
    ~ISteamUserStats() = default;
};
