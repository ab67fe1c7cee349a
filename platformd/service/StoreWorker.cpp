/*
 * Runs queued store work in batches on one thread and returns the outcomes to the io_context's
 * thread. Submit and Loop share mQueue and mStopping under mMutex; Loop moves jobs out and calls
 * RunBatch with the lock released, so Submit does not wait for the disk.
 */
#include "platformd/service/StoreWorker.h"

#include <algorithm>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "platformd/service/Storage.h"

// The batch limit is at least 1, as 0 would have Loop take nothing from a full queue forever.
// mThread is declared last, so the other members exist before Loop starts.
StoreWorker::StoreWorker(std::unique_ptr<Storage> storage, boost::asio::io_context* io,
                         size_t maxBatch)
    : mStorage(std::move(storage)),
      mIo(io),
      mMaxBatch(std::max<size_t>(maxBatch, 1)),
      mThread([this] { Loop(); }) {}

StoreWorker::~StoreWorker() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    mThread.join();
}

void StoreWorker::Submit(Work work, Done done) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back({std::move(work), std::move(done)});
    }
    mWake.notify_one();
}

void StoreWorker::Loop() {
    for (;;) {
        std::deque<Job> batch;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // Stopping alone does not end the loop: while jobs remain the wait returns at once and
            // they are still run.
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mQueue.empty()) {
                return;  // stopping, and nothing left to do
            }
            // Everything that queued up while the last batch was on its way to the disk goes in
            // this one: the busier the service, the more writes share a flush.
            const size_t take = std::min(mQueue.size(), mMaxBatch);
            for (size_t i = 0; i < take; ++i) {
                batch.push_back(std::move(mQueue.front()));
                mQueue.pop_front();
            }
        }
        RunBatch(&batch);
    }
}

void StoreWorker::RunBatch(std::deque<Job>* batch) {
    std::vector<Outcome> outcomes(batch->size(), Outcome::kUnavailable);
    if (mStorage->BeginBatch()) {
        std::vector<bool> worked;
        worked.reserve(batch->size());
        for (Job& job : *batch) {
            worked.push_back(job.work(mStorage.get()));
        }
        const bool committed = mStorage->CommitBatch();
        if (committed) {
            ++mCommits;
        }
        // Asked once after the commit, so all failures in a batch share one outcome. If the second
        // of three jobs fails and the commit succeeds, the others are kDone; if the commit fails,
        // none is.
        const Outcome failed = mStorage->Available() ? Outcome::kFailed : Outcome::kUnavailable;
        for (size_t i = 0; i < batch->size(); ++i) {
            outcomes[i] = committed && worked[i] ? Outcome::kDone : failed;
        }
    } else if (mStorage->Available()) {
        std::fill(outcomes.begin(), outcomes.end(), Outcome::kFailed);
    }
    // One hand-over for the whole batch: the event thread wakes once, answers all in order.
    auto answers = std::make_shared<std::vector<std::pair<Done, Outcome>>>();
    answers->reserve(batch->size());
    for (size_t i = 0; i < batch->size(); ++i) {
        answers->emplace_back(std::move((*batch)[i].done), outcomes[i]);
    }
    boost::asio::post(*mIo, [answers] {
        for (auto& [done, outcome] : *answers) {
            done(outcome);
        }
    });
}
