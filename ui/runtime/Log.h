#pragma once
// The runtime's process-wide log: while a system is registered, LogInfo formats its line (at most
// 4095 characters, longer output cut) and raises that system's mOnLog notification.

namespace Dodov {

class System;

// Registers the system as the log owner when none is registered yet.
void InitLog(System* system);
void DeinitLog();
bool LogIsEnabled();
// The registered system, or null.
System* GetLogOwner();
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Dodov
