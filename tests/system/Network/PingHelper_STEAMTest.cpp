#include "system/Network/PingHelper_STEAM.h"

#include <gtest/gtest.h>

#include <vector>

#include "system/Network/PingTransport.h"
#include "tests/system/Network/PingClockFixture.h"

namespace {

constexpr uint64_t kTarget = 77;

class RecordingTransport final : public PingTransport {
public:
    void Send(uint64_t target, const PingPacket& packet, bool reliable) override {
        EXPECT_EQ(target, kTarget);
        EXPECT_FALSE(reliable);
        sent.push_back(packet);
    }
    std::vector<PingPacket> sent;
};

class PingHelperTest : public ::testing::Test {
protected:
    // One frame: the clock moves, the helper steps.
    void Frame(double ms, bool inMatch = false) {
        mClock.Advance(ms);
        mPing.Update(kTarget, inMatch, &mTransport);
    }
    // The remote side answers the last PING sent, `delayMs` after it went out.
    void AnswerLast(double delayMs) {
        ASSERT_FALSE(mTransport.sent.empty());
        PingPacket pong = mTransport.sent.back();
        pong.kind = PingPacket::Kind::Pong;
        mPing.ProcessPongPacket(pong, mClock.NowMs() + delayMs);
    }
    // Runs PINGs out of the warm-up: 9 PINGs and past 5.7 s, none answered in time to count.
    void WarmUp() {
        for (int i = 0; i < 20; ++i) {
            Frame(334);
        }
        ASSERT_GT(mPing.GetSequence(), PingHelper_STEAM::NUM_FIRST_PINGS_TO_IGNORE);
    }

    ManualPingClock mClock;
    PingHelper_STEAM mPing;
    RecordingTransport mTransport;
};

}  // namespace

TEST_F(PingHelperTest, PingsGoOutEveryThirdOfASecondNumberedAndWrapToNine) {
    Frame(0);
    ASSERT_EQ(mTransport.sent.size(), 1u);
    EXPECT_EQ(mTransport.sent[0].kind, PingPacket::Kind::Ping);
    EXPECT_EQ(mTransport.sent[0].sequence, 0);
    EXPECT_FLOAT_EQ(mTransport.sent[0].sendTimeMs, 0.0f);
    Frame(333);
    EXPECT_EQ(mTransport.sent.size(), 1u) << "333 ms is not yet more than the interval";
    Frame(1);
    ASSERT_EQ(mTransport.sent.size(), 2u);
    EXPECT_EQ(mTransport.sent[1].sequence, 1);
    EXPECT_FLOAT_EQ(mTransport.sent[1].sendTimeMs, 334.0f);
    while (mTransport.sent.size() < 127) {
        Frame(400);
    }
    EXPECT_EQ(mTransport.sent[125].sequence, 125);
    EXPECT_EQ(mTransport.sent[126].sequence, 9) << "0..8 only follow a start or a Reset";
    mPing.Reset();
    mTransport.sent.clear();
    Frame(0);
    EXPECT_EQ(mTransport.sent.at(0).sequence, 0);
}

TEST_F(PingHelperTest, WarmUpPingsNeverCountEvenWhenAnswered) {
    // The first nine sequence numbers never count, even after 5.7 s.
    mClock.Advance(6000);
    for (int i = 0; i < 9; ++i) {
        Frame(400);
        AnswerLast(20);
        Frame(0);
    }
    EXPECT_EQ(mPing.GetLastPingTime(), -1);
    // Nor does a PING sent at 5700 ms exactly (a fresh state, sequence already past 8).
    PingHelper_STEAM fresh;
    for (int i = 0; i < 9; ++i) {
        fresh.Update(kTarget, false, &mTransport);
        mClock.Advance(334);
    }
    mClock.Advance(5700.0 - fresh.NowMs());
    ASSERT_FLOAT_EQ(fresh.NowMs(), 5700.0f);
    fresh.Update(kTarget, false, &mTransport);
    ASSERT_EQ(mTransport.sent.back().sequence, 9);
    PingPacket pong = mTransport.sent.back();
    pong.kind = PingPacket::Kind::Pong;
    fresh.ProcessPongPacket(pong, mClock.NowMs() + 30);
    mClock.Advance(40);
    fresh.Update(kTarget, false, &mTransport);
    EXPECT_EQ(fresh.GetLastPingTime(), -1);
}

