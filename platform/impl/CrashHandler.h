#pragma once
// The crash reporter behind SteamAPI_UseBreakpadCrashHandler: on SIGSEGV, SIGBUS, SIGILL, SIGFPE
// and SIGABRT it writes "crash_<pid>.txt" (signal, application id, version, build date and time,
// stack) into its report directory, then lets the signal end the process as it would have without
// the handler. Everything the handler needs is prepared when it is armed, so it only makes
// async-signal-safe calls (apart from the caller's own pre-report callback). Internal to the
// platform library.

#include <string>

#include "platform/SteamTypes.h"

class CrashHandler final {
public:
    using PreReportCallback = void (*)(void* context);

    // Goes into reports of handlers armed after the call.
    static void SetAppId(uint32 appId);
    // Arms (or re-arms) the handlers; the report directory is created now.
    static void Arm(const std::string& reportDir, const char* version, const char* date,
                    const char* time, void* context, PreReportCallback callback);
    static bool IsArmed();
};
