#pragma once
// What tests use to drive and observe the platform layer. The switches survive SteamAPI_Shutdown
// and SteamAPI_Init; Reset puts everything back. Main thread only. Not for game code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/SteamTypes.h"

namespace PlatformTest {

// Replaces the launch of the desktop's browser for web pages and the store (null: "xdg-open");
// the opener gets only addresses the layer accepted and returns whether it started.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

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

// Networking. The clock drives resends, socket time-outs and the hub's delays (null: a steady
// clock).
void SetNetworkClock(uint32_t (*clock)());

// What one networking client took in and dropped ("dropped_unread": larger than the reader's
// buffer; "dropped_wrong_sender": the header names another user than the address's).
struct NetworkCounters {
    int datagrams_sent = 0;
    int datagrams_received = 0;
    int resent = 0;
    int dropped_short = 0;
    int dropped_long = 0;
    int dropped_malformed = 0;
    int dropped_unknown_address = 0;
    int dropped_wrong_sender = 0;
    int dropped_overflow = 0;
    int dropped_unread = 0;
    int duplicates = 0;
    int dropped_stale = 0;  // from or to a former incarnation
};
// The counters of `user`'s client (0: the active one); false when there is none.
bool GetNetworkCounters(uint64_t user, NetworkCounters* counters);
// Blocks up to `timeout_ms` until a datagram waits for the active client; true when one does.
bool WaitForNetwork(int timeout_ms);

// The in-process hub: while the platform runs, replaces the UDP socket by a hub on which every
// client added gets its own loopback address and knows every other client. Conditions apply to
// every datagram sent from then on; the seed makes losses, duplicates and reordering repeat.
struct HubConditions {
    uint32_t delay_ms = 0;
    // Reordered datagrams are held back by up to a further delay_ms + 20 ms.
    int loss_percent = 0;
    int duplicate_percent = 0;
    int reorder_percent = 0;
    uint32_t seed = 1;
};
struct HubCounters {
    int carried = 0;
    // undeliverable: no client at the address, or silenced
    int lost = 0;
    int duplicated = 0;
    int reordered = 0;
    int undeliverable = 0;
};
bool UseNetworkHub(const HubConditions& conditions);
bool AddHubClient(uint64_t user);
// SteamNetworking() then acts as `user`'s client.
bool SetActiveNetworkClient(uint64_t user);
// A silenced client neither sends nor receives.
bool SetHubClientSilenced(uint64_t user, bool silenced);
// Puts raw bytes on the hub as if sent from `from_user`'s address (0: from 127.0.0.1:9, an
// address no client has) to `to_user`, past the conditions.
bool InjectHubDatagram(uint64_t from_user, uint64_t to_user, const void* data, size_t length);
bool GetHubCounters(HubCounters* counters);

}  // namespace PlatformTest
