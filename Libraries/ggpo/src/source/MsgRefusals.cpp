#include "Libraries/ggpo/src/source/MsgRefusals.h"

#include <cstdio>

#include "platformd/log/RefusalLog.h"

#include "morvane/poison_clock.h"

namespace ggpo {

void MsgRefusals::Count(MsgRefusal reason) {
    if (reason == MsgRefusal::None) {
        return;
    }
    ++mCounts[static_cast<int>(reason)];
    // The process's log says why once per reason; the cause is built on the stack, so a peer
    // flooding bad packets costs a lookup, not an allocation.
    char cause[64];
    std::snprintf(cause, sizeof cause, "a rollback session message (%s)", Name(reason));
    theRefusalLog.Note(cause);
}

int MsgRefusals::Total() const {
    int total = 0;
    for (int i = 1; i < kReasons; ++i) {
        total += mCounts[i];
    }
    return total;
}

const char* MsgRefusals::Name(MsgRefusal reason) {
    switch (reason) {
        case MsgRefusal::None:
            return "accepted";
        case MsgRefusal::TooShort:
            return "too short";
        case MsgRefusal::TooManyBits:
            return "too many bits";
        case MsgRefusal::Truncated:
            return "truncated";
        case MsgRefusal::BadChecksum:
            return "bad checksum";
        case MsgRefusal::BadInputSize:
            return "bad input size";
        case MsgRefusal::StreamOverrun:
            return "input stream overrun";
        case MsgRefusal::BadBitIndex:
            return "bad bit index";
        case MsgRefusal::BadStartFrame:
            return "bad start frame";
    }
    return "unknown";
}

}  // namespace ggpo
