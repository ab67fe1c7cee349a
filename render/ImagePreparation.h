#pragma once
// Preparing a source picture for the compressed-image record: the working pixel, the shrink-type
// table, shade and line quantisers, and the working-picture steps (shrinking, cropping, masking,
// colour fill-in, normal clean-up, the 15-to-16 spreading blocks need). Pictures are row-major
// arrays of working pixels, row 0 at the top; the steps that change the size update width and
// height and leave the picture compacted at the front of the array. No game code calls them; the
// art tools do. Pure functions, any thread.

#include <cstdint>
#include <functional>
#include <vector>

struct intermediate_pixel_struct {
    uint8_t colour = 0;  // palette index, 0 = no colour
    uint8_t line = 0;
    uint8_t shade = 128;
    uint8_t normalX = 8;
    uint8_t normalY = 8;
    uint8_t mask = 0;  // non-zero: the pixel belongs to the mask
};
static_assert(sizeof(intermediate_pixel_struct) == 6, "six bytes per working pixel");

using WorkPixels = std::vector<intermediate_pixel_struct>;

namespace ImagePreparation {

// 0 below 100; else (v - 100) x 0.2032258 with its lowest bit cleared, at most 30.
uint8_t QuantizeShadeValue(uint8_t v);
// v with its low 5 bits cleared.
uint8_t QuantizeLineValue(uint8_t v);
int Get8BitArtShrinkTypeFor(int type);
int GetHorizBitShiftFactorFor(int type);
int GetVertBitShiftFactorFor(int type);

// Colourless pixels with line value 240 or more take the colour from each 4-neighbour that has
// one and a smaller line value; true when anything changed.
bool CleanupIteration(WorkPixels* pixels, int w, int h);
void CleanupImage(WorkPixels* pixels, int w, int h);
void HalfSizeImageYOnly(WorkPixels* pixels, int* w, int* h);
void HalfSizeImage(WorkPixels* pixels, int* w, int* h);
void ThirdSizeImage(WorkPixels* pixels, int* w, int* h);
// Drops the last column and row of every group of n (nothing for n < 3 or n >= the size).
void RemoveOneNthFromImage(WorkPixels* pixels, int* w, int* h, int n);
// f strictly between 0.5 and 1, else a fatal error.
void ResizeImageByFraction(WorkPixels* pixels, int* w, int* h, float f);
// Pixels whose colour `unlit` accepts lose their own normal: (8, 8) in the first row, the normal
// of the pixel above otherwise.
void RemoveNormalsForUnlitPixels(WorkPixels* pixels, int w, int h,
                                 const std::function<bool(uint8_t colour)>& unlit);
void MakeGrossHalfResNormals(WorkPixels* pixels, int w, int h);
// Removes empty border rows and columns, keeping one empty row above and one empty column left
// of the content where there is one; returns (rows removed at the top << 32) | columns removed
// at the left.
uint64_t CropImage(WorkPixels* pixels, int* w, int* h);
void MaskImage(WorkPixels* pixels, int w, int h, bool keepNearMask);
void FillInBehindBlack(WorkPixels* pixels, int w, int h);
// Every 15 columns (rows) become 16 by writing column 14 of each group twice.
void DuplicateEvery16thLine(WorkPixels* pixels, int* w, int* h);

}  // namespace ImagePreparation
