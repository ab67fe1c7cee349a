/*
 * Formats trace lines and appends them to the log file, and passes finished text to the SDL log or
 * an error box. The trace tests two file-local switches before it formats anything.
 */
#include "system/ZOutput.h"

#include <cstdarg>
#include <cstdio>

#include <SDL.h>

#include "system/Error.h"
#include "system/GamePaths.h"

namespace {
bool gZOutputOK = true;
bool gZOutputLogToFile = false;
bool gZOutputLogToConsole = false;
}  // namespace

void ZOutputFunc(const char* format, ...) {
    if (!gZOutputOK || !gZOutputLogToFile) {
        return;
    }
    // Longer messages are cut to 4095 characters plus the terminator.
    char message[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Opened and closed per line so the trace survives a crash.
    FILE* file = std::fopen(GamePaths::GetLogFilePath().c_str(), "a");
    // A log that cannot be opened drops the line silently.
    if (file == nullptr) {
        return;
    }
    std::fputs(message, file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

void EnableZOutput(bool on) {
    gZOutputOK = on;
}
bool GetZOutputEnabled() {
    return gZOutputOK;
}
void EnableZOutputLogToFile(bool on) {
    gZOutputLogToFile = on;
}
void EnableZOutputLogToConsole(bool on) {
    gZOutputLogToConsole = on;
}

void ZOutputToConsole(const char* text) {
    // The fixed "%s" keeps percent signs in the text from being read as format directives.
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", text);
}

void ZOutputToMessageBox(const char* text) {
    if (Error::ErrorBoxesAreSeen()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", text, nullptr);
    }
}
