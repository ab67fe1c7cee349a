/*
 * Checks the tally of refused messages by reason: two bad checksums and one bad start frame total
 * 3, while None, which stands for acceptance, stays at 0 even when it is counted.
 */
#include "Libraries/ggpo/src/source/MsgRefusals.h"

#include <string>

#include <gtest/gtest.h>

using ggpo::MsgRefusal;
using ggpo::MsgRefusals;

TEST(MsgRefusals, CountsEachReasonButNotAcceptance) {
    MsgRefusals refusals;
    refusals.Count(MsgRefusal::None);
    refusals.Count(MsgRefusal::BadChecksum);
    refusals.Count(MsgRefusal::BadChecksum);
    refusals.Count(MsgRefusal::BadStartFrame);
    EXPECT_EQ(refusals.Get(MsgRefusal::None), 0);
    EXPECT_EQ(refusals.Get(MsgRefusal::BadChecksum), 2);
    EXPECT_EQ(refusals.Get(MsgRefusal::BadStartFrame), 1);
    EXPECT_EQ(refusals.Total(), 3);
    EXPECT_EQ(std::string(MsgRefusals::Name(MsgRefusal::Truncated)), "truncated");
}
