/*
 * The owner pointer doubles as the on/off switch: without one, LogInfo returns before formatting.
 */
#include "ui/runtime/Log.h"

#include <cstdarg>
#include <cstdio>

#include "ui/runtime/System.h"

namespace Dodov {

namespace {
System* gLogOwner = nullptr;
}

void InitLog(System* system) {
    if (gLogOwner == nullptr) {
        gLogOwner = system;
    }
}

// Clears whichever system is registered, so the next InitLog can install another.
void DeinitLog() {
    gLogOwner = nullptr;
}

bool LogIsEnabled() {
    return gLogOwner != nullptr;
}

System* GetLogOwner() {
    return gLogOwner;
}

void LogInfo(const char* format, ...) {
    if (gLogOwner == nullptr) {
        return;
    }
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The text is in this stack frame, so it is gone once LogInfo returns.
    gLogOwner->mOnLog(gLogOwner, line);
}

}  // namespace Dodov
