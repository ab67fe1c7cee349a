#pragma once
// A picture the platform holds (a user's avatar), as the screens receive it: its size and its
// pixels, four bytes (RGBA) each, rows from the top. Pictures above kMaxSide pixels a side are
// refused where they are read: an avatar is 64 × 64.

#include <cstdint>
#include <vector>

struct PlatformPicture {
    static constexpr uint32_t kMaxSide = 1024;

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};
