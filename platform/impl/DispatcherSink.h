#pragma once
// The service client's sink in the game: records go to the callback dispatcher, which hands them
// out inside SteamAPI_RunCallbacks. Internal to the platform library.

#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/ServiceEventSink.h"

class DispatcherSink final : public ServiceEventSink {
public:
    SteamAPICall_t NewCall() override { return CallbackDispatcher::Get().NewCall(); }
    void Post(SteamAPICall_t call, int callbackId, const void* record, size_t bytes,
              bool ioFailure) override {
        if (call == k_uAPICallInvalid) {
            CallbackDispatcher::Get().PostCallback(callbackId, record, bytes);
        } else {
            CallbackDispatcher::Get().PostCallResult(call, callbackId, record, bytes, ioFailure);
        }
    }
};
