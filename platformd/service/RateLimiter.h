#pragma once
// A token bucket: `burst` requests at once, refilled at `perSecond`. The caller passes the time,
// so tests decide it.

#include <cstdint>

class RateLimiter final {
public:
    RateLimiter(double perSecond, double burst)
        : mPerSecond(perSecond), mBurst(burst), mTokens(burst) {}

    // Takes one token at `nowMs`; false when none is left.
    bool Take(int64_t nowMs);
    // Gives back a token taken for something that did not happen after all.
    void Refund();
    // True when the bucket would be full at `nowMs` (it then holds no memory of the past).
    bool Full(int64_t nowMs) const;

private:
    double mPerSecond;
    double mBurst;
    double mTokens;
    int64_t mLastMs = -1;
};
