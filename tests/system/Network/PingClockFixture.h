#pragma once
// A ping clock the test moves by hand, installed for the fixture's lifetime. Each read may also
// move it on by a fixed tick, so that a PONG stamped by the ping thread is always later than its
// PING, by exactly one tick when nothing else reads between. Atomic: the ping thread reads it too.

#include <atomic>

#include "system/Network/PingClock.h"

class ManualPingClock final {
public:
    ManualPingClock() {
        sNowMs.store(1000.0);
        sTickMs.store(0.0);
        PingClock::SetSource(&Now);
    }
    ~ManualPingClock() { PingClock::SetSource(nullptr); }
    ManualPingClock(const ManualPingClock&) = delete;
    ManualPingClock& operator=(const ManualPingClock&) = delete;

    void Advance(double ms) { sNowMs.store(sNowMs.load() + ms); }
    void SetTickPerRead(double ms) { sTickMs.store(ms); }
    double NowMs() const { return sNowMs.load(); }

private:
    static double Now() {
        const double tick = sTickMs.load();
        double now = sNowMs.load();
        while (!sNowMs.compare_exchange_weak(now, now + tick)) {
        }
        return now;
    }
    static inline std::atomic<double> sNowMs{0.0};
    static inline std::atomic<double> sTickMs{0.0};
};
