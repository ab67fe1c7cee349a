#pragma once
// What the service keeps across restarts: users (id, secret hash, name), stats, achievements,
// leaderboards and their scores, who played with whom, and analytics events. Each change is one
// transaction: it is either whole on disk when the call returns true, or not there at all. False
// means the store failed (the caller answers the request with a failure). Lobbies are not here:
// they live in memory. One event thread calls it.

#include <cstdint>
#include <string>
#include <vector>

#include "platformd/wire/Messages.h"

class Storage {
public:
    enum class Bind {
        kNew,      // first contact: the secret is now bound to the id
        kMatch,    // the secret bound before
        kRefused,  // another secret is bound to this id
    };

    virtual ~Storage() = default;

    virtual bool BindUser(uint64_t user, const std::string& secretHash, const std::string& name,
                          int64_t now, Bind* outcome) = 0;
    // The name last given by `user`; false when unknown.
    virtual bool UserName(uint64_t user, std::string* name) = 0;
    virtual bool GetStats(uint64_t user, msg::Stats* stats) = 0;
    // Writes every stat and achievement given (achievements only ever become achieved here).
    virtual bool StoreStats(uint64_t user, const msg::Stats& changes, int64_t now) = 0;
    // Fills `board` (board 0 when not found and not created).
    virtual bool FindLeaderboard(const msg::FindLeaderboard& request, msg::Leaderboard* board) = 0;
    virtual bool UploadScore(uint64_t user, const msg::UploadScore& upload, int64_t now,
                             msg::ScoreUploaded* result) = 0;
    // `friends`: the users the friends mode ranks (the caller included).
    virtual bool DownloadScores(uint64_t user, const msg::DownloadScores& request,
                                const std::vector<uint64_t>& friends, msg::Scores* scores) = 0;
    virtual bool AddPlayedWith(uint64_t user, uint64_t other, int64_t now) = 0;
    virtual bool PlayedWith(uint64_t user, std::vector<uint64_t>* others) = 0;
    virtual bool AddEvent(uint64_t user, const std::string& body, int64_t now) = 0;
    virtual size_t EventCount() = 0;
};
