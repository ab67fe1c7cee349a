/*
 * Serialises formatted lines and refusals into one LogStream; refusals arrive through a sink that
 * calls LogAlways and so skips the enabled test.
 */
#include "system/LogManager.h"

#include <cstdarg>

#include "platformd/log/RefusalLog.h"

LogManager gLogManager;

LogManager::LogManager() : mStream("") {}

void LogManager::Log(const char* format, ...) {
    if (!mEnabled) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mWriting);
    va_list args;
    va_start(args, format);
    mStream.Log(format, args);
    va_end(args);
}

void LogManager::LogAlways(const char* line) {
    const std::lock_guard<std::mutex> lock(mWriting);
    // Passed as an argument, so percent signs in the line are not read as conversions.
    mStream.Log("%s", line);
}

void LogManager::ReceiveRefusals() {
    theRefusalLog.SetSink([](const char* line) { gLogManager.LogAlways(line); });
}
