#include "platformd/service/RateLimiter.h"

#include <algorithm>

bool RateLimiter::Take(int64_t nowMs) {
    if (mLastMs >= 0 && nowMs > mLastMs) {
        mTokens = std::min(mBurst, mTokens + (nowMs - mLastMs) * mPerSecond / 1000.0);
    }
    mLastMs = std::max(mLastMs, nowMs);
    if (mTokens < 1.0) {
        return false;
    }
    mTokens -= 1.0;
    return true;
}
