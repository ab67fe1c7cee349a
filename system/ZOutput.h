#pragma once
// The developer trace. It writes only when both its output switch (on at start) and its file
// switch (off at start; nothing in the game turns it on) are set, so normal runs trace nothing.

void ZOutputFunc(const char* format, ...) __attribute__((format(printf, 1, 2)));

void EnableZOutput(bool on);
bool GetZOutputEnabled();
void EnableZOutputLogToFile(bool on);
void EnableZOutputLogToConsole(bool on);

// Writes `text` to the SDL debug log, as text.
void ZOutputToConsole(const char* text);
// Shows `text` in an error box titled "Fatal Error" (fails quietly without a display).
void ZOutputToMessageBox(const char* text);
