#include "platform/impl/PacketHub.h"

#include <cstring>

#include "platform/impl/HubWire.h"

namespace {

constexpr uint32_t kLoopbackIp = 0x7F000001;
constexpr uint32_t kReorderExtraMs = 20;
constexpr size_t kMaxInFlight = 65536;

// Wrapping millisecond times: a is not later than b.
bool NotLater(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) <= 0;
}

}  // namespace

PacketHub::PacketHub(ClockFn clock) : mClock(clock), mRandom(mConditions.seed) {}

void PacketHub::SetConditions(const Conditions& conditions) {
    mConditions = conditions;
    mRandom.seed(conditions.seed);
}

std::unique_ptr<PacketWire> PacketHub::AddClient(uint16_t port) {
    const WireAddress address{kLoopbackIp, port};
    if (port == 0 || !mClients.insert(address).second) {
        return nullptr;
    }
    return std::make_unique<HubWire>(this, address);
}

void PacketHub::SetSilenced(const WireAddress& address, bool silenced) {
    if (silenced) {
        mSilenced.insert(address);
    } else {
        mSilenced.erase(address);
    }
}

void PacketHub::Inject(const WireAddress& from, const WireAddress& to, const uint8_t* data,
                       int length) {
    Queue(from, to, data, length, mClock());
}

bool PacketHub::Send(const WireAddress& from, const WireAddress& to, const uint8_t* data,
                     int length) {
    if (mClients.count(to) == 0 || mSilenced.count(from) != 0 || mSilenced.count(to) != 0) {
        ++mCounters.undeliverable;
        return true;  // like UDP: the sender cannot tell
    }
    if (Percent() < mConditions.loss_percent) {
        ++mCounters.lost;
        return true;
    }
    uint32_t due = mClock() + mConditions.delay_ms;
    if (Percent() < mConditions.reorder_percent) {
        due += static_cast<uint32_t>(mRandom() % (mConditions.delay_ms + kReorderExtraMs + 1));
        ++mCounters.reordered;
    }
    Queue(from, to, data, length, due);
    ++mCounters.carried;
    if (Percent() < mConditions.duplicate_percent) {
        Queue(from, to, data, length, due + static_cast<uint32_t>(mRandom() % kReorderExtraMs));
        ++mCounters.duplicated;
    }
    return true;
}

void PacketHub::Queue(const WireAddress& from, const WireAddress& to, const uint8_t* data,
                      int length, uint32_t due_ms) {
    if (mInFlight.size() >= kMaxInFlight || length < 0) {
        ++mCounters.undeliverable;
        return;
    }
    mInFlight.push_back({due_ms, mNextOrder++, from, to,
                         std::vector<uint8_t>(data, data + static_cast<size_t>(length))});
}

int PacketHub::FindDue(const WireAddress& to) const {
    const uint32_t now = mClock();
    int best = -1;
    for (size_t i = 0; i < mInFlight.size(); ++i) {
        const InFlight& entry = mInFlight[i];
        if (entry.to != to || !NotLater(entry.due_ms, now)) {
            continue;
        }
        if (best < 0 || static_cast<int32_t>(entry.due_ms - mInFlight[best].due_ms) < 0 ||
            (entry.due_ms == mInFlight[best].due_ms && entry.order < mInFlight[best].order)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool PacketHub::HasDue(const WireAddress& to) const {
    return FindDue(to) >= 0;
}

int PacketHub::Receive(const WireAddress& to, uint8_t* buffer, int capacity, WireAddress* from) {
    for (;;) {
        const int index = FindDue(to);
        if (index < 0) {
            return -1;
        }
        InFlight entry = std::move(mInFlight[static_cast<size_t>(index)]);
        mInFlight.erase(mInFlight.begin() + index);
        if (mSilenced.count(to) != 0) {
            ++mCounters.undeliverable;
            continue;
        }
        const int length = static_cast<int>(entry.bytes.size());
        const int copied = length < capacity ? length : capacity;
        // An empty datagram's vector has no storage: memcpy must not be handed its null pointer.
        if (copied > 0) {
            std::memcpy(buffer, entry.bytes.data(), static_cast<size_t>(copied));
        }
        *from = entry.from;
        return length;
    }
}
