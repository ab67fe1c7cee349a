#pragma once
// The small loop a back end pumps on every poll: each message-loop sink, then each periodic sink
// whose interval has passed, then each loop sink in registration order. A table holds at most
// kMaxSinks sinks of each kind; registering beyond that is refused (false), so owners reserve
// their places before they admit anything that needs one. Handle sinks are accepted and ignored.

#include <array>
#include <cstddef>

#include "Libraries/ggpo/src/source/IPollSink.h"

namespace ggpo {

class Poll final {
public:
    static constexpr int kMaxSinks = 16;

    bool RegisterLoop(IPollSink* sink, void* cookie = nullptr);
    bool RegisterMsgLoop(IPollSink* sink, void* cookie = nullptr);
    bool RegisterPeriodic(IPollSink* sink, int interval_ms, void* cookie = nullptr);
    void RegisterHandle(IPollSink* sink, void* handle, void* cookie = nullptr);
    int LoopSinkCount() const { return mLoopCount; }

    // One pass; `timeout` is not used. True when some sink answered false.
    bool Pump(int timeout);

private:
    struct Entry {
        IPollSink* sink = nullptr;
        void* cookie = nullptr;
        int interval = 0;
        int last_fired = 0;
    };
    static bool Add(std::array<Entry, kMaxSinks>* table, int* count, const Entry& entry);

    unsigned mStartTime = 0;
    std::array<Entry, kMaxSinks> mMsgLoops{};
    std::array<Entry, kMaxSinks> mLoops{};
    std::array<Entry, kMaxSinks> mPeriodics{};
    int mMsgLoopCount = 0;
    int mLoopCount = 0;
    int mPeriodicCount = 0;
};

}  // namespace ggpo
