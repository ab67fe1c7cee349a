#pragma once
// The service's store on a thread of its own, so the event thread never waits on the disk. Work
// is queued in order; the store thread takes everything queued (up to a batch limit), runs it in
// one transaction and commits it with one flush (group commit), then hands each piece's outcome
// back to the event thread through its io_context. A write counts as durable only once its batch
// is committed, so a client is acknowledged only for what is on disk. Work whose batch cannot
// even begin (the database away) is not run and comes back kUnavailable at once.
//
// Thread: Submit and the outcome handlers belong to the event thread; the work runs on the store
// thread and may touch only the Storage and what it captured. The destructor finishes what was
// queued, then joins; handlers still posted then run only if the io_context runs again.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace boost::asio {
class io_context;
}
class Storage;

class StoreWorker final {
public:
    enum class Outcome {
        kDone,         // the work succeeded and its batch is durable
        kFailed,       // the work or its batch failed; nothing of it is kept
        kUnavailable,  // the database cannot be reached; nothing of it is kept
    };
    // Runs on the store thread; false when its change failed (the store has undone it).
    using Work = std::function<bool(Storage*)>;
    // Runs on the event thread.
    using Done = std::function<void(Outcome)>;

    StoreWorker(std::unique_ptr<Storage> storage, boost::asio::io_context* io, size_t maxBatch);
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    void Submit(Work work, Done done);
    // Batches committed so far (any thread).
    size_t Commits() const { return mCommits.load(); }

private:
    struct Job {
        Work work;
        Done done;
    };
    void Loop();
    void RunBatch(std::deque<Job>* batch);

    std::unique_ptr<Storage> mStorage;
    boost::asio::io_context* mIo;
    size_t mMaxBatch;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job> mQueue;
    bool mStopping = false;
    std::atomic<size_t> mCommits{0};
    std::thread mThread;
};
