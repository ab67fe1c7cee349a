#pragma once
// One resolution offered by the video options: its "WxH" text (the choice shown and stored), size,
// aspect (width / height in single precision), refresh rate (60 for windowed entries), whether it
// is a fullscreen entry, and the display-mode index it came from (-1 for windowed entries).
// Ordered by pixel count, then (fullscreen) refresh rate, then 16:9 first. Plain value type.

#include <cstdint>
#include <string>

struct VideoResInfo {
    VideoResInfo(int32_t width, int32_t height, int32_t refresh, bool fullscreen,
                 int32_t modeIndex);

    std::string text;
    int32_t width;
    int32_t height;
    float aspect;
    int32_t refresh;
    bool fullscreen;
    int32_t modeIndex;

    // Equal size, aspect, refresh and kind; the text and mode index are not compared.
    bool operator==(const VideoResInfo& other) const;
    bool operator<(const VideoResInfo& other) const;
};
