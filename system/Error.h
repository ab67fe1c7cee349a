#pragma once
// Fatal errors and error boxes of game code. ZExitFunc is the one way data errors the game cannot
// continue from end the process: message to the debug log and standard error, an error box titled
// "Fatal Error" (skipped quietly without a display, and skipped on a display no player sees, so
// that an unattended run never waits for a click), then exit(code), so exit handlers run.
// Messages are always passed on as text, never as formats.

[[noreturn]] void ZExitFunc(int code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ZMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace Error {

enum Level { Warning = 0, Assertion = 1, FatalError = 2 };

// The last report built by HandleError.
extern char g_lastErrorMsg[4096];

// Whether a player can see (and close) an error box. Not when the process runs unattended: the
// setting VANTORELLE_HEADLESS is set to anything but "" or "0" (the run script sets it for its own
// virtual display, the test runner for every test), or SDL's video driver is "dummy" or
// "offscreen". Boxes are then skipped; their messages still reach standard error or the trace.
bool ErrorBoxesAreSeen();

// A failed internal consistency check: ends the process at once.
[[noreturn]] void abort_fwd();

// Builds a report into g_lastErrorMsg and writes it to the trace; levels above Warning also show
// it in a "Fatal Error" box. True for Warning, false otherwise; never ends the process.
bool HandleError(Level level, const char* condition, const char* file, int line, const char* format,
                 ...) __attribute__((format(printf, 5, 6)));

}  // namespace Error
