#pragma once
// The queue between whoever reports a platform event and its receivers. Posting is safe from any
// thread (the networking threads of later services post here); registration and delivery happen on
// the main thread. One process-wide instance, made on first use so that static objects may
// register before main. Internal to the platform library.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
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
    void DeliverCallback(QueuedRecord* record);
    void DeliverCallResult(QueuedRecord* record);

    mutable std::mutex mQueueLock;
    std::deque<QueuedRecord> mQueue;
    std::atomic<SteamAPICall_t> mNextCall{1};
    // Main thread only. A vector keeps delivery in registration order.
    std::vector<std::pair<CCallbackBase*, int>> mCallbacks;
    std::map<SteamAPICall_t, CCallbackBase*> mCallResults;
};
