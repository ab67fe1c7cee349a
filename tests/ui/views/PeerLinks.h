#pragma once
// Two peer links in one process over the platform's in-process hub, each standing for its own
// machine: the hub's active client is switched before each machine's frame, and a fake clock
// moves 17 ms per frame.

#include <gtest/gtest.h>

#include <cstdint>

#include "include_Z/Controls/Controller.h"
#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "tests/common/TempDir.h"
#include "ui/views/manager/RemoteCharSelect2.h"

// The fake millisecond clock of the links and the hub.
inline uint32_t& Now() {
    static uint32_t now = 1000;
    return now;
}
inline uint32_t FakeClock() {
    return Now();
}

// An individual user id of the platform.
inline uint64_t User(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}
inline const uint64_t kAlice = User(701);
inline const uint64_t kBob = User(702);

class PeerLinks : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformTest::Reset();
        PlatformTest::SetRemoteStorageRoot(mDir.path());
        ASSERT_TRUE(SteamAPI_Init());
        Now() = 1000;
        PlatformTest::SetNetworkClock(&FakeClock);
        ASSERT_TRUE(PlatformTest::UseNetworkHub(PlatformTest::HubConditions()));
        ASSERT_TRUE(PlatformTest::AddHubClient(kAlice));
        ASSERT_TRUE(PlatformTest::AddHubClient(kBob));
        for (int i = 0; i < 2; ++i) {
            links[i].SetClock(&FakeClock);
        }
        Use(0);
        links[0].Init(CSteamID(kBob), true);
        Use(1);
        links[1].Init(CSteamID(kAlice), false);
    }
    void TearDown() override {
        PlatformTest::Reset();
        Controller::SetRemoteMultiP2Mode(false);
    }

    void Use(int machine) { PlatformTest::SetActiveNetworkClient(machine == 0 ? kAlice : kBob); }
    // One frame on both machines, 17 ms apart.
    void Tick() {
        Now() += 17;
        for (int m = 0; m < 2; ++m) {
            Use(m);
            links[m].Tick();
        }
    }

    TempDir mDir;
    RemoteCharSelect2 links[2];
};
