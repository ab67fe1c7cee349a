/*
 * Checks the order in which Poll calls its sinks, when periodic ones are due, and how many loop
 * sinks fit. Sink writes a kind letter and its own name into a shared log on each call, so one
 * string shows the whole order of a Pump; time comes from the HostCapture clock, which the tests
 * move by hand.
 */
#include "Libraries/ggpo/src/source/Poll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Libraries/ggpo/src/source/HostCapture.h"

namespace {

using ggpo::IPollSink;
using ggpo::Poll;

class Sink final : public IPollSink {
public:
    Sink(std::string* log, char name, bool keep_going = true)
        : mLog(log), mName(name), mKeepGoing(keep_going) {}
    bool OnMsgPoll(void*) override { return Note('m'); }
    bool OnPeriodicPoll(void*, int last_fired) override {
        fired.push_back(last_fired);
        return Note('p');
    }
    bool OnLoopPoll(void*) override { return Note('l'); }

    std::vector<int> fired;

private:
    bool Note(char kind) {
        *mLog += kind;
        *mLog += mName;
        return mKeepGoing;
    }
    std::string* mLog;
    char mName;
    bool mKeepGoing;
};

TEST(Poll, MessageSinksThenDuePeriodicSinksThenLoopSinksInOrder) {
    HostCapture host;
    HostCapture::Now() = 500;
    std::string log;
    Sink a(&log, 'a');
    Sink b(&log, 'b');
    Sink c(&log, 'c');
    Poll poll;
    ASSERT_TRUE(poll.RegisterLoop(&b));
    ASSERT_TRUE(poll.RegisterLoop(&a));
    ASSERT_TRUE(poll.RegisterPeriodic(&c, 100));
    ASSERT_TRUE(poll.RegisterMsgLoop(&a));
    EXPECT_FALSE(poll.Pump(0));
    // No time has passed since c was registered, so it is not due; b precedes a because it was
    // registered first.
    EXPECT_EQ(log, "malbla");
    log.clear();
    HostCapture::Now() += 250;
    EXPECT_FALSE(poll.Pump(0));
    EXPECT_EQ(log, "mapclbla");
    // After 250 ms at an interval of 100, c is called once, not twice, and is given the last full
    // multiple, 200.
    EXPECT_EQ(c.fired, std::vector<int>{200});
}

TEST(Poll, ASinkThatAnswersFalseIsReportedAndTheTableIsBounded) {
    HostCapture host;
    HostCapture::Now() = 10;
    std::string log;
    Sink done(&log, 'd', false);
    Poll poll;
    ASSERT_TRUE(poll.RegisterLoop(&done));
    EXPECT_TRUE(poll.Pump(0));
    std::vector<Sink> more;
    // Poll is given pointers to the elements, so the vector must not reallocate while it grows.
    more.reserve(Poll::kMaxSinks);
    // Starts at 1 because `done` already holds a slot.
    for (int i = 1; i < Poll::kMaxSinks; ++i) {
        more.emplace_back(&log, 'x');
        EXPECT_TRUE(poll.RegisterLoop(&more.back()));
    }
    Sink extra(&log, 'e');
    EXPECT_FALSE(poll.RegisterLoop(&extra));
    EXPECT_EQ(poll.LoopSinkCount(), Poll::kMaxSinks);
}

}  // namespace
