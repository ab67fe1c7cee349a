#pragma once
// How often sign-ins may be tried and new ids bound: a bucket per user id and per address for the
// attempts (right secret or wrong), and one per address for ids bound for the first time. Buckets
// that have filled up again are forgotten by Prune, so the maps stay as small as the traffic of
// the last minute. The caller passes the time. Event thread only.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platformd/service/RateLimiter.h"
#include "platformd/service/ServiceLimits.h"

class SignInGate final {
public:
    enum class Verdict {
        kAllowed,
        kUserThrottled,
        kAddressThrottled,
    };

    explicit SignInGate(const ServiceLimits& limits);

    // Counts one attempt of `user` from `address`.
    Verdict Attempt(uint64_t user, const std::string& address, int64_t nowMs);
    // Reserves a new id for `address`; false when its minute's worth is bound already.
    bool ReserveNewUser(const std::string& address, int64_t nowMs);
    // Returns a reservation that bound no new id (the id was known, or the store failed).
    void ReturnNewUser(const std::string& address);
    void Prune(int64_t nowMs);
    size_t Tracked() const { return mUsers.size() + mAddresses.size() + mNewUsers.size(); }

private:
    static RateLimiter PerMinute(double perMinute);
    template <class Map>
    static void PruneMap(Map* map, int64_t nowMs);

    ServiceLimits mLimits;
    std::unordered_map<uint64_t, RateLimiter> mUsers;
    std::unordered_map<std::string, RateLimiter> mAddresses;
    std::unordered_map<std::string, RateLimiter> mNewUsers;
};
