#include "platform/impl/ServiceUserStats.h"

#include <algorithm>
#include <cstring>

#include "platform/impl/ServiceClient.h"
#include "platform/impl/StatDefaults.h"

namespace {

constexpr size_t kMostNameBytes = 128;
constexpr int kMostDetails = 64;

uint32_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float FloatOf(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool UsableName(const char* name) {
    return name != nullptr && *name != '\0' && std::strlen(name) <= kMostNameBytes;
}

}  // namespace

ServiceUserStats::ServiceUserStats(ServiceClient* client, AppId_t app)
    : mClient(client), mApp(app) {}

bool ServiceUserStats::RequestCurrentStats() {
    ServiceEventSink* sink = mClient->Sink();
    const uint32_t id =
        mClient->Request(msg::kGetStats, msg::UserRef{mClient->User()},
                         [this, sink](const frame::Header& header, WireReader* reader) {
                             msg::Stats stats;
                             UserStatsReceived_t record;
                             record.m_nGameID = GameId();
                             record.m_steamIDUser = CSteamID(mClient->User());
                             if (reader == nullptr || header.type != msg::kStats ||
                                 !frame::DecodeBody(reader, &stats)) {
                                 record.m_eResult = k_EResultNoConnection;
                             } else {
                                 record.m_eResult = stats.result;
                                 if (stats.result == msg::kOk) {
                                     TakeStats(stats);
                                 }
                             }
                             sink->PostCallback(record);
                         });
    return id != 0;
}

void ServiceUserStats::TakeStats(const msg::Stats& stats) {
    // Every stat the game has starts at its default; what the service holds replaces it, and
    // changes not yet stored stay as the game made them.
    std::map<std::string, msg::Stat> fresh;
    for (const StatDefault* stat = StatDefaults::Begin(); stat != StatDefaults::End(); ++stat) {
        fresh[stat->name] = {stat->name, stat->isFloat, stat->intValue, BitsOf(stat->floatValue)};
    }
    for (const msg::Stat& stat : stats.stats) {
        const auto known = fresh.find(stat.name);
        if (known != fresh.end() && known->second.isFloat == stat.isFloat) {
            known->second = stat;
        }
    }
    for (const std::string& name : mChangedStats) {
        fresh[name] = mStats[name];
    }
    mStats = std::move(fresh);
    std::map<std::string, bool> achievements;
    for (const msg::Achievement& achievement : stats.achievements) {
        achievements[achievement.name] = achievement.achieved;
    }
    for (const std::string& name : mChangedAchievements) {
        achievements[name] = mAchievements[name];
    }
    mAchievements = std::move(achievements);
    mReceived = true;
}

bool ServiceUserStats::GetStat(const char* name, int32* value) {
    const auto found = name == nullptr ? mStats.end() : mStats.find(name);
    if (!mReceived || value == nullptr || found == mStats.end() || found->second.isFloat) {
        return false;
    }
    *value = found->second.intValue;
    return true;
}

bool ServiceUserStats::GetStat(const char* name, float* value) {
    const auto found = name == nullptr ? mStats.end() : mStats.find(name);
    if (!mReceived || value == nullptr || found == mStats.end() || !found->second.isFloat) {
        return false;
    }
    *value = FloatOf(found->second.floatBits);
    return true;
}

msg::Stat* ServiceUserStats::Writable(const char* name, bool isFloat) {
    const auto found = name == nullptr ? mStats.end() : mStats.find(name);
    if (!mReceived || found == mStats.end() || found->second.isFloat != isFloat) {
        return nullptr;
    }
    mChangedStats.insert(found->first);
    return &found->second;
}

bool ServiceUserStats::SetStat(const char* name, int32 value) {
    msg::Stat* stat = Writable(name, false);
    if (stat != nullptr) {
        stat->intValue = value;
    }
    return stat != nullptr;
}

bool ServiceUserStats::SetStat(const char* name, float value) {
    msg::Stat* stat = Writable(name, true);
    if (stat != nullptr) {
        stat->floatBits = BitsOf(value);
    }
    return stat != nullptr;
}

bool ServiceUserStats::GetAchievement(const char* name, bool* achieved) {
    if (!mReceived || !UsableName(name) || achieved == nullptr) {
        return false;
    }
    const auto found = mAchievements.find(name);
    *achieved = found != mAchievements.end() && found->second;
    return true;
}

bool ServiceUserStats::SetAchievement(const char* name) {
    if (!mReceived || !UsableName(name)) {
        return false;
    }
    mAchievements[name] = true;
    mChangedAchievements.insert(name);
    return true;
}

bool ServiceUserStats::ClearAchievement(const char* name) {
    if (!mReceived || !UsableName(name)) {
        return false;
    }
    mAchievements[name] = false;
    mChangedAchievements.insert(name);
    return true;
}

bool ServiceUserStats::StoreStats() {
    if (!mReceived) {
        return false;
    }
    msg::Stats changes;
    changes.user = mClient->User();
    for (const std::string& name : mChangedStats) {
        changes.stats.push_back(mStats[name]);
    }
    for (const std::string& name : mChangedAchievements) {
        changes.achievements.push_back({name, mAchievements[name], 0});
    }
    ServiceEventSink* sink = mClient->Sink();
    const uint32_t id = mClient->Request(
        msg::kStoreStats, changes,
        [this, sink, changes](const frame::Header& header, WireReader* reader) {
            msg::ResultReply reply;
            UserStatsStored_t record;
            record.m_nGameID = GameId();
            if (reader == nullptr || header.type != msg::kResult ||
                !frame::DecodeBody(reader, &reply)) {
                record.m_eResult = k_EResultNoConnection;
            } else {
                record.m_eResult = reply.result;
            }
            if (record.m_eResult == k_EResultOK) {
                // What was stored is no longer a change, unless the game changed it again since.
                for (const msg::Stat& stat : changes.stats) {
                    const msg::Stat& now = mStats[stat.name];
                    if (now.intValue == stat.intValue && now.floatBits == stat.floatBits) {
                        mChangedStats.erase(stat.name);
                    }
                }
                for (const msg::Achievement& achievement : changes.achievements) {
                    if (mAchievements[achievement.name] == achievement.achieved) {
                        mChangedAchievements.erase(achievement.name);
                    }
                }
            }
            sink->PostCallback(record);
        });
    return id != 0;
}

SteamAPICall_t ServiceUserStats::Find(const msg::FindLeaderboard& request) {
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id =
        mClient->Request(msg::kFindLeaderboard, request,
                         [this, sink, call](const frame::Header& header, WireReader* reader) {
                             msg::Leaderboard board;
                             LeaderboardFindResult_t record;
                             if (reader == nullptr || header.type != msg::kLeaderboard ||
                                 !frame::DecodeBody(reader, &board)) {
                                 sink->PostResult(call, record, true);
                                 return;
                             }
                             if (board.result == msg::kOk && board.board != 0) {
                                 mBoards[board.board] = {board.name, board.entryCount};
                                 record.m_hSteamLeaderboard = board.board;
                                 record.m_bLeaderboardFound = 1;
                             }
                             sink->PostResult(call, record, false);
                         });
    return id == 0 ? k_uAPICallInvalid : call;
}

SteamAPICall_t ServiceUserStats::FindOrCreateLeaderboard(const char* name,
                                                         ELeaderboardSortMethod sort,
                                                         ELeaderboardDisplayType display) {
    if (!UsableName(name)) {
        return k_uAPICallInvalid;
    }
    return Find({name, true, sort, display});
}

SteamAPICall_t ServiceUserStats::FindLeaderboard(const char* name) {
    if (!UsableName(name)) {
        return k_uAPICallInvalid;
    }
    return Find({name, false, 0, 0});
}

const char* ServiceUserStats::GetLeaderboardName(SteamLeaderboard_t board) {
    const auto found = mBoards.find(board);
    return found == mBoards.end() ? "" : found->second.name.c_str();
}

int ServiceUserStats::GetLeaderboardEntryCount(SteamLeaderboard_t board) {
    const auto found = mBoards.find(board);
    return found == mBoards.end() ? 0 : found->second.entryCount;
}

SteamAPICall_t ServiceUserStats::DownloadLeaderboardEntries(SteamLeaderboard_t board,
                                                            ELeaderboardDataRequest request,
                                                            int start, int end) {
    if (request < k_ELeaderboardDataRequestGlobal || request > k_ELeaderboardDataRequestFriends) {
        return k_uAPICallInvalid;
    }
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id = mClient->Request(
        msg::kDownloadScores, msg::DownloadScores{board, request, start, end},
        [this, sink, call, board](const frame::Header& header, WireReader* reader) {
            msg::Scores scores;
            LeaderboardScoresDownloaded_t record;
            record.m_hSteamLeaderboard = board;
            if (reader == nullptr || header.type != msg::kScores ||
                !frame::DecodeBody(reader, &scores)) {
                sink->PostResult(call, record, true);
                return;
            }
            if (scores.result == msg::kOk) {
                if (mPages.size() >= kPagesKept) {
                    mPages.erase(mPages.begin());
                }
                record.m_hSteamLeaderboardEntries = mNextPage++;
                record.m_cEntryCount = static_cast<int32>(scores.entries.size());
                mPages[record.m_hSteamLeaderboardEntries] = std::move(scores.entries);
            }
            sink->PostResult(call, record, scores.result != msg::kOk);
        });
    return id == 0 ? k_uAPICallInvalid : call;
}

bool ServiceUserStats::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index,
                                                     LeaderboardEntry_t* entry, int32* details,
                                                     int detailsMax) {
    const auto page = mPages.find(entries);
    if (page == mPages.end() || index < 0 || static_cast<size_t>(index) >= page->second.size() ||
        entry == nullptr) {
        return false;
    }
    const msg::Entry& row = page->second[static_cast<size_t>(index)];
    entry->m_steamIDUser = CSteamID(row.user);
    entry->m_nGlobalRank = row.rank;
    entry->m_nScore = row.score;
    entry->m_cDetails = static_cast<int32>(row.details.size());
    entry->m_hUGC = 0;
    if (details != nullptr && detailsMax > 0) {
        const size_t count = std::min(row.details.size(), static_cast<size_t>(detailsMax));
        std::copy(row.details.begin(), row.details.begin() + static_cast<std::ptrdiff_t>(count),
                  details);
    }
    return true;
}

