#pragma once
// Decoding of a compressed image's run-length streams (CompressedImage): each stream's runs are
// expanded into a strip buffer, 16 rows of numBlocks x 16 bytes, whole runs at a time; the rows
// the stream does not carry are rebuilt there; then the strips are written into their byte lanes
// of the atlas (4 bytes per pixel) in one pass. Expanding stops at the end of the stream and of
// the strip; nothing reaches the atlas from a stream that ended early. One decoder per thread:
// the image workers decode side by side.

#include <array>
#include <cstdint>
#include <vector>

class StripDecoder final {
public:
    enum Kind {
        kPlain,
        // Odd rows 1..13 keep their line bits and take the mean shade of their neighbours.
        kHalfResShading,
        // Rows 2..14 and 15 are differences to the row two (one) above; odd rows 1..13 are the
        // nibble-wise means of their neighbours.
        kNormals,
    };
    static constexpr int kLanes = 3;

    // The calling thread's decoder; its buffers are kept for the next picture.
    static StripDecoder& ForThisThread();

    // Expands one stream into strip `lane` for numBlocks blocks (1 or more). False when the
    // stream ends before the strip is full.
    bool Expand(int lane, const void* stream, unsigned size, int numBlocks, Kind kind);
    // Writes the strips of the lanes whose `dest` is not null into the atlas: strip block k to
    // atlas block startBlock + k of an atlas atlasWidthInBlocks blocks wide; dest[i] is lane i's
    // byte of atlas pixel 0. The caller has checked that the blocks lie inside the atlas and
    // expanded every strip it writes for numBlocks blocks.
    void Scatter(uint8_t* const dest[kLanes], int numBlocks, int startBlock,
                 int atlasWidthInBlocks) const;

private:
    std::array<std::vector<uint8_t>, kLanes> mStrips;
};
