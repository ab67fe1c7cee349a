#pragma once
// Where a service client puts the records it reports: callbacks (call = k_uAPICallInvalid) and
// call results. In the game this is the callback dispatcher, so everything reaches the game inside
// SteamAPI_RunCallbacks; tests give each of several in-process clients a sink of its own.
// Internal to the platform library.

#include <cstddef>

#include "platform/SteamTypes.h"

class ServiceEventSink {
public:
    virtual SteamAPICall_t NewCall() = 0;
    virtual void Post(SteamAPICall_t call, int callbackId, const void* record, size_t bytes,
                      bool ioFailure) = 0;

    template <class Record>
    void PostCallback(const Record& record) {
        Post(k_uAPICallInvalid, Record::kCallbackId, &record, sizeof(record), false);
    }
    template <class Record>
    void PostResult(SteamAPICall_t call, const Record& record, bool ioFailure) {
        Post(call, Record::kCallbackId, &record, sizeof(record), ioFailure);
    }

protected:
    ~ServiceEventSink() = default;
};
