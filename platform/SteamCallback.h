#pragma once
// Callbacks and call results of the platform layer. Every record the platform reports (a struct
// with a static `kCallbackId`) is queued and handed out on the main thread inside
// SteamAPI_RunCallbacks, in the order it was queued:
// - a callback reaches every CCallback registered for its id, in registration order;
// - a call result reaches the one CCallResult waiting for its call handle, once.
// Registration may happen at any time, also before SteamAPI_Init (static objects); objects
// unregister themselves when destroyed. Registration is main-thread only.

#include <cstddef>

#include "platform/SteamTypes.h"

// The receiving end of one registration.
class CCallbackBase {
public:
    // Hands over one record; false when the record is not of the kind this target takes.
    virtual bool Deliver(int callbackId, void* record, size_t recordBytes, bool ioFailure) = 0;

protected:
    CCallbackBase() = default;
    ~CCallbackBase() = default;
};

// Registers `target` for every callback record with `callbackId`.
void SteamAPI_RegisterCallback(CCallbackBase* target, int callbackId);
void SteamAPI_UnregisterCallback(CCallbackBase* target);
// Registers `target` for the result of `call`, replacing an earlier target of that call.
void SteamAPI_RegisterCallResult(CCallbackBase* target, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* target, SteamAPICall_t call);

// A registration that calls `(owner->*handler)(record)` for each record of type Record.
template <class Owner, class Record>
class CCallback final : private CCallbackBase {
public:
    using Handler = void (Owner::*)(Record*);

    CCallback() = default;
    CCallback(Owner* owner, Handler handler) { Register(owner, handler); }
    ~CCallback() { Unregister(); }
    CCallback(const CCallback&) = delete;
    CCallback& operator=(const CCallback&) = delete;

    void Register(Owner* owner, Handler handler) {
        Unregister();
        mOwner = owner;
        mHandler = handler;
        SteamAPI_RegisterCallback(this, Record::kCallbackId);
        mRegistered = true;
    }
    void Unregister() {
        if (mRegistered) {
            SteamAPI_UnregisterCallback(this);
            mRegistered = false;
        }
    }
    bool IsRegistered() const { return mRegistered; }

private:
    bool Deliver(int callbackId, void* record, size_t recordBytes, bool) override {
        if (callbackId != Record::kCallbackId || recordBytes != sizeof(Record)) {
            return false;
        }
        (mOwner->*mHandler)(static_cast<Record*>(record));
        return true;
    }

    Owner* mOwner = nullptr;
    Handler mHandler = nullptr;
    bool mRegistered = false;
};

// Waits for the result of one pending call and calls `(owner->*handler)(record, ioFailure)` when it
// arrives. Setting a new call forgets the pending one, so an older result is never delivered.
template <class Owner, class Record>
class CCallResult final : private CCallbackBase {
public:
    using Handler = void (Owner::*)(Record*, bool ioFailure);

    CCallResult() = default;
    ~CCallResult() { Cancel(); }
    CCallResult(const CCallResult&) = delete;
    CCallResult& operator=(const CCallResult&) = delete;

    void Set(SteamAPICall_t call, Owner* owner, Handler handler) {
        Cancel();
        mOwner = owner;
        mHandler = handler;
        if (call != k_uAPICallInvalid) {
            mCall = call;
            SteamAPI_RegisterCallResult(this, call);
        }
    }
    void Cancel() {
        if (mCall != k_uAPICallInvalid) {
            SteamAPI_UnregisterCallResult(this, mCall);
            mCall = k_uAPICallInvalid;
        }
    }
    bool IsActive() const { return mCall != k_uAPICallInvalid; }
    SteamAPICall_t GetCall() const { return mCall; }

private:
    bool Deliver(int callbackId, void* record, size_t recordBytes, bool ioFailure) override {
        if (callbackId != Record::kCallbackId || recordBytes != sizeof(Record)) {
            return false;
        }
        // Cleared first: the handler may start the next call of this kind.
        mCall = k_uAPICallInvalid;
        (mOwner->*mHandler)(static_cast<Record*>(record), ioFailure);
        return true;
    }

    Owner* mOwner = nullptr;
    Handler mHandler = nullptr;
    SteamAPICall_t mCall = k_uAPICallInvalid;
};
