/*
 * Recolours a fighter's palette texture by rotating hues, and loads the HUD portraits and cards.
 * For a recolour, the palette entries go through RGB to HSV, a turn of the hue and back, are
 * spread over their colour bands into a byte buffer, and the buffer is uploaded in one call to the
 * texture the sprite already has. The picture loaders read a game file and hand the sprite a
 * texture, and they return early when the file is missing or unreadable. Only the sprite passed in
 * is changed.
 */
#include "include_Z/Scene/SceneHueShift.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>

#include "include_Z/Character/Palette.h"
#include "include_Z/Character/PaletteMap.h"
#include "include_Z/Character/SpriteData.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/PcxPicture.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kTexels = Palette::kPaletteTexels;
constexpr int kRows = Palette::kRows;

// Alpha loses its lowest bit to make room for the flag: alpha 255 becomes 127, and 255 again once
// the unlit bit is set.
void PutTexel(uint8_t* texel, Color32BGRA c, bool unlit) {
    texel[0] = c.b;
    texel[1] = c.g;
    texel[2] = c.r;
    texel[3] = static_cast<uint8_t>((c.a >> 1) | (unlit ? 0x80 : 0));
}

// w runs from 0 (all a) to 1 (all b), and the result truncates: 10 and 20 at 0.25 give 12.5,
// stored as 12.
uint8_t Blend(uint8_t a, uint8_t b, float w) {
    return static_cast<uint8_t>(static_cast<float>(a) * (1.0f - w) + static_cast<float>(b) * w);
}

}  // namespace

int NextPowOf2(int n) {
    int p = 1;
    // The bound on p stops the doubling at 1 << 30, the largest power of two an int holds, so a
    // larger n returns that value instead of overflowing. For n = 5, p goes 1, 2, 4, 8.
    while (p < n && p <= (1 << 29)) {
        p <<= 1;
    }
    return p;
}

void RGBtoHSV(float r, float g, float b, float* h, float* s, float* v) {
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    *v = max;
    // Black has no hue or saturation, and leaving here avoids dividing by a zero maximum.
    if (max == 0.0f) {
        *s = 0.0f;
        *h = -1.0f;
        return;
    }
    const float d = max - min;
    *s = d / max;
    if (d == 0.0f) {
        // A grey: any hue gives the same colour back.
        *h = 0.0f;
        return;
    }
    float hue;
    // The largest channel picks the third of the colour circle: red around 0, green around 2, blue
    // around 4, in units of 60 degrees.
    if (r == max) {
        hue = (g - b) / d;
    } else if (g == max) {
        hue = 2.0f + (b - r) / d;
    } else {
        hue = 4.0f + (r - g) / d;
    }
    hue *= 60.0f;
    // Reds that lean to blue come out negative: for r = 1, g = 0, b = 1 the hue is -1 * 60 = -60,
    // which becomes 300.
    if (hue < 0.0f) {
        hue += 360.0f;
    }
    *h = hue;
}

void HSVtoRGB(float* r, float* g, float* b, float h, float s, float v) {
    // Greys and black leave here, so the hue of -1 given to black never reaches the sector
    // arithmetic.
    if (s == 0.0f) {
        *r = *g = *b = v;
        return;
    }
    // The hue should lie in 0 up to but not including 360. At h = 90 with s = v = 1, the sector is
    // 1 and f is 0.5, so q = 0.5 and p = 0, giving (0.5, 1, 0).
    const float sector = h / 60.0f;
    const float i = std::floor(sector);
    const float f = sector - i;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(i)) {
        case 0:
            *r = v, *g = t, *b = p;
            break;
        case 1:
            *r = q, *g = v, *b = p;
            break;
        case 2:
            *r = p, *g = v, *b = t;
            break;
        case 3:
            *r = p, *g = q, *b = v;
            break;
        case 4:
            *r = t, *g = p, *b = v;
            break;
        default:
            *r = v, *g = p, *b = q;
            break;
    }
}

Color32BGRA ShiftHue(Color32BGRA colour, float degrees) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    RGBtoHSV(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, &h, &s, &v);
    // Black keeps its marker hue and stays black. The loop below only brings the hue down, so
    // degrees is expected to be zero or more: 300 + 120 = 420 becomes 60.
    h = v == 0.0f ? -1.0f : h + degrees;
    // A full turn is hue 0: kept at 360 it would fall in no sector and turn red into magenta.
    while (h >= 360.0f) {
        h -= 360.0f;
    }
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    HSVtoRGB(&r, &g, &b, h, s, v);
    return Color32BGRA(static_cast<uint8_t>(static_cast<int>(r * 255.0f)),
                       static_cast<uint8_t>(static_cast<int>(g * 255.0f)),
                       static_cast<uint8_t>(static_cast<int>(b * 255.0f)), colour.a);
}

