#include "include_Z/Scene/SceneHueShift.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/Palette.h"
#include "include_Z/Character/PaletteMap.h"

namespace {

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// Blue, green, red, control of one texel.
std::vector<int> Texel(const std::vector<uint8_t>& picture, int row, int texel) {
    const uint8_t* t = picture.data() + (row * Palette::kPaletteTexels + texel) * 4;
    return {t[0], t[1], t[2], t[3]};
}

std::vector<uint8_t> Build(const std::vector<uint32_t>& colours, const PaletteMap& map,
                           uint8_t hue) {
    std::vector<uint8_t> picture(Palette::kPaletteTextureBytes, 0x5a);
    BuildHueShiftedPalette(colours.data(), static_cast<int>(colours.size()), map, hue,
                           picture.data());
    return picture;
}

}  // namespace

TEST(SceneHueShift, NextPowOf2) {
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], NextPowOf2(c[0])) << c[0];
    }
}

TEST(SceneHueShift, ShiftHue) {
    const struct {
        Color32BGRA in;
        float degrees;
        Color32BGRA out;
    } cases[] = {
        {{255, 0, 0, 200}, 120.0f, {0, 255, 0, 200}},
        {{255, 0, 0, 255}, 240.0f, {0, 0, 255, 255}},
        // Past a full turn wraps; landing on exactly 360 is hue 0.
        {{0, 0, 255, 255}, 480.0f, {255, 0, 0, 255}},
        {{0, 255, 0, 255}, 240.0f, {255, 0, 0, 255}},
        {{255, 0, 0, 255}, 360.0f, {255, 0, 0, 255}},
        {{200, 100, 50, 255}, 0.0f, {200, 100, 50, 255}},
        // Greys and black keep their value whatever the turn.
        {{128, 128, 128, 7}, 200.0f, {128, 128, 128, 7}},
        {{0, 0, 0, 255}, 90.0f, {0, 0, 0, 255}},
        {{255, 255, 255, 255}, 45.0f, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        const Color32BGRA out = ShiftHue(c.in, c.degrees);
        EXPECT_EQ(c.out.r, out.r) << c.degrees;
        EXPECT_EQ(c.out.g, out.g) << c.degrees;
        EXPECT_EQ(c.out.b, out.b) << c.degrees;
        EXPECT_EQ(c.out.a, out.a) << c.degrees;
    }
    float h = 0;
    float s = 0;
    float v = 0;
    RGBtoHSV(0.0f, 0.0f, 0.0f, &h, &s, &v);
    EXPECT_EQ(-1.0f, h);
}

TEST(SceneHueShift, PaletteRowsFollowTheBands) {
    PaletteMap map;
    // Entry 1 is an unlit band of one, 2-3 form a band (unlit), 4 a lit band of one, 5-6 have
    // none.
    map.mBands = {{1, 1, true, false}, {2, 3, true, false}, {4, 4, false, false}};
    const std::vector<uint32_t> colours = {
        Argb(255, 1, 2, 3),    Argb(254, 10, 20, 30), Argb(255, 0, 0, 0), Argb(101, 200, 100, 50),
        Argb(255, 90, 80, 70), Argb(255, 5, 6, 7),    Argb(255, 8, 9, 10)};
    const std::vector<uint8_t> picture = Build(colours, map, 0);
    // Row 0 transparent, rows past the palette opaque black.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Texel(picture, 0, 7));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(picture, 7, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(picture, 255, 15));
    // One colour over the row, unlit flag, alpha halved.
    EXPECT_EQ((std::vector<int>{30, 20, 10, 0x80 | 127}), Texel(picture, 1, 9));
    // The two-entry band: texel 15 the first colour, texel 0 the last, a blend between.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0x80 | 127}), Texel(picture, 2, 15));
    EXPECT_EQ((std::vector<int>{50, 100, 200, 0x80 | 50}), Texel(picture, 2, 0));
    EXPECT_EQ(
        (std::vector<int>{16, 33, 66, 0x80 | (int(255 * 0.6666667f + 101 * 0.3333333f) >> 1)}),
        Texel(picture, 2, 10));
    // Entry 3 is in the same band: the same row again.
    for (int k = 0; k < Palette::kPaletteTexels; ++k) {
        EXPECT_EQ(Texel(picture, 2, k), Texel(picture, 3, k)) << k;
    }
    // A band of one entry is lit when its flag is clear.
    EXPECT_EQ((std::vector<int>{70, 80, 90, 127}), Texel(picture, 4, 3));
    // Entries in no band are unlit, each with its own colour even one after another.
    EXPECT_EQ((std::vector<int>{7, 6, 5, 0x80 | 127}), Texel(picture, 5, 0));
    EXPECT_EQ((std::vector<int>{10, 9, 8, 0x80 | 127}), Texel(picture, 6, 4));
}

TEST(SceneHueShift, RotatedPaletteAndBandsPastThePalette) {
    PaletteMap map;
    // The second band reaches past the three colours given.
    map.mBands = {{1, 1, false, false}, {2, 20, false, false}};
    const std::vector<uint32_t> colours = {0, Argb(255, 255, 0, 0), Argb(255, 0, 0, 255)};
    // 85 / 255 of a turn is 120 degrees.
    const std::vector<uint8_t> picture = Build(colours, map, 85);
    EXPECT_EQ((std::vector<int>{0, 255, 0, 127}), Texel(picture, 1, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 127}), Texel(picture, 2, 15));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Texel(picture, 2, 0));
}
