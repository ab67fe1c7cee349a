#pragma once
// The queue between whoever reports a platform event and its receivers. Posting is safe from any
// thread (the networking threads of later services post here); registration and delivery happen on
// the main thread. One process-wide instance, made on first use so that static objects may
// register before main. Internal to the platform library.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/SteamCallback.h"

class CallbackDispatcher final {
public:
    static CallbackDispatcher& Get();

    void RegisterCallback(CCallbackBase* target, int callbackId);
    void UnregisterCallback(CCallbackBase* target);
    void RegisterCallResult(CCallbackBase* target, SteamAPICall_t call);
    void UnregisterCallResult(CCallbackBase* target, SteamAPICall_t call);

    // A fresh handle for an asynchronous call; never k_uAPICallInvalid. Any thread.
    SteamAPICall_t NewCall();
    // Queues a callback record for every target registered for `callbackId`. Any thread.
    void PostCallback(int callbackId, const void* record, size_t recordBytes);
    // Queues the result of `call` for its target. Any thread.
    void PostCallResult(SteamAPICall_t call, int callbackId, const void* record, size_t recordBytes,
                        bool ioFailure);

    // Delivers what was queued before the call, in order. Targets unregistered by an earlier
    // delivery of the same pass receive nothing more.
    void Deliver();
    void DropQueued();
    size_t QueuedCount() const;
    bool IsCallbackRegistered(const CCallbackBase* target) const;
    bool IsCallResultRegistered(SteamAPICall_t call) const;

private:
    struct QueuedRecord {
        int callbackId = 0;
        SteamAPICall_t call = k_uAPICallInvalid;
        bool ioFailure = false;
        std::vector<uint8_t> bytes;
    };

    CallbackDispatcher() = default;
    void Queue(QueuedRecord record);
    void DeliverBatch(std::vector<QueuedRecord>* batch);
    void DeliverCallback(QueuedRecord* record, std::vector<CCallbackBase*>* targets,
                         std::vector<uint8_t>* copy);
    void DeliverCallResult(QueuedRecord* record);

    mutable std::mutex mQueueLock;
    std::vector<QueuedRecord> mQueue;
    // Main thread only. Delivery swaps the queue into this batch and clears it afterwards, so a
    // frame with nothing queued allocates nothing and a busy one reuses the capacities. A handler
    // that delivers again from inside a delivery gets fresh containers instead.
    std::vector<QueuedRecord> mBatch;
    std::vector<CCallbackBase*> mTargets;
    std::vector<uint8_t> mRecordCopy;
    bool mDelivering = false;
    std::atomic<SteamAPICall_t> mNextCall{1};
    // Main thread only. A vector keeps delivery in registration order.
    std::vector<std::pair<CCallbackBase*, int>> mCallbacks;
    std::map<SteamAPICall_t, CCallbackBase*> mCallResults;
};
