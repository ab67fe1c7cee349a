#include "system/LogManager.h"

#include <cstdarg>

LogManager gLogManager;

LogManager::LogManager() : mStream("") {}

void LogManager::Log(const char* format, ...) {
    if (!mEnabled) {
        return;
    }
    va_list args;
    va_start(args, format);
    mStream.Log(format, args);
    va_end(args);
}
