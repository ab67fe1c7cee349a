#pragma once
// The ping state of one remote user: a numbered PING about three times a second, the last ten
// PINGs sent, the PONGs that answer them, and a history of the last 60 round trips from which an
// average, a jitter (largest minus smallest) and a failure count come. Times are float ms on
// PingClock since this state's start (construction or Reset).
//
// Warm-up: the first nine PINGs (sequence 0..8) and every PING sent at or before 5700 ms are
// never counted; a PING without PONG after 3000 ms is settled as failed (history mark -2345).
// Main thread only: PONGs read by the ping thread reach it through the ping service's queue,
// stamped with their arrival time. Fixed size; nothing allocates after construction.

#include <cstdint>

#include "system/Network/PingPacket.h"

class PingTransport;

class PingHelper_STEAM final {
public:
    static constexpr int PING_NETWORK_CHANNEL = 0;
    static constexpr int MIN_STARTUP_MS_TO_IGNORE_PINGS = 5700;
    static constexpr int NUM_FIRST_PINGS_TO_IGNORE = 8;
    static constexpr int kPingIntervalMs = 333;
    static constexpr int kPingTimeoutMs = 3000;
    static constexpr int kFailureMark = -2345;
    static constexpr int kEmptyEntry = -1;
    // The sequence number after this one is 9.
    static constexpr int kSequenceWrap = 125;
    static constexpr int kHistoryLength = 60;
    static constexpr int kPendingLength = 10;
    static constexpr int kJitterCeilingMs = 9999;
    // Failure marks without any counted round trip that mean "never answered".
    static constexpr int kFailuresToGiveUp = 4;

    PingHelper_STEAM();

    // Back to the constructed state with the clock restarted: warm-up begins again.
    void Reset();
    // The per-frame step for `target`: settles answered and timed-out PINGs, then sends the next
    // PING through `transport` when 333 ms have passed since the last one. While `inMatch` (the
    // scene is in character select, loading, the fight, between rounds or the post-match menu)
    // nothing is sent or settled.
    void Update(uint64_t target, bool inMatch, PingTransport* transport);
    void SendPing(uint64_t target, int8_t sequence, float sendTimeMs, bool reliable,
                  PingTransport* transport);
    // Answers a PING: its sequence and send time exactly as they came. No ping state is touched.
    static void SendPong(uint64_t target, int8_t sequence, float sendTimeMs, bool reliable,
                         PingTransport* transport);
    // Stamps every pending record whose sequence the PONG carries with `arrivalMs` (PingClock
    // time) and takes its wireless flag. Anything but a PONG, or a PONG that matches no record,
    // changes nothing.
    void ProcessPongPacket(const PingPacket& packet, double arrivalMs);
    void RecalculateStats();

    int GetLastPingTime() const { return mLastPing; }
    int GetAveragePingTime() const { return mAveragePing; }
    int GetJitter() const { return mJitter; }
    int GetFailures() const { return mFailures; }
    bool IsWifi() const { return mWireless; }
    int8_t GetSequence() const { return mSequence; }
    // True only for a user that never answered: four failure marks and no counted round trip
    // since the start or the last Reset.
    bool HasFailedToPingInReasonableTime() const;
    // ms on this state's clock.
    float NowMs() const;

private:
    struct Pending {
        float sendTimeMs = -1.0f;
        float receiveTimeMs = -1.0f;
        int8_t sequence = -1;
    };

    void Record(int entry);

    double mStartMs = 0.0;
    bool mWireless = false;
    int8_t mSequence = -1;
    float mLastSendTimeMs = -1.0f;
    int mLastPing = -1;
    int mAveragePing = 0;
    int mJitter = 0;
    int mFailures = 0;
    Pending mPending[kPendingLength];
    int mPendingIndex = 0;
    int mHistory[kHistoryLength];
    int mHistoryPosition = 0;
};
