#pragma once
// Fatal errors and error boxes of game code. ZExitFunc is the one way data errors the game cannot
// continue from end the process: message to the debug log and standard error, an error box titled
// "Fatal Error" (skipped quietly without a display), then exit(code).

[[noreturn]] void ZExitFunc(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ZMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace Error {
// A failed internal consistency check: ends the process at once.
[[noreturn]] void abort_fwd();
}  // namespace Error
