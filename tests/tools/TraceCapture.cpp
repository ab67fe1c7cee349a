/*
 * Formats trace messages and gathers them in one global string, which TakeTrace swaps for an empty
 * one and hands over.
 */
#include "tests/tools/TraceCapture.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::string gTrace;
}  // namespace

void CaptureTrace(const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    // One message keeps at most 4095 characters; vsnprintf cuts the rest.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    gTrace += message;
}

std::string TakeTrace() {
    std::string text;
    text.swap(gTrace);
    return text;
}
