#pragma once
// Palette hue shift and the per-character pictures of a match. A fighter is drawn through its
// slot's palette gradient texture: 16 texels x 256 rows, row n holding palette entry n as a
// gradient over its colour band, each texel blue, green, red and a control byte (the band's
// unlit flag in bit 7, the alpha halved below it). The gill-shift colour cycling rebuilds that
// texture with the hue rotated. HSV: hue in degrees, saturation and value 0-1. Main thread only.

#include <cstdint>

#include "render/Color32BGRA.h"

class PaletteMap;
class SpriteData;
class TiledSprite;

// The smallest power of two >= n (1 for n <= 1).
int NextPowOf2(int n);
// h is -1 for black.
void RGBtoHSV(float r, float g, float b, float* h, float* s, float* v);
void HSVtoRGB(float* r, float* g, float* b, float h, float s, float v);
// Rotates the hue; alpha is kept, channels truncate.
Color32BGRA ShiftHue(Color32BGRA colour, float degrees);

// Writes the 16 x 256 palette gradient picture (4 bytes a texel) of `count` colours (packed
// 0xAARRGGBB) banded by `map`, rotated by hue / 255 of a full turn, into `out`
// (Palette::kPaletteTextureBytes). Band indices past the colours read as transparent black.
void BuildHueShiftedPalette(const uint32_t* colours, int count, const PaletteMap& map, uint8_t hue,
                            uint8_t* out);
// Uploads that picture into the sprite's texture; nothing without a texture.
void CreateHueShiftedPaletteTexture(TiledSprite* sprite, const SpriteData* definition, uint8_t hue);

// The super-flash card (a DDS game file) into the sprite; a null path or missing file leaves
// the sprite as it was.
void CreateSuperflashCardTexture(TiledSprite& sprite, const char* path);
// A HUD portrait (an 8-bit PCX game file, one byte a texel) into the sprite, reusing its
// texture when the size is the same.
void CreateHUDPortraitTexture(TiledSprite& sprite, const char* path);
