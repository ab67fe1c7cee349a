#pragma once
// Helpers for the sound-engine tests: an event log that threads append to and the test waits on
// (with a generous bound, never a sleep), the calling thread's name, and a scoped environment
// variable for choosing SDL's audio driver before a device is made.

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sfxtest {

constexpr std::chrono::seconds kGenerousWait{20};

class EventLog final {
public:
    // Notifies under the lock: a waiter may destroy the log as soon as it sees the event.
    void add(const std::string& event) {
        std::lock_guard<std::mutex> hold(mLock);
        mEvents.push_back(event);
        mChanged.notify_all();
    }
    // Waits until at least n events arrived; false when the bound ran out first.
    bool wait_for(size_t n) {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, kGenerousWait, [&] { return mEvents.size() >= n; });
    }
    std::vector<std::string> events() const {
        std::lock_guard<std::mutex> hold(mLock);
        return mEvents;
    }

private:
    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mEvents;
};

// A one-shot gate a callback can block on until the test opens it.
class Gate final {
public:
    void open() {
        std::lock_guard<std::mutex> hold(mLock);
        mOpen = true;
        mChanged.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, kGenerousWait, [&] { return mOpen; });
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mOpen = false;
};

// Waits, yielding, until `done` holds or the generous bound runs out; returns `done()`.
template <class Predicate>
bool WaitUntil(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + kGenerousWait;
    while (!done() && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
    return done();
}

inline std::string ThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class ScopedEnv final {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        if (mHad) {
            mOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mHad) {
            setenv(mName.c_str(), mOld.c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

// SDL's silent "dummy" audio driver for tests that need an output device, whatever the caller's
// environment says.
class DummyAudio final {
public:
    DummyAudio() : mDriver("SDL_AUDIODRIVER", "dummy") {}

private:
    ScopedEnv mDriver;
};

}  // namespace sfxtest
