/*
 * Measures the ping to one remote user by matching numbered PINGs with the PONGs that come back.
 * Update first settles the pending slots into the history ring, then recomputes the statistics if
 * the history changed, and only then may send the next PING into a pending slot. ProcessPongPacket
 * merely stamps slots, so an answer counts from the next Update outside a match.
 */
#include "system/Network/PingHelper_STEAM.h"

#include "system/Network/PingClock.h"
#include "system/Network/PingTransport.h"

namespace {

// This platform never reports a wireless link (the shell's AreWeOnWifi answers false).
constexpr bool kLocalLinkIsWireless = false;

}  // namespace

PingHelper_STEAM::PingHelper_STEAM() {
    Reset();
}

void PingHelper_STEAM::Reset() {
    mStartMs = PingClock::NowMs();
    mWireless = false;
    mSequence = -1;
    mLastSendTimeMs = -1.0f;
    mLastPing = -1;
    mAveragePing = 0;
    mJitter = 0;
    mFailures = 0;
    for (Pending& pending : mPending) {
        pending = Pending();
    }
    mPendingIndex = 0;
    for (int& entry : mHistory) {
        entry = kEmptyEntry;
    }
    mHistoryPosition = 0;
}

float PingHelper_STEAM::NowMs() const {
    // Subtracts in double before narrowing, because a float holding a large raw clock value would
    // lose the fraction of a millisecond.
    return static_cast<float>(PingClock::NowMs() - mStartMs);
}

void PingHelper_STEAM::Record(int entry) {
    mHistory[mHistoryPosition] = entry;
    mHistoryPosition = (mHistoryPosition + 1) % kHistoryLength;
}

void PingHelper_STEAM::Update(uint64_t target, bool inMatch, PingTransport* transport) {
    if (inMatch) {
        return;
    }
    const float now = NowMs();
    bool written = false;
    for (Pending& pending : mPending) {
        if (pending.sendTimeMs < 0.0f) {
            continue;
        }
        // A receive time of -1 means no PONG yet. An answered slot is settled here whatever its
        // age, so a PONG stamped during a match still counts once Update settles again.
        if (pending.receiveTimeMs > 0.0f && pending.receiveTimeMs >= pending.sendTimeMs) {
            const int roundTrip = static_cast<int>(pending.receiveTimeMs - pending.sendTimeMs);
            // Warm-up samples and round trips that truncate to 0 ms leave no history entry, but
            // their slot is freed all the same.
            if (roundTrip > 0 && pending.sequence > NUM_FIRST_PINGS_TO_IGNORE &&
                pending.sendTimeMs > MIN_STARTUP_MS_TO_IGNORE_PINGS &&
                pending.receiveTimeMs > MIN_STARTUP_MS_TO_IGNORE_PINGS) {
                Record(roundTrip);
                mLastPing = roundTrip;
                written = true;
            }
            pending = Pending();
        } else if (now - pending.sendTimeMs > kPingTimeoutMs) {
            if (pending.sequence > NUM_FIRST_PINGS_TO_IGNORE &&
                pending.sendTimeMs > MIN_STARTUP_MS_TO_IGNORE_PINGS) {
                Record(kFailureMark);
                written = true;
            }
            pending = Pending();
        }
    }
    if (written) {
        RecalculateStats();
    }

    if (mSequence < 0) {
        mSequence = 0;
    } else if (mLastSendTimeMs >= 0.0f && now - mLastSendTimeMs <= kPingIntervalMs) {
        return;
    } else {
        // Wraps from 125 to 9 rather than 0, since sequences up to 8 count as warm-up and would be
        // left out of the history again.
        mSequence = mSequence >= kSequenceWrap ? NUM_FIRST_PINGS_TO_IGNORE + 1
                                               : static_cast<int8_t>(mSequence + 1);
    }
    mLastSendTimeMs = NowMs();
    SendPing(target, mSequence, mLastSendTimeMs, false, transport);
}

void PingHelper_STEAM::SendPing(uint64_t target, int8_t sequence, float sendTimeMs, bool reliable,
                                PingTransport* transport) {
    // Overwrites the oldest slot. With Update's pacing, ten sends span more than 3330 ms, beyond
    // the 3000 ms time-out, so the settling loop has already emptied this slot. A shorter ring or
    // interval could lose PINGs that are still waiting.
    mPending[mPendingIndex] = {sendTimeMs, -1.0f, sequence};
    mPendingIndex = (mPendingIndex + 1) % kPendingLength;
    PingPacket packet;
    packet.kind = PingPacket::Kind::Ping;
    packet.sequence = sequence;
    packet.sendTimeMs = sendTimeMs;
    packet.wireless = kLocalLinkIsWireless;
    if (transport != nullptr) {
        transport->Send(target, packet, reliable);
    }
}

void PingHelper_STEAM::SendPong(uint64_t target, int8_t sequence, float sendTimeMs, bool reliable,
                                PingTransport* transport) {
    PingPacket packet;
    packet.kind = PingPacket::Kind::Pong;
    packet.sequence = sequence;
    packet.sendTimeMs = sendTimeMs;
    packet.wireless = kLocalLinkIsWireless;
    if (transport != nullptr) {
        transport->Send(target, packet, reliable);
    }
}

void PingHelper_STEAM::ProcessPongPacket(const PingPacket& packet, double arrivalMs) {
    if (packet.kind != PingPacket::Kind::Pong) {
        return;
    }
    // The round trip is measured against the record's own send time; the packet's is not used.
    const float arrival = static_cast<float>(arrivalMs - mStartMs);
    for (Pending& pending : mPending) {
        // Settled slots have a negative send time, so a PONG that comes after the time-out finds
        // nothing to stamp.
        if (pending.sequence == packet.sequence && pending.sendTimeMs >= 0.0f) {
            pending.receiveTimeMs = arrival;
            mWireless = packet.wireless;
        }
    }
}

void PingHelper_STEAM::RecalculateStats() {
    mAveragePing = 0;
    mJitter = 0;
    mFailures = 0;
    int samples = 0;
    int64_t sum = 0;
    int smallest = 100000;
    int largest = 0;
    // Entries of 40, 55 and 100 with one failure mark give an average of 195 / 3 = 65, a jitter of
    // 60 and one failure. Empty entries (-1) match neither branch.
    for (const int entry : mHistory) {
        if (entry > 0) {
            ++samples;
            sum += entry;
            smallest = entry < smallest ? entry : smallest;
            largest = entry > largest ? entry : largest;
        } else if (entry == kFailureMark) {
            ++mFailures;
        }
    }
    if (samples > 0) {
        mAveragePing = static_cast<int>(static_cast<float>(sum) / static_cast<float>(samples));
    }
    // With no samples the starting values 100000 and 0 fail this test, and with one sample both
    // are equal, so jitter stays 0.
    if (smallest < largest && smallest <= kJitterCeilingMs) {
        mJitter = largest - smallest;
    }
}

bool PingHelper_STEAM::HasFailedToPingInReasonableTime() const {
    return mFailures >= kFailuresToGiveUp && mLastPing < 0;
}
