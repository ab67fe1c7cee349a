#pragma once
// How a member's ping reads in the lobby: the quality colour of a ping and jitter, the rollback
// input delay advised for a ping, the ping text of a member's box and the figures of the ping
// confirmation. Pings and jitters are whole milliseconds. Plain functions; any thread.

#include <cstdint>
#include <string>

namespace LobbyPingText {

// The wireless marker appended to ping figures.
constexpr const char* kWifi = "WIFI";
// A box ping at or above this reads "?".
constexpr int32_t kUnknownPing = 999;

// "PingColorRed" at 200 ms or more, "PingColorYellow" at 130 or more, else "PingColorGreen";
// a jitter above 90 makes it red, a green one with a jitter above 50 yellow.
const char* ColorForPing(int32_t pingMs, int32_t jitterMs);
// "0" up to 90 ms, "0-1" up to 139, "1-2" up to 199, "2" above.
const char* DelayForPing(int32_t pingMs);
// A box's ping text: empty for no ping, "?" (" ^ WIFI") for an unknown one, "%dMS" or
// "%dMS ^ JT %d" with the jitter from 2 ms, then " ^ WIFI" on a wireless link.
std::string BoxText(int32_t pingMs, int32_t jitterMs, bool wifi);
// The ping confirmation's figures: ping and jitter separated by a blank, then " WIFI" on a
// wireless link.
std::string ConfirmText(int32_t pingMs, int32_t jitterMs, bool wifi);

}  // namespace LobbyPingText
