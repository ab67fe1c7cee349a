#pragma once
// What tests use to drive and observe the platform layer. The switches survive SteamAPI_Shutdown
// and SteamAPI_Init; Reset puts everything back. Main thread only. Not for game code.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/SteamTypes.h"

namespace PlatformTest {

// Shuts the layer down and clears every switch and override below.
void Reset();

// While set, SteamAPI_Init fails.
void SetInitFails(bool fails);

// Queues an overlay opened/closed report; false when the platform is not running.
bool InjectOverlayActivated(bool active);
// Queues any callback record, or the result of `call`; false when not running.
bool PostCallback(int callbackId, const void* record, size_t recordBytes);
bool PostCallResult(SteamAPICall_t call, int callbackId, const void* record, size_t recordBytes,
                    bool ioFailure);
// A fresh call handle, as an asynchronous request would return.
SteamAPICall_t NewCall();
// Records queued and not yet delivered.
size_t QueuedCallbackCount();

// Redirects remote storage: the user's files go to "<root>/<user id>" ("" = the default root).
void SetRemoteStorageRoot(const std::string& root);
// The directory that holds the current user's remote files.
std::string RemoteStorageDir();
// Sets a remote file's modification time; false when the platform is not running, the file is
// absent or the name refused.
bool SetRemoteFileTimestamp(const char* name, int64 seconds);
void SetCloudEnabledForAccount(bool enabled);

// Replaces the locale helper's sources: `country` ("" = unknown) and `languages` are returned as
// given, unchecked, so callers' handling of odd answers can be tried.
void SetLocaleOverride(const std::string& country, const std::vector<std::string>& languages);
void ClearLocaleOverride();

// Redirects crash reports ("" = the default directory).
void SetCrashReportDir(const std::string& dir);

}  // namespace PlatformTest
