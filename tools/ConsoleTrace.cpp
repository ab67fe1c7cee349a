/*
 * Formats a printf-style message and writes it unchanged to standard output.
 */
#include "tools/ConsoleTrace.h"

#include <cstdarg>
#include <cstdio>

void PrintTraceToConsole(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
