#pragma once
// A 32-bit colour, given as red, green, blue, alpha (0-255) and stored blue, green, red, alpha.

#include <cstdint>

struct Color32BGRA {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    uint8_t a = 255;

    constexpr Color32BGRA() = default;
    constexpr Color32BGRA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : b(blue), g(green), r(red), a(alpha) {}
    // From 0xAARRGGBB, the way colours are written in data and code.
    static constexpr Color32BGRA FromArgb(uint32_t argb) {
        return Color32BGRA(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
    }
};
