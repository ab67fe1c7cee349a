#pragma once
// Collects what the tools write to their trace, for tests to compare.

#include <string>

// A trace function (printf-style) that appends to the collected text.
void CaptureTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text collected since the last call; starts empty again.
std::string TakeTrace();
