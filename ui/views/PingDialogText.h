#pragma once
// The ping confirmation's figures without its scene: the text the dialog builds each frame from
// the opponent's ping, jitter and link ("ping jitter" and the wireless mark), how the ping label
// reads such a text back (first token the ping, 999 without one; later tokens the wireless mark
// or the jitter, the last jitter winning) and shows it ("%dMS", "%dMS ^ JT%d", "?" from 2000 ms,
// " ^ WIFI" for a wireless link) with its colour, the ranked ping's offset, and the white flash
// of the dialog's first frames. Colours and advised delays come from system/Network/LobbyPingText.
// Pings and jitters are whole milliseconds. Plain functions; any thread.

#include <cstdint>
#include <string>

namespace PingDialogText {

// The wireless mark the dialog appends to its figures.
constexpr const char* kWifiMark = "(WIFI)";
// Frames of white flash when the dialog opens.
constexpr int kFlashFrames = 16;

struct Figures {
    int32_t pingMs = 999;
    int32_t jitterMs = 0;
    bool wifi = false;
};
struct Shown {
    std::string text;
    const char* colour = "PingColorRed";
};

// The ranked offset (-5..5) applies only from 21 to 349 ms, so a very low or very high ping is
// never shown as something it is not.
uint32_t OffsetPing(uint32_t pingMs, int32_t offsetMs, bool ranked);
// "ping jitter" and " (WIFI)" on a wireless link.
std::string BuildFigures(uint32_t pingMs, uint32_t jitterMs, bool wifi);
// The figures in a text built by BuildFigures (or by the lobby, whose wireless mark is "WIFI").
// Numbers are read as decimal and saturate; a token that is no number reads as 0.
Figures ParseFigures(const std::string& text);
Shown Show(const Figures& figures);
// The alpha of the flash with `frames` left: frames / 32 as a byte.
uint8_t FlashAlpha(int frames);

}  // namespace PingDialogText
