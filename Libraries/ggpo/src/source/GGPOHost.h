#pragma once
// Everything the rollback library takes from its host process, in one place so tests can stand
// in for it: the millisecond clock (the only time source in the library), standard output (the
// disconnect lines and the sync test's messages) and the game's debug error number.
// Main thread only.

#include <cstdarg>
#include <cstdint>

namespace ggpo {

class GGPOHost final {
public:
    using ClockFn = uint32_t (*)();
    using ConsoleFn = void (*)(void* context, const char* text);

    // Milliseconds, 32 bits, wrapping; compare with unsigned differences.
    static uint32_t NowMs();
    // Formats and writes to standard output as given (the texts carry their own line ends).
    static void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Printv(const char* format, va_list args);
    // The C library's random numbers (0 .. RAND_MAX): magic numbers, sync-request values and the
    // simulated send latency.
    static int Random();
    // Stores `value` into the game's debug error number, when one was given.
    static void ReportDebugError(int value);

    static void SetDebugErrorTarget(int* target);
    // nullptr restores SDL's tick counter.
    static void SetClock(ClockFn clock);
    // nullptr restores standard output.
    static void SetConsole(ConsoleFn console, void* context);
};

}  // namespace ggpo
