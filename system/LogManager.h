#pragma once
// The run log: a short record of start-up, package mounting, renderer and localisation set-up and
// online activity, written to "vantorelle.log" in the working directory only when the game was
// started with "-log". One global instance, gLogManager. Main thread only.

#include "system/LogStream.h"

class LogManager final {
public:
    LogManager();

    // Writes one line when the run log is on; otherwise does nothing.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    LogStream mStream;
};

extern LogManager gLogManager;
