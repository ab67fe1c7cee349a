/*
 * Counts refusals per cause under one mutex and writes a line for the first of each cause. Both
 * Note overloads take the lock, ask Tally whether the cause is new, and go on to Write only if it
 * is. Tally and Write take no lock themselves, so they must be called with mMutex held.
 */
#include "platformd/log/RefusalLog.h"

#include <cstdarg>
#include <cstdio>

RefusalLog theRefusalLog("vantorelle: ");

namespace {
// A line is cut here, as the game's run log cuts its lines.
constexpr size_t kLineBytes = 1024;
}  // namespace

RefusalLog::RefusalLog(std::string prefix) : mPrefix(std::move(prefix)) {}

bool RefusalLog::Tally(std::string_view cause) {
    // The map's transparent comparator finds the cause without building a std::string, so a
    // repeated refusal allocates nothing.
    const auto found = mCounts.find(cause);
    if (found != mCounts.end()) {
        ++found->second;
        return false;
    }
    if (mCounts.size() >= kMaxCauses) {
        ++mUncounted;
        return false;
    }
    mCounts.emplace(std::string(cause), 1);
    return true;
}

void RefusalLog::Write(std::string_view cause, const char* detail) {
    char line[kLineBytes];
    std::snprintf(line, sizeof line, "%srefused: %.*s%s%s (logged once; later ones are counted)",
                  mPrefix.c_str(), static_cast<int>(cause.size()), cause.data(),
                  detail[0] != '\0' ? ": " : "", detail);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    // The sink runs with mMutex held, and that mutex is not recursive: a sink that calls back into
    // this log would deadlock.
    if (mSink != nullptr) {
        mSink(line);
    }
}

bool RefusalLog::Note(std::string_view cause, const char* format, ...) {
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!Tally(cause)) {
        return false;
    }
    char detail[kLineBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    Write(cause, detail);
    return true;
}

bool RefusalLog::Note(std::string_view cause) {
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!Tally(cause)) {
        return false;
    }
    Write(cause, "");
    return true;
}

size_t RefusalLog::Count(std::string_view cause) const {
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCounts.find(cause);
    // A cause that first came after the table was full has no entry and reads as 0 here.
    return found == mCounts.end() ? 0 : found->second;
}

size_t RefusalLog::Uncounted() const {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mUncounted;
}

void RefusalLog::SetSink(Sink sink) {
    const std::lock_guard<std::mutex> lock(mMutex);
    mSink = sink;
}

void RefusalLog::Reset() {
    const std::lock_guard<std::mutex> lock(mMutex);
    mCounts.clear();
    mUncounted = 0;
}
