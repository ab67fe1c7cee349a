#pragma once
// The social lobby's countdown on one member, on a clock the caller reads (seconds, any origin,
// never going back): started by the host's "SRTC", or by a "CNTD" with a length. Each Tick shows
// the whole seconds left; the shown second falling from 7 or more to 6 or less locks the ready
// toggle, falling from 6 or more to 5 or less is when the host pairs the players, and the first
// tick more than length + 1 seconds after the start finishes it. A frame hitch that skips seconds
// still reports each crossing once, in that one change. The digit pairs of the flip are the
// second shown before the change and after it. Plain value; main thread only.

#include <array>
#include <cstdint>

class LobbyCountdown final {
public:
    // Countdown lengths, seconds.
    static constexpr int32_t kQuartersSeconds = 15;
    static constexpr int32_t kDefaultSeconds = 10;
    // The shown seconds in which the local ready toggle refuses.
    static constexpr int32_t kLockSecond = 6;
    // The shown second at which the host pairs.
    static constexpr int32_t kPairSecond = 5;

    // What one tick changed.
    struct Tick {
        bool changed = false;   // the shown second changed: flip the digits, tick sound
        bool locked = false;    // the shown second crossed into the lock
        bool pair = false;      // the shown second crossed the pairing point
        bool finished = false;  // the countdown ran out this tick
    };

    // Starts at `now` with the default length of the lobby type (quarters or not); "SRTC".
    void Start(double now);
    // Starts at `now` with `seconds` announced ("CNTD"): the shown second starts there.
    void StartWithLength(int32_t seconds, double now);
    // Back to idle; the announced length is forgotten.
    void Stop();
    void SetQuarters(bool quarters) { mQuarters = quarters; }

    // One frame at `now`; nothing happens while not running.
    Tick Update(double now);

    // Seconds the countdown runs: the announced length, else 15 in quarters, else 10.
    int32_t Length() const;
    bool IsRunning() const { return mRunning; }
    int32_t Second() const { return mSecond; }
    int32_t PrevSecond() const { return mPrevSecond; }
    int32_t AnnouncedLength() const { return mLength; }
    // Seconds since the last start (0 before any).
    double Elapsed(double now) const { return mStarted ? now - mStartTime : 0.0; }
    // Running and showing 1-6.
    bool TooLateToSetReady() const;
    // Tens and ones before the flip, then after it: {01_Left, 01_Right, 02_Left, 02_Right}.
    // `start` shows the current second in both pairs' tens.
    std::array<int32_t, 4> Digits(bool start) const;

private:
    bool mQuarters = false;
    bool mRunning = false;
    bool mStarted = false;
    int32_t mSecond = 0;
    int32_t mPrevSecond = -1;
    int32_t mLength = -1;
    double mStartTime = 0.0;
};
