#include "system/Debug.h"

void Debug::Output(const char* /*format*/, ...) {}

void DumpMemStats(int /*tag*/, bool /*verbose*/) {}
