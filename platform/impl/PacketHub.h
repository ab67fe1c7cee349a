#pragma once
// The in-process stand-in for the network in tests: several networking clients, each with its own
// loopback address, exchange datagrams through one hub that can delay, lose, duplicate and reorder
// them. Every choice comes from one seeded generator, so a run repeats exactly for a seed and the
// same sequence of calls. Time is the network clock. Internal to the platform library.

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "platform/PlatformTestApi.h"
#include "platform/impl/PacketWire.h"

class PacketHub final {
public:
    using Conditions = PlatformTest::HubConditions;
    using Counters = PlatformTest::HubCounters;
    using ClockFn = uint32_t (*)();

    explicit PacketHub(ClockFn clock);

    void SetConditions(const Conditions& conditions);
    // A wire for a new client at 127.0.0.1:`port`; null when the port is taken. The wire must
    // not outlive the hub.
    std::unique_ptr<PacketWire> AddClient(uint16_t port);
    // A silenced address neither sends nor receives.
    void SetSilenced(const WireAddress& address, bool silenced);
    // Queues raw bytes as if `from` had sent them, past the conditions (no loss or delay).
    void Inject(const WireAddress& from, const WireAddress& to, const uint8_t* data, int length);
    const Counters& GetCounters() const { return mCounters; }

    bool Send(const WireAddress& from, const WireAddress& to, const uint8_t* data, int length);
    int Receive(const WireAddress& to, uint8_t* buffer, int capacity, WireAddress* from);
    bool HasDue(const WireAddress& to) const;

private:
    struct InFlight {
        uint32_t due_ms;
        uint64_t order;  // keeps equal due times in sending order
        WireAddress from;
        WireAddress to;
        std::vector<uint8_t> bytes;
    };

    void Queue(const WireAddress& from, const WireAddress& to, const uint8_t* data, int length,
               uint32_t due_ms);
    int Percent() { return static_cast<int>(mRandom() % 100); }
    int FindDue(const WireAddress& to) const;

    ClockFn mClock;
    Conditions mConditions;
    std::mt19937 mRandom;
    Counters mCounters;
    std::set<WireAddress> mClients;
    std::set<WireAddress> mSilenced;
    std::vector<InFlight> mInFlight;
    uint64_t mNextOrder = 0;
};
