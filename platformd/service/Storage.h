#pragma once
// What the service keeps across restarts: users (id, secret hash, name), stats, achievements,
// leaderboards and their scores, who played with whom, and analytics events. Each change is one
// transaction: it is either whole on disk when the call returns true, or not there at all. False
// means the store failed (the caller answers the request with a failure); a change the limits
// refuse is undone and reported through its result, the call still true. Lobbies are not here:
// they live in memory. One thread at a time calls it (the service's store thread).
//
// Batches: between BeginBatch and CommitBatch every change joins one transaction and is undone
// alone when it fails, so many clients' changes reach the disk with one flush; none of them is
// durable before CommitBatch returned true.

#include <cstdint>
#include <string>
#include <vector>

#include "platformd/service/ServiceLimits.h"
#include "platformd/wire/Messages.h"

class Storage {
public:
    enum class Bind {
        kNew,         // first contact: the secret is now bound to the id
        kMatch,       // the secret bound before
        kRefused,     // another secret is bound to this id
        kNewRefused,  // an unknown id, and the caller allowed no new one: nothing was written
    };

    virtual ~Storage() = default;

    // The growth limits the store holds each user to (stats, boards, played-with rows).
    void SetLimits(const ServiceLimits& limits) { mLimits = limits; }

    virtual bool BeginBatch() = 0;
    virtual bool CommitBatch() = 0;
    virtual void AbandonBatch() = 0;
    // False while the database cannot be reached (a server restarting); the store tries again by
    // itself, so a later call may find it back.
    virtual bool Available() = 0;

    // `allowNew` false: an id not bound yet is refused (kNewRefused) instead of bound.
    virtual bool BindUser(uint64_t user, const std::string& secretHash, const std::string& name,
                          int64_t now, bool allowNew, Bind* outcome) = 0;
    // The name last given by `user`; false when unknown.
    virtual bool UserName(uint64_t user, std::string* name) = 0;
    virtual bool GetStats(uint64_t user, msg::Stats* stats) = 0;
    // Writes every stat and achievement given. `*result`: kOk, or kLimitExceeded (nothing written)
    // when the user would then hold more than the limits allow.
    virtual bool StoreStats(uint64_t user, const msg::Stats& changes, int64_t now,
                            int32_t* result) = 0;
    // Fills `board` (board 0 when not found and not created; result kLimitExceeded when the
    // creator or the service has all the boards the limits allow). `creator` is who asks.
    virtual bool FindLeaderboard(uint64_t creator, const msg::FindLeaderboard& request,
                                 msg::Leaderboard* board) = 0;
    virtual bool UploadScore(uint64_t user, const msg::UploadScore& upload, int64_t now,
                             msg::ScoreUploaded* result) = 0;
    // `friends`: the users the friends mode ranks (the caller included).
    virtual bool DownloadScores(uint64_t user, const msg::DownloadScores& request,
                                const std::vector<uint64_t>& friends, msg::Scores* scores) = 0;
    // `*result`: kOk, or kNotFound (nothing written) when `other` is no user the store knows. At
    // the limit the oldest row of `user` gives way.
    virtual bool AddPlayedWith(uint64_t user, uint64_t other, int64_t now, int32_t* result) = 0;
    // Most recent first.
    virtual bool PlayedWith(uint64_t user, std::vector<uint64_t>* others) = 0;
    virtual bool AddEvent(uint64_t user, const std::string& body, int64_t now) = 0;
    virtual size_t EventCount() = 0;

protected:
    ServiceLimits mLimits;
};
