/*
 * Formats error messages into fixed buffers and delivers them to the logs, standard error and,
 * where someone can see it, a message box. ZExitFunc ends the process, ZMessageBox only informs,
 * and HandleError builds a longer report and tells its caller by the result whether it was just a
 * warning. All three ask ErrorBoxesAreSeen, through ShowErrorBox, before opening a box.
 */
#include "system/Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "system/ZOutput.h"

namespace {

void ShowErrorBox(const char* message) {
    if (Error::ErrorBoxesAreSeen()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", message, nullptr);
    }
}

}  // namespace

void ZExitFunc(int code, const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 4095 characters plus the terminator.
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", message);
    // The debug log is silent at SDL's default level and the box needs a display: a player or a
    // CI run must still see why the game ended.
    std::fprintf(stderr, "%s\n", message);
    // Flushed before the box opens, because the box blocks until it is closed and the text should
    // be out by then.
    std::fflush(stderr);
    ShowErrorBox(message);
    if (code == -1) {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", "Munge failed.");
    }
    std::exit(code);
}

void ZMessageBox(const char* format, ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", message);
    ShowErrorBox(message);
}

namespace Error {

char g_lastErrorMsg[4096];

bool ErrorBoxesAreSeen() {
    const char* headless = SDL_getenv("VANTORELLE_HEADLESS");
    if (headless != nullptr && headless[0] != '\0' && SDL_strcmp(headless, "0") != 0) {
        return false;
    }
    // The driver in use once video is up; before that, the one SDL would pick from its setting.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    }
    // With neither an active driver nor a hint, a display is assumed and boxes are shown.
    return driver == nullptr ||
           (SDL_strcasecmp(driver, "dummy") != 0 && SDL_strcasecmp(driver, "offscreen") != 0);
}

void abort_fwd() {
    std::abort();
}

bool HandleError(Level level, const char* condition, const char* file, int line, const char* format,
                 ...) {
    // Smaller than g_lastErrorMsg, which leaves 512 bytes for the heading, condition, file and
    // line placed before the message. If those need more, snprintf cuts the end of the report.
    char message[3584] = "No message.";
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }
    const char* heading = nullptr;
    switch (level) {
        case Warning:
            heading = "WARNING";
            break;
        case Assertion:
            heading = "ASSERT";
            break;
        case FatalError:
            heading = "FATAL ERROR";
            break;
    }
    // A level outside the enum has no heading, so g_lastErrorMsg keeps its previous report.
    if (heading != nullptr) {
        snprintf(g_lastErrorMsg, sizeof g_lastErrorMsg, "%s\r\nCondition: %s\r\n%s(%d)\r\n%s",
                 heading, condition ? condition : "", file ? file : "", line, message);
    }
    ZOutputFunc("%s", g_lastErrorMsg);
    ZOutputFunc("\n\n");
    if (level == Warning) {
        return true;
    }
    ShowErrorBox(g_lastErrorMsg);
    return false;
}

}  // namespace Error
