/*
 * Throttles sign-in attempts and first-time id bindings with per-key rate buckets that are made on
 * first use. A binding is reserved before its outcome is known, and the reservation is handed back
 * when no new id came of it. Prune has to be called now and then, since nothing else here removes
 * a bucket.
 */
#include "platformd/service/SignInGate.h"

SignInGate::SignInGate(const ServiceLimits& limits) : mLimits(limits) {}

RateLimiter SignInGate::PerMinute(double perMinute) {
    return RateLimiter(perMinute / 60.0, perMinute);
}

SignInGate::Verdict SignInGate::Attempt(uint64_t user, const std::string& address, int64_t nowMs) {
    auto byAddress =
        mAddresses.try_emplace(address, PerMinute(mLimits.signInsPerAddressPerMinute)).first;
    // The address is asked first, so an attempt it refuses neither creates nor drains a user
    // bucket. One refused for the user has already cost the address its share.
    if (!byAddress->second.Take(nowMs)) {
        return Verdict::kAddressThrottled;
    }
    auto byUser = mUsers.try_emplace(user, PerMinute(mLimits.signInsPerUserPerMinute)).first;
    if (!byUser->second.Take(nowMs)) {
        return Verdict::kUserThrottled;
    }
    return Verdict::kAllowed;
}

bool SignInGate::ReserveNewUser(const std::string& address, int64_t nowMs) {
    auto bucket =
        mNewUsers.try_emplace(address, PerMinute(mLimits.newUsersPerAddressPerMinute)).first;
    return bucket->second.Take(nowMs);
}

void SignInGate::ReturnNewUser(const std::string& address) {
    const auto bucket = mNewUsers.find(address);
    if (bucket != mNewUsers.end()) {
        bucket->second.Refund();
    }
}

template <class Map>
void SignInGate::PruneMap(Map* map, int64_t nowMs) {
    for (auto it = map->begin(); it != map->end();) {
        it = it->second.Full(nowMs) ? map->erase(it) : std::next(it);
    }
}

void SignInGate::Prune(int64_t nowMs) {
    PruneMap(&mUsers, nowMs);
    PruneMap(&mAddresses, nowMs);
    PruneMap(&mNewUsers, nowMs);
}
