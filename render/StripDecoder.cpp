/*
 * Turns run-length streams into strips of 16 pixel rows and copies those strips into the
 * interleaved bytes of atlas pixels. Expand unpacks a stream into its lane's strip and then
 * rebuilds the missing rows in place, as the kind asks. Scatter reads what Expand left behind, so
 * it must be given the same block count, and after a failed Expand that lane must not be written.
 * Strips keep their old bytes between pictures.
 */
#include "render/StripDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kRows = 16;

// Expands runs into out[0..n). A run's length of 0 counts as 1; runs are clipped to the strip,
// and a literal run to the bytes the stream still has.
bool ExpandRuns(const uint8_t* pos, const uint8_t* end, uint8_t* out, size_t n) {
    size_t filled = 0;
    while (filled < n) {
        if (pos >= end) {
            return false;
        }
        const uint8_t control = *pos++;
        // The top bit of the control byte selects a repeated byte over a literal run; the low
        // seven bits code the length. Codes 0 to 124 mean 1 to 125, so 0x85 repeats the next byte
        // 6 times. Codes 125 to 127 announce 1 to 3 length bytes, high byte first: 0x7E 0x01 0x2C
        // starts a literal run of 300 bytes.
        size_t length = control & 0x7Fu;
        if (length <= 124) {
            ++length;
        } else {
            const size_t lengthBytes = length - 124;
            if (static_cast<size_t>(end - pos) < lengthBytes) {
                return false;
            }
            length = 0;
            for (size_t k = 0; k < lengthBytes; ++k) {
                length = (length << 8) | *pos++;
            }
            // Left at 0, a literal run would give `take` 0 below and be refused as an ended
            // stream.
            length = std::max<size_t>(length, 1);
        }
        const size_t wanted = std::min(length, n - filled);
        if (control & 0x80u) {
            if (pos >= end) {
                return false;
            }
            std::memset(out + filled, *pos++, wanted);
            filled += wanted;
        } else {
            // A literal run cut off by the stream's end still copies what is there; the strip is
            // then not full, so the next turn finds no control byte and returns false.
            const size_t take = std::min(wanted, static_cast<size_t>(end - pos));
            if (take == 0) {
                return false;
            }
            std::memcpy(out + filled, pos, take);
            pos += take;
            filled += take;
        }
    }
    return true;
}

// The rebuilt rows are computed eight bytes at a time: no sum below carries into the next byte.
constexpr uint64_t kBytes(uint8_t b) {
    return 0x0101010101010101ull * b;
}

uint64_t Load(const uint8_t* p) {
    uint64_t v;
    // memcpy puts no alignment demand on `p`. Byte order does not matter, because the arithmetic
    // treats the eight bytes alike and Store undoes Load.
    std::memcpy(&v, p, 8);
    return v;
}

void Store(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// Strip widths are multiples of 16 bytes.
void RebuildHalfResShading(uint8_t* strip, size_t width) {
    // Row 13 is the last odd row with a neighbour below it in the strip; row 15 keeps the shade it
    // was sent with.
    for (int r = 1; r <= 13; r += 2) {
        const uint8_t* above = strip + static_cast<size_t>(r - 1) * width;
        const uint8_t* below = above + 2 * width;
        uint8_t* row = strip + static_cast<size_t>(r) * width;
        for (size_t x = 0; x < width; x += 8) {
            // Two five-bit shades add up to at most 62, which stays inside the byte; the bit that
            // the shift moves in from the next byte is masked off. Row byte 0xA3 between shades 10
            // and 13 keeps 0xA0 and takes 23 >> 1 = 11, giving 0xAB.
            const uint64_t sum =
                (Load(above + x) & kBytes(0x1F)) + (Load(below + x) & kBytes(0x1F));
            Store(row + x, (Load(row + x) & kBytes(0xE0)) | ((sum >> 1) & kBytes(0x1F)));
        }
    }
}

// Byte-wise mean of both nibbles.
uint64_t NibbleMeans(uint64_t a, uint64_t b) {
    // High nibbles are moved down first so that their sum has room. Bytes 0x4A and 0x7C give (4 +
    // 7) >> 1 = 5 and (10 + 12) >> 1 = 11, so 0x5B.
    const uint64_t high = (((a >> 4) & kBytes(0x0F)) + ((b >> 4) & kBytes(0x0F))) >> 1;
    const uint64_t low = ((a & kBytes(0x0F)) + (b & kBytes(0x0F))) >> 1;
    return ((high & kBytes(0x0F)) << 4) | (low & kBytes(0x0F));
}

// Byte-wise sum modulo 256.
uint64_t AddBytes(uint64_t a, uint64_t b) {
    // Adding the low seven bits cannot leave the byte, and the top bits are then added by
    // exclusive or, which drops their carry. 0xF0 + 0x20 gives 0x90 from the low parts, flipped to
    // 0x10.
    return ((a & kBytes(0x7F)) + (b & kBytes(0x7F))) ^ ((a ^ b) & kBytes(0x80));
}

void RebuildNormals(uint8_t* strip, size_t width) {
    const auto addAbove = [&](int r, int distance) {
        uint8_t* row = strip + static_cast<size_t>(r) * width;
        const uint8_t* above = row - static_cast<size_t>(distance) * width;
        for (size_t x = 0; x < width; x += 8) {
            Store(row + x, AddBytes(Load(row + x), Load(above + x)));
        }
    };
    // The order matters: row k + 1 is a difference to row k - 1, which is already final, and row k
    // needs both of them final. Row 0 is stored outright, so the chain runs 2, 1, 4, 3 and so on
    // downwards.
    for (int k = 1; k <= 13; k += 2) {
        addAbove(k + 1, 2);
        const uint8_t* above = strip + static_cast<size_t>(k - 1) * width;
        const uint8_t* below = above + 2 * width;
        uint8_t* row = strip + static_cast<size_t>(k) * width;
        for (size_t x = 0; x < width; x += 8) {
            Store(row + x, NibbleMeans(Load(above + x), Load(below + x)));
        }
    }
    // Row 15 builds on row 14, which is final only after the loop's last turn.
    addAbove(15, 1);
}

// `count` pixels (a multiple of 16) of 4 bytes from `out`: bytes 0, 1, 2 from colour, line and
// shade, normal; byte 3 kept.
void WritePixels(const uint8_t* normal, const uint8_t* lineShade, const uint8_t* colour,
                 uint8_t* out, size_t count) {
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (size_t x = 0; x < count; x += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + x));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lineShade + x));
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(normal + x));
        // Pairing colour with line and normal with zero, then merging the pairs, yields colour,
        // line, normal, 0 for each pixel. The zero lets the old fourth byte be ORed in.
        const __m128i cl[2] = {_mm_unpacklo_epi8(c, l), _mm_unpackhi_epi8(c, l)};
        const __m128i n0[2] = {_mm_unpacklo_epi8(n, zero), _mm_unpackhi_epi8(n, zero)};
        for (int half = 0; half < 2; ++half) {
            const __m128i quads[2] = {_mm_unpacklo_epi16(cl[half], n0[half]),
                                      _mm_unpackhi_epi16(cl[half], n0[half])};
            for (int q = 0; q < 2; ++q) {
                __m128i* at = reinterpret_cast<__m128i*>(out + (x + half * 8 + q * 4) * 4);
                const __m128i old = _mm_loadu_si128(at);
                _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(old, keep), quads[q]));
            }
        }
    }
