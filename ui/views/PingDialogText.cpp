/*
 * Carries ping figures through a text and back: BuildFigures writes them, ParseFigures reads them
 * and Show turns the result into a label and colour name. OffsetPing and FlashAlpha are separate
 * small calculations for the same dialog.
 */
#include "ui/views/PingDialogText.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/Network/LobbyPingText.h"
#include "system/StringTokenizer.h"

namespace PingDialogText {

namespace {

constexpr int32_t kUnknownFromMs = 2000;

int32_t Decimal(const char* token) {
    // strtol leaves errno alone on success, so an old ERANGE would be mistaken for an overflow
    // here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    if (end == token) {
        return 0;
    }
    // Where long has 64 bits, 5000000000 parses without ERANGE, so the 32-bit limits are checked
    // as well.
    if (errno == ERANGE || value > INT32_MAX) {
        return value < 0 ? INT32_MIN : INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

bool StartsWithNoCase(const char* token, const char* prefix) {
    return strncasecmp(token, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

uint32_t OffsetPing(uint32_t pingMs, int32_t offsetMs, bool ranked) {
    if (!ranked || pingMs < 21 || pingMs > 349) {
        return pingMs;
    }
    // The sum is signed so that a negative offset subtracts. With offsets down to -5 the lowest
    // result is 21 - 5 = 16, so it can't wrap.
    return static_cast<uint32_t>(static_cast<int32_t>(pingMs) + offsetMs);
}

std::string BuildFigures(uint32_t pingMs, uint32_t jitterMs, bool wifi) {
    std::string text = std::to_string(pingMs) + " " + std::to_string(jitterMs);
    if (wifi) {
        text += std::string(" ") + kWifiMark;
    }
    return text;
}

Figures ParseFigures(const std::string& text) {
    Figures figures;
    StringTokenizer tokens(text.c_str(), " ");
    if (!tokens.HasMoreTokens()) {
        return figures;
    }
    figures.pingMs = Decimal(tokens.NextToken());
    while (tokens.HasMoreTokens()) {
        const char* token = tokens.NextToken();
        // The two marks need separate prefix tests because one starts with a parenthesis. "87 4
        // (WIFI)" gives ping 87, jitter 4 and wifi set.
        if (StartsWithNoCase(token, kWifiMark) || StartsWithNoCase(token, LobbyPingText::kWifi)) {
            figures.wifi = true;
        } else {
            figures.jitterMs = Decimal(token);
        }
    }
    return figures;
}

Shown Show(const Figures& figures) {
    Shown shown;
    const char* wifi = figures.wifi ? " ^ WIFI" : "";
    if (figures.pingMs >= kUnknownFromMs) {
        shown.text = std::string("?") + wifi;
        shown.colour = "PingColorRed";
        return shown;
    }
    // At most 31 characters are shown.
    char text[64];
    if (figures.jitterMs < 1) {
        std::snprintf(text, sizeof text, "%dMS%s", figures.pingMs, wifi);
    } else {
        std::snprintf(text, sizeof text, "%dMS ^ JT%d%s", figures.pingMs, figures.jitterMs, wifi);
    }
    shown.text.assign(text, std::min<size_t>(std::strlen(text), 31));
    shown.colour = LobbyPingText::ColorForPing(figures.pingMs, figures.jitterMs);
    return shown;
}

uint8_t FlashAlpha(int frames) {
    const float alpha = static_cast<float>(frames) / 32.0f;
    if (alpha <= 0.0f) {
        return 0;
    }
    if (alpha >= 1.0f) {
        return 255;
    }
    // The fraction is dropped: 16 frames give 0.5, then 127.5, stored as 127.
    return static_cast<uint8_t>(alpha * 255.0f);
}

}  // namespace PingDialogText
