/*
 * Formats each line in a fixed stack buffer and appends it to a file that is opened only when a
 * line needs it.
 */
#include "system/LogStream.h"

#include <cstdio>

namespace {
constexpr const char* kLogName = "vantorelle.log";
constexpr const char* kPrevLogName = "vantorelle-prev.log";
constexpr size_t kLineBufferSize = 1024;
}  // namespace

LogStream::LogStream(const std::string& name) : mName(name) {}

bool LogStream::OpenForFirstLine() {
    // The copy must precede the truncating open below, which empties the old log.
    std::ifstream previous(kLogName, std::ios::binary);
    if (previous.good()) {
        std::ofstream copy(kPrevLogName, std::ios::binary | std::ios::trunc);
        copy << previous.rdbuf();
    }
    mFile.open(kLogName, std::ios::binary | std::ios::trunc);
    return mFile.is_open();
}

void LogStream::Log(const char* format, va_list args) {
    char line[kLineBufferSize];
    vsnprintf(line, sizeof line, format, args);
    if (!mFile.is_open() && !OpenForFirstLine()) {
        return;
    }
    mFile << line << '\n';
    // Hands the line to the system at once, so it survives an _Exit that runs no destructors.
    mFile.flush();
}

void LogStream::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Log(format, args);
    va_end(args);
}
