/*
 * Gives registered sinks their turns, in registration order within each kind. One Pump reads the
 * clock once, runs the message hooks, the periodic hooks that are due and the loop hooks, and
 * returns true if a hook that ran asked to stop.
 */
#include "Libraries/ggpo/src/source/Poll.h"

#include "Libraries/ggpo/src/source/GGPOHost.h"

#include "morvane/poison_clock.h"

namespace ggpo {

bool Poll::Add(std::array<Entry, kMaxSinks>* table, int* count, const Entry& entry) {
    if (entry.sink == nullptr || *count >= kMaxSinks) {
        return false;
    }
    (*table)[static_cast<size_t>((*count)++)] = entry;
    return true;
}

bool Poll::RegisterLoop(IPollSink* sink, void* cookie) {
    return Add(&mLoops, &mLoopCount, {sink, cookie, 0, 0});
}

bool Poll::RegisterMsgLoop(IPollSink* sink, void* cookie) {
    return Add(&mMsgLoops, &mMsgLoopCount, {sink, cookie, 0, 0});
}

bool Poll::RegisterPeriodic(IPollSink* sink, int interval_ms, void* cookie) {
    return Add(&mPeriodics, &mPeriodicCount, {sink, cookie, interval_ms, 0});
}

void Poll::RegisterHandle(IPollSink*, void*, void*) {}

bool Poll::Pump(int) {
    const unsigned now = GGPOHost::NowMs();
    if (mStartTime == 0) {
        mStartTime = now;
    }
    // The unsigned difference stays right when the millisecond clock wraps.
    const int elapsed = static_cast<int>(now - mStartTime);
    bool finished = false;
    for (int i = 0; i < mMsgLoopCount; ++i) {
        // The hook is called on the left of ||, so an earlier stop request does not skip it.
        finished = !mMsgLoops[i].sink->OnMsgPoll(mMsgLoops[i].cookie) || finished;
    }
    for (int i = 0; i < mPeriodicCount; ++i) {
        Entry& entry = mPeriodics[i];
        if (entry.interval > 0 && elapsed >= entry.interval + entry.last_fired) {
            // Rounds down to a multiple of the interval: at 350 ms with interval 100 it stores
            // 300, so missed turns merge into one and the next is due at 400.
            entry.last_fired = entry.interval * (elapsed / entry.interval);
            finished = !entry.sink->OnPeriodicPoll(entry.cookie, entry.last_fired) || finished;
        }
    }
    for (int i = 0; i < mLoopCount; ++i) {
        finished = !mLoops[i].sink->OnLoopPoll(mLoops[i].cookie) || finished;
    }
    return finished;
}

}  // namespace ggpo
