/*
 * Exercises mv::std_callback_queue, whose own worker thread runs enqueued callables in order.
 * Callbacks append to an EventLog, and the test thread waits for the expected number of events
 * before comparing the list. Where timing matters, a callback holds the worker on a Gate or a
 * polled condition, so the test decides what is pending at that moment. Logs and gates are
 * declared before the queue, so at the end of a test the queue goes first.
 */
#include "morvane/sfx/callback_queue.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/morvane/sfx/SfxTestSupport.h"

using sfxtest::EventLog;
using sfxtest::Gate;

TEST(CallbackQueue, RunsCallbacksInOrderOnItsOwnThread) {
    EventLog log;
    mv::std_callback_queue queue;
    for (int i = 0; i < 5; ++i) {
        // Index and thread name form one event, so a single comparison checks order and thread: i
        // = 3 gives "3FAudioCQueue".
        EXPECT_TRUE(
            queue.enqueue([&log, i] { log.add(std::to_string(i) + sfxtest::ThreadName()); }));
    }
    ASSERT_TRUE(log.wait_for(5));
    const std::vector<std::string> expected = {"0FAudioCQueue", "1FAudioCQueue", "2FAudioCQueue",
                                               "3FAudioCQueue", "4FAudioCQueue"};
    EXPECT_EQ(log.events(), expected);
}

TEST(CallbackQueue, CallbackEnqueuedDuringABatchRunsAfterIt) {
    Gate started;
    Gate release;
    EventLog log;
    mv::std_callback_queue queue;
    // The worker is held in a first callback, so that "a" and "b" wait together and run as one
    // batch whatever the threads' timing.
    queue.enqueue([&] {
        started.open();
        release.wait();
    });
    ASSERT_TRUE(started.wait());
    queue.enqueue([&] {
        log.add("a");
        // Runs on the worker itself while "b" already waits, so enqueue must accept calls from
        // inside a callback.
        queue.enqueue([&] { log.add("c"); });
    });
    queue.enqueue([&] { log.add("b"); });
    release.open();
    ASSERT_TRUE(log.wait_for(3));
    EXPECT_EQ(log.events(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CallbackQueue, KeepsTheOrderInWhichTwoThreadsEnqueued) {
    EventLog log;
    std::vector<int> order;
    std::mutex order_lock;
    mv::std_callback_queue queue;
    // The order lock makes the order of the enqueue calls known to the test.
    auto producer = [&](int first) {
        for (int i = first; i < first + 3; ++i) {
            // Held across both the push and the enqueue: released in between, it would let the
            // other thread slip in, and the two orders could differ.
            std::lock_guard<std::mutex> hold(order_lock);
            order.push_back(i);
            queue.enqueue([&log, i] { log.add(std::to_string(i)); });
        }
    };
    std::thread a(producer, 0);
    std::thread b(producer, 10);
    a.join();
    b.join();
    ASSERT_TRUE(log.wait_for(6));
    std::vector<std::string> expected;
    for (int i : order) {
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(log.events(), expected);
}

TEST(CallbackQueue, FullQueueRefusesAndCounts) {
    Gate started;
    Gate release;
    EventLog log;
    mv::std_callback_queue queue;
    queue.enqueue([&] {
        started.open();
        release.wait();
    });
    ASSERT_TRUE(started.wait());
    // The worker is busy, so everything below waits in the ring.
    for (size_t i = 0; i < mv::std_callback_queue::kCapacity; ++i) {
        ASSERT_TRUE(queue.enqueue([&] { log.add("x"); }));
    }
    // The held callback takes none of the kCapacity places, so this is the first one over the
    // limit.
    EXPECT_FALSE(queue.enqueue([&] { log.add("refused"); }));
    EXPECT_EQ(queue.refused_count(), 1u);
    release.open();
    ASSERT_TRUE(log.wait_for(mv::std_callback_queue::kCapacity));
    queue.enqueue([&] { log.add("after"); });
    ASSERT_TRUE(log.wait_for(mv::std_callback_queue::kCapacity + 1));
    EXPECT_EQ(log.events().back(), "after");
    // A refused callback that ran after all would make this kCapacity + 2.
    EXPECT_EQ(log.events().size(), mv::std_callback_queue::kCapacity + 1);
}

TEST(CallbackQueue, DestructionDropsPendingCallbacks) {
    Gate started;
    EventLog log;
    auto queue = std::make_unique<mv::std_callback_queue>();
    // reset() nulls the unique_ptr before the destructor runs, so the callback needs its own
    // pointer.
    mv::std_callback_queue* raw = queue.get();
    auto witness = std::make_shared<int>(0);
    queue->enqueue([&started, &log, raw] {
        started.open();
        // Finish the running batch only once destruction has begun.
        sfxtest::WaitUntil([raw] { return raw->stop_requested(); });
        log.add("running");
    });
    ASSERT_TRUE(started.wait());
    queue->enqueue([&log, witness] { log.add("pending"); });
    EXPECT_EQ(witness.use_count(), 2);
    // Must return only after the running callback has ended, since the log is read next without a
    // wait.
    queue.reset();
    EXPECT_EQ(log.events(), std::vector<std::string>{"running"});
    // The pending callback was destroyed without running.
    EXPECT_EQ(witness.use_count(), 1);
}

TEST(CallbackQueue, ACallbackMayDestroyItsOwnQueue) {
    EventLog log;
    auto queue = std::make_shared<std::unique_ptr<mv::std_callback_queue>>(
        std::make_unique<mv::std_callback_queue>());
    (*queue)->enqueue([queue, &log] {
        // The next line still uses the captured log, so the running callable has to survive the
        // destruction of its queue.
        queue->reset();
        log.add("destroyed");
    });
    ASSERT_TRUE(log.wait_for(1));
    EXPECT_EQ(queue->get(), nullptr);
}