void BuildHueShiftedPalette(const uint32_t* colours, int count, const PaletteMap& map, uint8_t hue,
                            uint8_t* out) {
    // Hue 0 and hue 255 both mean no visible turn, 255 being a full 360 degrees; 128 is about
    // 180.7.
    const float degrees = static_cast<float>(hue) / 255.0f * 360.0f;
    std::memset(out, 0, Palette::kPaletteTextureBytes);
    // Row 0 stays all zero. The other rows start as black with a full control byte, which is what
    // rows past the last palette entry keep.
    for (int i = kTexels; i < kRows * kTexels; ++i) {
        out[i * 4 + 3] = 0xff;
    }
    // Capping at the row count keeps the writes inside out, and a null palette leaves just the
    // default rows.
    const int entries = colours == nullptr ? 0 : std::min(count, kRows);
    // Band indices come from the character file and may pass the palette's entries.
    const auto shifted = [&](int index) {
        const Color32BGRA c =
            index < entries ? Color32BGRA::FromArgb(colours[index]) : Color32BGRA(0, 0, 0, 0);
        return ShiftHue(c, degrees);
    };
    // Remembers the band of the row written just before. Entries of one band that follow each
    // other give identical rows, so the gradient is computed once and then copied down.
    const PaletteMap::ColorBandInfo* previous = nullptr;
    for (int i = 1; i < entries; ++i) {
        uint8_t* row = out + i * kTexels * 4;
        const PaletteMap::ColorBandInfo* band = map.GetInfoByColorIndex(i);
        // Only a real band shares one row among its colours.
        if (band != nullptr && band == previous) {
            std::memcpy(row, row - kTexels * 4, kTexels * 4);
            continue;
        }
        previous = band;
        if (band != nullptr && band->last > band->first) {
            // Bands longer than 16 entries are sampled over their whole length.
            const int span = band->last - band->first;
            // Each colour of the band is shifted once up front, and the 16 texels then blend
            // between neighbours.
            std::vector<Color32BGRA> shades(static_cast<size_t>(span) + 1);
            for (int j = 0; j <= span; ++j) {
                shades[static_cast<size_t>(j)] = shifted(band->first + j);
            }
            for (int k = 0; k < kTexels; ++k) {
                // Texel 0 takes the band's last colour and texel 15 its first. For a band of 32
                // entries span is 31, so texel 1 has p = 14 / 15 * 31 = 28.93 and blends shade 28
                // with shade 29 at weight 0.93.
                const float p = static_cast<float>(15 - k) / 15.0f * static_cast<float>(span);
                const int j = std::min(static_cast<int>(p), span);
                const float w = p - static_cast<float>(j);
                const Color32BGRA a = shades[static_cast<size_t>(j)];
                // At the end of the band j equals span, and the clamp keeps the neighbour inside
                // shades.
                const Color32BGRA b = shades[static_cast<size_t>(std::min(j + 1, span))];
                const Color32BGRA c(Blend(a.r, b.r, w), Blend(a.g, b.g, w), Blend(a.b, b.b, w),
                                    Blend(a.a, b.a, w));
                PutTexel(row + k * 4, c, band->noLight);
            }
        } else {
            // An entry outside any band, or alone in its band, fills its row with one colour.
            // Without a band it counts as unlit.
            const Color32BGRA c = shifted(i);
            const bool unlit = band == nullptr || band->noLight;
            for (int k = 0; k < kTexels; ++k) {
                PutTexel(row + k * 4, c, unlit);
            }
        }
    }
}

void CreateHueShiftedPaletteTexture(TiledSprite* sprite, const SpriteData* definition,
                                    uint8_t hue) {
    if (sprite == nullptr || definition == nullptr || !sprite->mainTexture) {
        return;
    }
    const PaletteMap* map = definition->getPaletteMap();
    if (map == nullptr) {
        return;
    }
    std::vector<uint8_t> pixels(Palette::kPaletteTextureBytes);
    BuildHueShiftedPalette(definition->getCurrentPaletteData(),
                           definition->getCurrentPaletteNumEntries(), *map, hue, pixels.data());
    // The whole picture is replaced in place, 4 bytes a texel, so the texture must already have
    // the palette's size.
    sprite->mainTexture->SetAllPixels(pixels.data(), 4, kTexels, kRows, false);
}

void CreateSuperflashCardTexture(TiledSprite& sprite, const char* path) {
    if (path == nullptr) {
        return;
    }
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return;
    }
    gLogManager.Log("W %d  H %d\n", sprite.spriteWidth, sprite.spriteHeight);
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    auto texture = boost::make_shared<Texture>();
    // The sprite gets the new texture only after the picture has been read, so a damaged file
    // leaves the old card in place.
    if (!texture->InitFromDDS(*reader, file->size())) {
        gLogManager.Log("CreateSuperflashCardTexture: %s is no usable DDS picture\n", path);
        return;
    }
    sprite.SetTexture(texture);
}

void CreateHUDPortraitTexture(TiledSprite& sprite, const char* path) {
    if (path == nullptr) {
        return;
    }
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    gLogManager.Log("Loading texture ***** %s\n", path);
    unsigned short width = 0;
    unsigned short height = 0;
    std::unique_ptr<unsigned char[]> pixels;
    // With no file, width and height stay 0 and the check below returns before the sprite is
    // touched.
    if (file) {
        pixels = foit_pcx_load_self_contained(file.get(), width, height);
    }
    gLogManager.Log("Loaded texture ***** \n");
    if (width == 0 || height == 0 || !pixels) {
        return;
    }
    // A new texture is made only when the size changes or none is set. The sprite's stored size is
    // what the next call compares with, so it is updated together with the texture.
    if (sprite.spriteWidth != width || sprite.spriteHeight != height || !sprite.mainTexture) {
        sprite.UnsetTexture();
        auto texture = boost::make_shared<Texture>();
        if (!texture->Init(width, height, Texture::NumBytesToFormat(1), Texture::kStatic,
                           Texture::kPoolManaged)) {
            return;
        }
        sprite.SetTexture(texture);
        sprite.spriteWidth = width;
        sprite.spriteHeight = height;
    }
    gLogManager.Log("W %d  H %d\n", width, height);
    sprite.mainTexture->SetAllPixels(pixels.get(), 1, width, height, false);
    gLogManager.Log("Pixels set!\n");
}