TEST_F(PingHelperTest, CountedRoundTripsGiveAverageJitterAndTheHistoryKeepsSixty) {
    WarmUp();
    Frame(334);
    AnswerLast(30);
    Frame(100);
    EXPECT_EQ(mPing.GetLastPingTime(), 30);
    EXPECT_EQ(mPing.GetAveragePingTime(), 30);
    EXPECT_EQ(mPing.GetJitter(), 0) << "one sample has no jitter";
    Frame(234);
    AnswerLast(50);
    Frame(100);
    EXPECT_EQ(mPing.GetAveragePingTime(), 40);
    EXPECT_EQ(mPing.GetJitter(), 20);

    // A round trip under 1 ms is not counted.
    Frame(234);
    AnswerLast(0.5);
    Frame(100);
    EXPECT_EQ(mPing.GetLastPingTime(), 50);
    EXPECT_EQ(mPing.GetAveragePingTime(), 40);

    // 60 more samples of 10 ms push both earlier ones out of the history.
    for (int i = 0; i < 60; ++i) {
        Frame(234);
        AnswerLast(10);
        Frame(100);
    }
    EXPECT_EQ(mPing.GetAveragePingTime(), 10);
    EXPECT_EQ(mPing.GetJitter(), 0);
}

TEST_F(PingHelperTest, UnansweredPingsTimeOutAsFailuresAndFourMeanGiveUp) {
    WarmUp();
    const int failuresBefore = mPing.GetFailures();
    EXPECT_EQ(failuresBefore, 0) << "warm-up PINGs leave no failure mark";
    // A pending PING is settled only once more than 3000 ms old.
    int steps = 0;
    while (mPing.GetFailures() < 4) {
        EXPECT_FALSE(mPing.HasFailedToPingInReasonableTime());
        Frame(334);
        ASSERT_LT(++steps, 40);
    }
    EXPECT_TRUE(mPing.HasFailedToPingInReasonableTime());

    // Once a round trip counted, later failures do not give up.
    Frame(334);
    AnswerLast(25);
    Frame(50);
    ASSERT_EQ(mPing.GetLastPingTime(), 25);
    for (int i = 0; i < 40; ++i) {
        Frame(334);
    }
    EXPECT_GT(mPing.GetFailures(), 4);
    EXPECT_FALSE(mPing.HasFailedToPingInReasonableTime());
    EXPECT_EQ(mPing.GetAveragePingTime(), 25) << "failures are not samples";
    mPing.Reset();
    EXPECT_EQ(mPing.GetFailures(), 0);
    EXPECT_EQ(mPing.GetLastPingTime(), -1);
}

TEST_F(PingHelperTest, PongsStampOnlyMatchingPingsAndMatchesPauseNothingElse) {
    WarmUp();
    Frame(334);
    PingPacket stray = mTransport.sent.back();
    stray.kind = PingPacket::Kind::Pong;
    stray.sequence = static_cast<int8_t>(stray.sequence == 100 ? 101 : 100);
    stray.wireless = true;
    mPing.ProcessPongPacket(stray, mClock.NowMs() + 5);
    EXPECT_FALSE(mPing.IsWifi()) << "a PONG matching nothing changes nothing";
    PingPacket ping = mTransport.sent.back();
    ping.wireless = true;
    mPing.ProcessPongPacket(ping, mClock.NowMs() + 5);
    EXPECT_FALSE(mPing.IsWifi()) << "a PING is not a PONG";

    // In a match nothing is sent or settled; the pending PING waits past its time-out and is
    // settled with its stamped answer in the first frame after.
    const size_t sent = mTransport.sent.size();
    PingPacket pong = mTransport.sent.back();
    pong.kind = PingPacket::Kind::Pong;
    pong.wireless = true;
    mPing.ProcessPongPacket(pong, mClock.NowMs() + 42);
    EXPECT_TRUE(mPing.IsWifi());
    for (int i = 0; i < 20; ++i) {
        Frame(500, true);
    }
    EXPECT_EQ(mTransport.sent.size(), sent);
    EXPECT_EQ(mPing.GetLastPingTime(), -1);
    Frame(0);
    EXPECT_EQ(mPing.GetLastPingTime(), 42);
    EXPECT_EQ(mTransport.sent.size(), sent + 1);
}

TEST_F(PingHelperTest, RoundTripsAboveTheCeilingGiveNoJitter) {
    WarmUp();
    // Answers that a match held back: their round trips are over ten seconds.
    for (const double delay : {10000.0, 10500.0}) {
        Frame(334);
        AnswerLast(delay);
        for (int i = 0; i < 30; ++i) {
            Frame(500, true);
        }
        Frame(0);
    }
    EXPECT_EQ(mPing.GetLastPingTime(), 10500);
    EXPECT_EQ(mPing.GetAveragePingTime(), 10250);
    EXPECT_EQ(mPing.GetJitter(), 0) << "the smallest round trip is above 9999 ms";
}