SteamAPICall_t ServiceUserStats::UploadLeaderboardScore(SteamLeaderboard_t board,
                                                        ELeaderboardUploadScoreMethod method,
                                                        int32 score, const int32* details,
                                                        int detailCount) {
    if (detailCount < 0 || detailCount > kMostDetails || (detailCount > 0 && details == nullptr) ||
        (method != k_ELeaderboardUploadScoreMethodKeepBest &&
         method != k_ELeaderboardUploadScoreMethodForceUpdate)) {
        return k_uAPICallInvalid;
    }
    msg::UploadScore upload{board, method, score, {}};
    if (detailCount > 0) {
        upload.details.assign(details, details + detailCount);
    }
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id = mClient->Request(
        msg::kUploadScore, upload,
        [this, sink, call, board, score](const frame::Header& header, WireReader* reader) {
            msg::ScoreUploaded uploaded;
            LeaderboardScoreUploaded_t record;
            record.m_hSteamLeaderboard = board;
            record.m_nScore = score;
            if (reader == nullptr || header.type != msg::kScoreUploaded ||
                !frame::DecodeBody(reader, &uploaded)) {
                sink->PostResult(call, record, true);
                return;
            }
            record.m_bSuccess = uploaded.result == msg::kOk ? 1 : 0;
            record.m_bScoreChanged = uploaded.changed ? 1 : 0;
            record.m_nGlobalRankNew = uploaded.rankNew;
            record.m_nGlobalRankPrevious = uploaded.rankPrevious;
            const auto known = mBoards.find(board);
            if (record.m_bSuccess && uploaded.rankPrevious == 0 && known != mBoards.end()) {
                ++known->second.entryCount;
            }
            sink->PostResult(call, record, false);
        });
    return id == 0 ? k_uAPICallInvalid : call;
}
