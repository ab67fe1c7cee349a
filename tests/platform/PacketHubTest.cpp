#include "platform/impl/PacketHub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

uint32_t& Now() {
    static uint32_t now = 0;
    return now;
}

uint32_t Clock() {
    return Now();
}

// Sends `count` one-byte datagrams from a to b, one per millisecond, then answers what b
// received (by value) after everything was due.
std::vector<int> Carry(const PlatformTest::HubConditions& conditions, int count) {
    Now() = 100;
    PacketHub hub(&Clock);
    hub.SetConditions(conditions);
    std::unique_ptr<PacketWire> a = hub.AddClient(1);
    std::unique_ptr<PacketWire> b = hub.AddClient(2);
    for (int i = 0; i < count; ++i) {
        const uint8_t value = static_cast<uint8_t>(i);
        a->SendTo(b->LocalAddress(), &value, 1);
        Now() += 1;
    }
    Now() += conditions.delay_ms * 3 + 100;
    std::vector<int> received;
    uint8_t buffer[4];
    WireAddress from;
    while (b->ReceiveFrom(buffer, sizeof buffer, &from) == 1) {
        EXPECT_EQ(from, a->LocalAddress());
        received.push_back(buffer[0]);
    }
    return received;
}

TEST(PacketHub, DelaysDatagramsUntilTheyAreDue) {
    Now() = 1000;
    PacketHub hub(&Clock);
    PlatformTest::HubConditions conditions;
    conditions.delay_ms = 100;
    hub.SetConditions(conditions);
    std::unique_ptr<PacketWire> a = hub.AddClient(1);
    std::unique_ptr<PacketWire> b = hub.AddClient(2);
    EXPECT_EQ(hub.AddClient(1), nullptr);
    const uint8_t value = 5;
    a->SendTo(b->LocalAddress(), &value, 1);
    uint8_t buffer[4];
    WireAddress from;
    Now() += 99;
    EXPECT_EQ(b->ReceiveFrom(buffer, sizeof buffer, &from), -1);
    Now() += 1;
    EXPECT_EQ(b->ReceiveFrom(buffer, sizeof buffer, &from), 1);
    EXPECT_EQ(a->ReceiveFrom(buffer, sizeof buffer, &from), -1);
}

TEST(PacketHub, TheSameSeedLosesDuplicatesAndReordersTheSameDatagrams) {
    PlatformTest::HubConditions conditions;
    conditions.delay_ms = 20;
    conditions.loss_percent = 10;
    conditions.duplicate_percent = 10;
    conditions.reorder_percent = 20;
    conditions.seed = 42;
    const std::vector<int> first = Carry(conditions, 200);
    EXPECT_EQ(Carry(conditions, 200), first);
    conditions.seed = 43;
    EXPECT_NE(Carry(conditions, 200), first);

    std::vector<int> in_order(first);
    std::sort(in_order.begin(), in_order.end());
    EXPECT_NE(first, in_order);  // some were reordered
    const size_t distinct =
        static_cast<size_t>(std::unique(in_order.begin(), in_order.end()) - in_order.begin());
    EXPECT_LT(distinct, 200u);          // some were lost
    EXPECT_GT(first.size(), distinct);  // some came twice
}

TEST(PacketHub, ASilencedClientNeitherSendsNorReceives) {
    Now() = 0;
    PacketHub hub(&Clock);
    std::unique_ptr<PacketWire> a = hub.AddClient(1);
    std::unique_ptr<PacketWire> b = hub.AddClient(2);
    hub.SetSilenced(b->LocalAddress(), true);
    const uint8_t value = 1;
    a->SendTo(b->LocalAddress(), &value, 1);
    b->SendTo(a->LocalAddress(), &value, 1);
    uint8_t buffer[4];
    WireAddress from;
    EXPECT_EQ(a->ReceiveFrom(buffer, sizeof buffer, &from), -1);
    EXPECT_EQ(b->ReceiveFrom(buffer, sizeof buffer, &from), -1);
    EXPECT_EQ(hub.GetCounters().undeliverable, 2);
}

}  // namespace
