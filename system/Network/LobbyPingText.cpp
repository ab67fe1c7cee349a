/*
 * Turns ping and jitter figures into a colour name, delay advice and display text; each function
 * walks its thresholds in order and leaves at the first match, and nothing is kept between calls.
 */
#include "system/Network/LobbyPingText.h"

namespace LobbyPingText {

const char* ColorForPing(int32_t pingMs, int32_t jitterMs) {
    if (pingMs >= 200 || jitterMs > 90) {
        return "PingColorRed";
    }
    // A 100 ms ping with jitter 60 turns yellow here; with jitter 91 it has already left as red.
    if (pingMs >= 130 || jitterMs > 50) {
        return "PingColorYellow";
    }
    return "PingColorGreen";
}

const char* DelayForPing(int32_t pingMs) {
    if (pingMs <= 90) {
        return "0";
    }
    if (pingMs <= 139) {
        return "0-1";
    }
    if (pingMs <= 199) {
        return "1-2";
    }
    return "2";
}

std::string BoxText(int32_t pingMs, int32_t jitterMs, bool wifi) {
    const std::string suffix = wifi ? std::string(" ^ ") + kWifi : std::string();
    // Comes before the suffix is used, so a missing ping stays blank on a wireless link too.
    if (pingMs <= 0) {
        return "";
    }
    if (pingMs >= kUnknownPing) {
        return "?" + suffix;
    }
    std::string text = std::to_string(pingMs) + "MS";
    if (jitterMs >= 2) {
        text += " ^ JT " + std::to_string(jitterMs);
    }
    return text + suffix;
}

std::string ConfirmText(int32_t pingMs, int32_t jitterMs, bool wifi) {
    std::string text = std::to_string(pingMs) + " " + std::to_string(jitterMs);
    if (wifi) {
        text += std::string(" ") + kWifi;
    }
    return text;
}

}  // namespace LobbyPingText
