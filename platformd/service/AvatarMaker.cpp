/*
 * Hashes the user id to 64 bits and paints from them: the low 21 bits give the colour, the bits
 * from 21 up say which blocks are filled.
 */
#include "platformd/service/AvatarMaker.h"

std::string AvatarMaker::Make(uint64_t user) {
    // SplitMix64 spreads neighbouring ids over very different patterns.
    uint64_t bits = user + 0x9E3779B97F4A7C15ull;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    // Seven bits per channel give 40 to 167, so a filled block is darker than the 236 of the
    // ground.
    const uint8_t red = static_cast<uint8_t>(40 + (bits & 0x7F));
    const uint8_t green = static_cast<uint8_t>(40 + ((bits >> 7) & 0x7F));
    const uint8_t blue = static_cast<uint8_t>(40 + ((bits >> 14) & 0x7F));
    constexpr uint32_t kCells = 8;
    constexpr uint32_t kCellPixels = kSize / kCells;
    std::string rgba(kSize * kSize * 4, '\0');
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            uint32_t column = x / kCellPixels;
            if (column >= kCells / 2) {
                column = kCells - 1 - column;  // mirrored, so it reads as a face or a figure
            }
            // Four bits per row of blocks: row 0 reads bits 21 to 24 and row 7 reads 49 to 52.
            // Column 5 was folded to 2 above.
            const uint32_t bit = 21 + (y / kCellPixels) * (kCells / 2) + column;
            const bool filled = bit < 64 && ((bits >> bit) & 1) != 0;
            char* pixel = &rgba[(y * kSize + x) * 4];
            pixel[0] = static_cast<char>(filled ? red : 236);
            pixel[1] = static_cast<char>(filled ? green : 236);
            pixel[2] = static_cast<char>(filled ? blue : 236);
            pixel[3] = static_cast<char>(255);
        }
    }
    return rgba;
}
