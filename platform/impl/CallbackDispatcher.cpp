#include "platform/impl/CallbackDispatcher.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/impl/PlatformRuntime.h"

CallbackDispatcher& CallbackDispatcher::Get() {
    // Never destroyed: static objects unregister from their destructors at exit, in an order
    // nothing controls.
    alignas(CallbackDispatcher) static unsigned char storage[sizeof(CallbackDispatcher)];
    static CallbackDispatcher* const dispatcher = ::new (storage) CallbackDispatcher();
    return *dispatcher;
}

void CallbackDispatcher::RegisterCallback(CCallbackBase* target, int callbackId) {
    UnregisterCallback(target);
    mCallbacks.emplace_back(target, callbackId);
}

void CallbackDispatcher::UnregisterCallback(CCallbackBase* target) {
    mCallbacks.erase(std::remove_if(mCallbacks.begin(), mCallbacks.end(),
                                    [target](const auto& entry) { return entry.first == target; }),
                     mCallbacks.end());
}

void CallbackDispatcher::RegisterCallResult(CCallbackBase* target, SteamAPICall_t call) {
    if (call != k_uAPICallInvalid) {
        mCallResults[call] = target;
    }
}

void CallbackDispatcher::UnregisterCallResult(CCallbackBase* target, SteamAPICall_t call) {
    const auto it = mCallResults.find(call);
    if (it != mCallResults.end() && it->second == target) {
        mCallResults.erase(it);
    }
}

SteamAPICall_t CallbackDispatcher::NewCall() {
    return mNextCall.fetch_add(1);
}

void CallbackDispatcher::Queue(QueuedRecord record) {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.push_back(std::move(record));
}

void CallbackDispatcher::PostCallback(int callbackId, const void* record, size_t recordBytes) {
    QueuedRecord queued;
    queued.callbackId = callbackId;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    queued.bytes.assign(bytes, bytes + recordBytes);
    Queue(std::move(queued));
}

void CallbackDispatcher::PostCallResult(SteamAPICall_t call, int callbackId, const void* record,
                                        size_t recordBytes, bool ioFailure) {
    if (call == k_uAPICallInvalid) {
        return;
    }
    QueuedRecord queued;
    queued.callbackId = callbackId;
    queued.call = call;
    queued.ioFailure = ioFailure;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    queued.bytes.assign(bytes, bytes + recordBytes);
    Queue(std::move(queued));
}

void CallbackDispatcher::Deliver() {
    if (mDelivering) {
        std::vector<QueuedRecord> nested;
        DeliverBatch(&nested);
        return;
    }
    mDelivering = true;
    DeliverBatch(&mBatch);
    mDelivering = false;
}

void CallbackDispatcher::DeliverBatch(std::vector<QueuedRecord>* batch) {
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (mQueue.empty()) {
            return;
        }
        batch->swap(mQueue);
    }
    // A nested delivery (only possible from a handler, so mDelivering is set) must not reuse the
    // outer pass's scratch buffers while that pass still walks them.
    std::vector<CCallbackBase*> nestedTargets;
    std::vector<uint8_t> nestedCopy;
    const bool outer = batch == &mBatch;
    for (QueuedRecord& record : *batch) {
        if (record.call != k_uAPICallInvalid) {
            DeliverCallResult(&record);
        } else {
            DeliverCallback(&record, outer ? &mTargets : &nestedTargets,
                            outer ? &mRecordCopy : &nestedCopy);
        }
    }
    batch->clear();
}

void CallbackDispatcher::DeliverCallback(QueuedRecord* record, std::vector<CCallbackBase*>* targets,
                                         std::vector<uint8_t>* copy) {
    // Handlers may register or unregister while we deliver, so walk a copy and skip targets that
    // left in the meantime.
    targets->clear();
    for (const auto& [target, id] : mCallbacks) {
        if (id == record->callbackId) {
            targets->push_back(target);
        }
    }
    for (CCallbackBase* target : *targets) {
        const auto still = std::find(mCallbacks.begin(), mCallbacks.end(),
                                     std::make_pair(target, record->callbackId));
        if (still == mCallbacks.end()) {
            continue;
        }
        // Each receiver gets its own copy: a handler may write into the record it is given.
        copy->assign(record->bytes.begin(), record->bytes.end());
        if (!target->Deliver(record->callbackId, copy->data(), copy->size(), false)) {
            char text[96];
            std::snprintf(text, sizeof text, "callback %d: record of %zu bytes refused",
                          record->callbackId, copy->size());
            PlatformRuntime::Get().Warn(text);
        }
    }
}

void CallbackDispatcher::DeliverCallResult(QueuedRecord* record) {
    const auto it = mCallResults.find(record->call);
    if (it == mCallResults.end()) {
        return;  // The caller gave up on this call.
    }
    CCallbackBase* target = it->second;
    mCallResults.erase(it);
    if (!target->Deliver(record->callbackId, record->bytes.data(), record->bytes.size(),
                         record->ioFailure)) {
        char text[96];
        std::snprintf(text, sizeof text, "call result %d: record of %zu bytes refused",
                      record->callbackId, record->bytes.size());
        PlatformRuntime::Get().Warn(text);
    }
}

void CallbackDispatcher::DropQueued() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.clear();
}

size_t CallbackDispatcher::QueuedCount() const {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mQueue.size();
}

bool CallbackDispatcher::IsCallbackRegistered(const CCallbackBase* target) const {
    return std::any_of(mCallbacks.begin(), mCallbacks.end(),
                       [target](const auto& entry) { return entry.first == target; });
}

bool CallbackDispatcher::IsCallResultRegistered(SteamAPICall_t call) const {
    return mCallResults.count(call) != 0;
}
