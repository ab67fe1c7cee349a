#pragma once
// Runs callbacks handed over from any thread, one at a time and in arrival order, on its own
// worker thread named "FAudioCQueue". The sound device owns one for its whole life, so no user
// code ever runs on the audio engine's mixing thread. At most 256 callbacks wait at once; a full
// queue refuses the next one and counts it (the mixing thread must never be stopped by a failure).
// Destruction stops the worker after the batch it is running and drops what still waits.

#include <cstddef>
#include <cstdint>
#include <thread>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace mv {

class std_callback_queue final {
public:
    static constexpr size_t kCapacity = 256;

    // Starts the worker.
    std_callback_queue();
    // Stops and joins the worker (detaches it when a callback destroys its own queue).
    ~std_callback_queue();
    std_callback_queue(const std_callback_queue&) = delete;
    std_callback_queue& operator=(const std_callback_queue&) = delete;

    // Appends a copy and wakes the worker; any thread, the worker included. False, and counted,
    // when kCapacity callbacks are already waiting. An empty callback is ignored.
    bool enqueue(const boost::function<void()>& callback);
    // Callbacks refused because the queue was full, since construction.
    uint64_t refused_count() const;
    // True once destruction has begun; a long callback may end early on it.
    bool stop_requested() const;

private:
    struct shared_state;
    static void run_worker(boost::shared_ptr<shared_state> state);

    boost::shared_ptr<shared_state> mState;
    std::thread mWorker;
};

namespace sfx {
typedef std_callback_queue callback_queue;
}  // namespace sfx

}  // namespace mv
