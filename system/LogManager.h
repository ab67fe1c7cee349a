#pragma once
// The run log: a short record of start-up, package mounting, renderer and localisation set-up and
// online activity, written to "vantorelle.log" in the working directory only when the game was
// started with "-log". Refused outside input (theRefusalLog) is written there with or without
// "-log", so a player can always read why a file, a packet or a request was turned away.
// One global instance, gLogManager. Lines come from the main thread, refusals from any thread (the
// ping thread): writing is under one lock.

#include <mutex>

#include "system/LogStream.h"

class LogManager final {
public:
    LogManager();

    // Writes one line when the run log is on; otherwise does nothing.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes one line whether or not the run log is on.
    void LogAlways(const char* line);

    // Points theRefusalLog at gLogManager's run log; the game does this first thing at start-up.
    static void ReceiveRefusals();

    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    std::mutex mWriting;
    LogStream mStream;
};

extern LogManager gLogManager;
