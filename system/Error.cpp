#include "system/Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

namespace {

void ShowFatalBox(const char* message) {
    // The message is passed as text, never as a format.
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", message, nullptr);
}

}  // namespace

void ZExitFunc(int code, const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (code == -1) {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", "Munge failed.");
    }
    // The debug log is silent at SDL's default level and the box needs a display: a player or a
    // CI run must still see why the game ended.
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    ShowFatalBox(message);
    std::exit(code);
}

void ZMessageBox(const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    ShowFatalBox(message);
}

namespace Error {
void abort_fwd() { std::abort(); }
}  // namespace Error
