/*
 * Runs two character-select links against each other over the in-process hub and checks what one
 * side sees of the other. The fixture's Tick drives both machines; a test that needs one side
 * alone picks it with Use and ticks that link itself. Any direct call that may reach the network
 * needs Use first, because the hub acts for one active client at a time.
 */
#include "ui/views/RemoteCharSelect2.h"

#include <gtest/gtest.h>

#include "tests/ui/views/PeerLinks.h"
#include "ui/views/CharSelectStates.h"

TEST_F(PeerLinks, RecordsCrossAndAHangUpReachesTheOtherSide) {
    RemoteCharSelect2::SyncData mine;
    mine.selectState = CS_PICK_COLOR;
    mine.team[1].characterIndex = 3;
    mine.team[1].palette = 2;
    mine.worldIndex = 1;
    mine.selectDone = 1;
    Use(0);
    links[0].UpdateMyState(mine);
    RemoteCharSelect2::SyncData theirs;
    theirs.worldIndex = 77;
    links[1].GetRemoteState(&theirs);
    EXPECT_EQ(theirs.worldIndex, 77);  // nothing received yet: untouched
    for (int i = 0; i < 30; ++i) {
        Tick();
    }
    ASSERT_TRUE(links[1].IsConnected());
    links[1].GetRemoteState(&theirs);
    EXPECT_EQ(theirs, mine);

    Use(0);
    links[0].HangUp(false, true);
    EXPECT_FALSE(links[0].mLinkLive);
    for (int i = 0; i < 3; ++i) {
        Tick();
    }
    EXPECT_TRUE(links[1].mHungUp);
    EXPECT_FALSE(links[1].mLinkLive);
}

TEST_F(PeerLinks, ASilentOpponentTimesTheLinkOut) {
    // Bob is silenced before the first frame, so Alice's link never gets a first packet, as the
    // last check confirms.
    ASSERT_TRUE(PlatformTest::SetHubClientSilenced(kBob, true));
    for (uint32_t i = 0; i < RemoteCharSelect2::kTimeoutTicks; ++i) {
        Now() += 17;
        Use(0);
        links[0].Tick();
    }
    EXPECT_TRUE(links[0].mLinkLive);
    // This tick comes without moving the clock, so the count of ticks ends the link, not the
    // milliseconds: kTimeoutTicks are survived, one more is not.
    Use(0);
    links[0].Tick();
    EXPECT_FALSE(links[0].mLinkLive);
    EXPECT_TRUE(links[0].mHungUp);
    EXPECT_FALSE(links[0].mFirstPacketReceived);
}

TEST_F(PeerLinks, ForgedAndStalePacketsAreDropped) {
    for (int i = 0; i < 20; ++i) {
        Tick();
    }
    ASSERT_TRUE(links[1].IsConnected());
    RemoteCharSelect2::SyncData before;
    links[1].GetRemoteState(&before);
    // A packet as if from Alice, with a session id she never used.
    uint8_t forged[RemoteCharSelect2::kPacketBytes] = {};
    forged[0] = 200;   // sequence
    forged[8] = 0x55;  // session id
    forged[20] = CS_DONE;
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kAlice, kBob, forged, sizeof forged));
    // A packet of the wrong size.
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kAlice, kBob, forged, 20));
    // Only Bob's machine runs here, so no newer record from Alice can hide a change made by the
    // injected packets.
    Use(1);
    links[1].Tick();
    RemoteCharSelect2::SyncData after;
    links[1].GetRemoteState(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(links[1].IsConnected());
}