#else
    for (size_t x = 0; x < count; ++x) {
        out[x * 4] = colour[x];
        out[x * 4 + 1] = lineShade[x];
        out[x * 4 + 2] = normal[x];
    }
#endif
}

}  // namespace

StripDecoder& StripDecoder::ForThisThread() {
    thread_local StripDecoder decoder;
    return decoder;
}

bool StripDecoder::Expand(int lane, const void* stream, unsigned size, int numBlocks, Kind kind) {
    const size_t width = static_cast<size_t>(numBlocks) * kRows;
    std::vector<uint8_t>& strip = mStrips[static_cast<size_t>(lane)];
    // The buffer grows but never shrinks. Rows are packed at the current picture's width, so a
    // narrower picture uses just the front of it.
    if (strip.size() < width * kRows) {
        strip.resize(width * kRows);
    }
    const uint8_t* begin = static_cast<const uint8_t*>(stream);
    if (!ExpandRuns(begin, begin + size, strip.data(), width * kRows)) {
        return false;
    }
    if (kind == kHalfResShading) {
        RebuildHalfResShading(strip.data(), width);
    } else if (kind == kNormals) {
        RebuildNormals(strip.data(), width);
    }
    return true;
}

void StripDecoder::Scatter(uint8_t* const dest[kLanes], int numBlocks, int startBlock,
                           int atlasWidthInBlocks) const {
    // The usual case: all three lanes of the same pixels (normal in byte 2, line and shade in
    // byte 1, colour in byte 0) written together, byte 3 kept.
    const bool whole = dest[0] != nullptr && dest[1] != nullptr && dest[2] != nullptr &&
                       dest[0] == dest[2] + 2 && dest[1] == dest[2] + 1;
    const size_t stripWidth = static_cast<size_t>(numBlocks) * kRows;
    const size_t atlasRowBytes = static_cast<size_t>(atlasWidthInBlocks) * kRows * 4;
    for (int lane = 0; lane < kLanes; ++lane) {
        // With interleaved lanes the turn of lane 2 writes them together, since its `dest` is byte
        // 0 of the pixel, where WritePixels starts.
        if (dest[lane] == nullptr || (whole && lane != 2)) {
            continue;
        }
        for (int r = 0; r < kRows; ++r) {
            const size_t in = static_cast<size_t>(r) * stripWidth;
            // Along one atlas block row the strip's blocks lie side by side; at the atlas's right
            // edge the strip continues at column 0, one block row lower.
            size_t done = 0;
            int block = startBlock;
            int left = numBlocks;
            while (left > 0) {
                const int column = block % atlasWidthInBlocks;
                // In an atlas 8 blocks wide, 5 blocks from block 6 split into a run of 2 at column
                // 6 and a run of 3 at column 0 of the next block row.
                const int run = std::min(left, atlasWidthInBlocks - column);
                uint8_t* out = dest[lane] +
                               (static_cast<size_t>(block / atlasWidthInBlocks) * kRows +
                                static_cast<size_t>(r)) *
                                   atlasRowBytes +
                               static_cast<size_t>(column) * kRows * 4;
                const size_t pixels = static_cast<size_t>(run) * kRows;
                if (whole) {
                    WritePixels(mStrips[0].data() + in + done, mStrips[1].data() + in + done,
                                mStrips[2].data() + in + done, out, pixels);
                } else {
                    const uint8_t* from = mStrips[static_cast<size_t>(lane)].data() + in + done;
                    for (size_t x = 0; x < pixels; ++x) {
                        // Steps over four bytes per pixel and leaves the other lanes as they are.
                        out[x * 4] = from[x];
                    }
                }
                done += pixels;
                block += run;
                left -= run;
            }
        }
    }
}
