#include "morvane/sfx/callback_queue.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include <boost/make_shared.hpp>

#include "morvane/circular_deque.h"

namespace mv {

// Shared with the worker, so a worker detached by a callback that destroyed its own queue still
// has valid state to finish its batch on.
struct std_callback_queue::shared_state {
    circular_deque<boost::function<void()>, kCapacity> ring;
    std::recursive_mutex lock;
    // Works with the recursive lock; keeps its own internal mutex.
    std::condition_variable_any wake;
    bool stop = false;
    std::atomic<uint64_t> refused{0};
};

void std_callback_queue::run_worker(boost::shared_ptr<shared_state> state) {
    pthread_setname_np(pthread_self(), "FAudioCQueue");
    // Reused for every batch so the worker allocates nothing after its first batch.
    std::array<boost::function<void()>, std_callback_queue::kCapacity> batch;
    for (;;) {
        size_t count = 0;
        {
            std::unique_lock<std::recursive_mutex> hold(state->lock);
            state->wake.wait(hold, [&] { return !state->ring.empty() || state->stop; });
            if (state->stop) {
                return;
            }
            while (!state->ring.empty()) {
                batch[count++].swap(state->ring.front());
                state->ring.pop_front();
            }
        }
        for (size_t i = 0; i < count; ++i) {
            batch[i]();
            batch[i].clear();
        }
    }
}

std_callback_queue::std_callback_queue()
    : mState(boost::make_shared<shared_state>()), mWorker(run_worker, mState) {}

std_callback_queue::~std_callback_queue() {
    {
        std::lock_guard<std::recursive_mutex> hold(mState->lock);
        mState->stop = true;
    }
    mState->wake.notify_all();
    if (mWorker.get_id() == std::this_thread::get_id()) {
        mWorker.detach();
    } else {
        mWorker.join();
    }
    std::lock_guard<std::recursive_mutex> hold(mState->lock);
    mState->ring.destroy();
}

bool std_callback_queue::enqueue(const boost::function<void()>& callback) {
    if (callback.empty()) {
        return true;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(mState->lock);
        if (mState->ring.full()) {
            mState->refused.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        mState->ring.push_back(callback);
    }
    mState->wake.notify_all();
    return true;
}

uint64_t std_callback_queue::refused_count() const {
    return mState->refused.load(std::memory_order_relaxed);
}

bool std_callback_queue::stop_requested() const {
    std::lock_guard<std::recursive_mutex> hold(mState->lock);
    return mState->stop;
}

}  // namespace mv
