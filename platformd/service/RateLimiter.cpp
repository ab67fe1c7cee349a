/*
 * Refills lazily from the time between calls, so a bucket needs no timer.
 */
#include "platformd/service/RateLimiter.h"

#include <algorithm>

bool RateLimiter::Take(int64_t nowMs) {
    if (mLastMs >= 0 && nowMs > mLastMs) {
        mTokens = std::min(mBurst, mTokens + (nowMs - mLastMs) * mPerSecond / 1000.0);
    }
    // A clock that steps back leaves the mark alone, so no span is credited twice.
    mLastMs = std::max(mLastMs, nowMs);
    if (mTokens < 1.0) {
        return false;
    }
    mTokens -= 1.0;
    return true;
}

void RateLimiter::Refund() {
    mTokens = std::min(mBurst, mTokens + 1.0);
}

bool RateLimiter::Full(int64_t nowMs) const {
    const double since = mLastMs >= 0 && nowMs > mLastMs ? double(nowMs - mLastMs) : 0.0;
    return mTokens + since * mPerSecond / 1000.0 >= mBurst;
}
