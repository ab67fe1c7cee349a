#pragma once
// A trace function for the command-line tools: writes the formatted text to standard output as
// it is (the tools' messages carry their own line breaks).

void PrintTraceToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
