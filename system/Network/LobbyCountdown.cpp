/*
 * Derives the shown second from the elapsed time on each Update and reports crossings by comparing
 * it with the last one shown. Either start call arms it; Stop or running out ends it.
 */
#include "system/Network/LobbyCountdown.h"

#include <cmath>

#include "system/ZOutput.h"

void LobbyCountdown::Start(double now) {
    mPrevSecond = -1;
    // From 0 the first Update jumps up to the full length, which counts as a change but crosses no
    // threshold.
    mSecond = 0;
    mRunning = true;
    ZOutputFunc("StartCountdown called, timer which was at %g is being reset.\n", Elapsed(now));
    mStartTime = now;
    mStarted = true;
}

void LobbyCountdown::StartWithLength(int32_t seconds, double now) {
    mSecond = seconds;
    mPrevSecond = seconds + 1;
    mLength = seconds;
    mRunning = true;
    ZOutputFunc("CNTD received, timer which was at %g is being reset.\n", Elapsed(now));
    mStartTime = now;
    mStarted = true;
}

void LobbyCountdown::Stop() {
    mLength = -1;
    mPrevSecond = -1;
    mSecond = 0;
    mRunning = false;
}

int32_t LobbyCountdown::Length() const {
    if (mLength != -1) {
        return mLength;
    }
    return mQuarters ? kQuartersSeconds : kDefaultSeconds;
}

LobbyCountdown::Tick LobbyCountdown::Update(double now) {
    Tick tick;
    if (!mRunning) {
        return tick;
    }
    const int32_t length = Length();
    const double elapsed = Elapsed(now);
    // With length 10 and 3.4 seconds elapsed, 10 - 3 shows 7.
    int32_t shown = length - static_cast<int32_t>(std::floor(elapsed));
    if (shown < 0) {
        shown = 0;
    }
    if (shown != mSecond) {
        const int32_t old = mSecond;
        mPrevSecond = old;
        mSecond = shown;
        tick.changed = true;
        // A hitch from 8 straight to 4 sets both locked and pair in one tick.
        if (old >= kLockSecond + 1 && shown <= kLockSecond) {
            ZOutputFunc("-- LOBBY LOCAL SETREADY LOCK IS NOW! --");
            tick.locked = true;
        }
        if (old >= kPairSecond + 1 && shown <= kPairSecond) {
            tick.pair = true;
        }
    }
    // The extra second keeps 0 on show: length 10 ends just after 11 seconds.
    if (elapsed > static_cast<double>(length) + 1.0) {
        ZOutputFunc("LOBBY TIMER UP\n");
        mRunning = false;
        tick.finished = true;
    }
    return tick;
}

bool LobbyCountdown::TooLateToSetReady() const {
    // 0 does not refuse, which also covers the time between Start and the first Update.
    return mRunning && mSecond >= 1 && mSecond <= kLockSecond;
}

std::array<int32_t, 4> LobbyCountdown::Digits(bool start) const {
    const int32_t firstSource = start ? mSecond : mPrevSecond;
    const int32_t firstTens = (firstSource < 0 ? 0 : firstSource) / 10;
    // For a change from 10 to 9 with `start` false the result is 1, 0, 0, 9. A previous second of
    // -1 gives a ones digit of 0.
    int32_t firstOnes = mPrevSecond - firstTens * 10;
    if (firstOnes < 0) {
        firstOnes = 0;
    }
    const int32_t secondTens = (mSecond < 0 ? 0 : mSecond) / 10;
    const int32_t secondOnes = mSecond - secondTens * 10;
    return {firstTens, firstOnes, secondTens, secondOnes};
}
