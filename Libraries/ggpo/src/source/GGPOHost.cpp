/*
 * Routes the clock, printed text and the debug error number through file-level variables. The
 * setters replace them and the other calls read them at each use, so a change takes effect from
 * the next call. Print packs its arguments for Printv, which formats once and then picks the
 * destination.
 */
#include "Libraries/ggpo/src/source/GGPOHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <SDL_timer.h>

namespace ggpo {
namespace {

uint32_t SdlClock() {
    return SDL_GetTicks();
}

GGPOHost::ClockFn gClock = SdlClock;
GGPOHost::ConsoleFn gConsole = nullptr;
void* gConsoleContext = nullptr;
int* gDebugErrorTarget = nullptr;

}  // namespace

uint32_t GGPOHost::NowMs() {
    return gClock();
}

void GGPOHost::Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Printv(format, args);
    va_end(args);
}

void GGPOHost::Printv(const char* format, va_list args) {
    char text[1024];
    // Text beyond 1023 characters is cut; the result is still terminated.
    std::vsnprintf(text, sizeof text, format, args);
    if (gConsole != nullptr) {
        gConsole(gConsoleContext, text);
        return;
    }
    std::fputs(text, stdout);
    // Shows the text at once even where stdout is buffered.
    std::fflush(stdout);
}

int GGPOHost::Random() {
    return std::rand();
}

void GGPOHost::ReportDebugError(int value) {
    if (gDebugErrorTarget != nullptr) {
        *gDebugErrorTarget = value;
    }
}

void GGPOHost::SetDebugErrorTarget(int* target) {
    gDebugErrorTarget = target;
}

void GGPOHost::SetClock(ClockFn clock) {
    gClock = clock != nullptr ? clock : SdlClock;
}

void GGPOHost::SetConsole(ConsoleFn console, void* context) {
    gConsole = console;
    gConsoleContext = context;
}

}  // namespace ggpo
