/*
 * Converts scalars to and from fixed-width archive bytes through one msb_codec specialisation per
 * type. Integers share msb_codec_int, while float and double pass through their 32-bit pattern;
 * both end in the load and store helpers. Nothing here checks bounds, so the caller must provide
 * at least width bytes at p.
 */
#pragma once
// Big-endian encodings of the msb archive, shared by its reader and writer. long and unsigned
// long travel as their low 32 bits, double as a single-precision float.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mv {
namespace detail {

constexpr size_t kMsbBlockBytes = 8192;

inline uint16_t load_be16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
inline uint32_t load_be32(const unsigned char* p) {
    // The bytes are widened to uint32_t before shifting, because a byte of 0x80 or more promoted
    // to int would reach the sign bit when shifted by 24.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void store_be16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
inline void store_be32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
// memcpy copies the bit pattern without breaking the aliasing rules; 1.0f gives 0x3F800000, stored
// as 3F 80 00 00.
inline uint32_t float_bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
inline float bits_float(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// One specialisation per scalar type: width in bytes, encode and decode.
template <class T>
struct msb_codec;

// The primary template is only declared, so using a type without a specialisation fails to
// compile.
template <>
struct msb_codec<bool> {
    static constexpr size_t width = 1;
    static void encode(unsigned char* p, bool v) { p[0] = v ? 1 : 0; }
    // Any nonzero byte reads as true, though encode writes only 0 or 1.
    static bool decode(const unsigned char* p) { return p[0] != 0; }
};

// Wire fixes both the encoded width and how the value is extended on reading. Its size must be 2
// or 4, since any width other than 2 takes the 32-bit branch.
template <class T, class Wire>
struct msb_codec_int {
    static constexpr size_t width = sizeof(Wire);
    static void encode(unsigned char* p, T v) {
        if (width == 2) {
            store_be16(p, static_cast<uint16_t>(v));
        } else {
            store_be32(p, static_cast<uint32_t>(v));
        }
    }
    static T decode(const unsigned char* p) {
        if (width == 2) {
            // The cast through Wire restores the sign: short -2 is stored as FF FE, loads as 65534
            // and becomes -2 again as int16_t.
            return static_cast<T>(static_cast<Wire>(load_be16(p)));
        }
        return static_cast<T>(static_cast<Wire>(load_be32(p)));
    }
};

template <>
struct msb_codec<short> : msb_codec_int<short, int16_t> {};
template <>
struct msb_codec<unsigned short> : msb_codec_int<unsigned short, uint16_t> {};
template <>
struct msb_codec<int> : msb_codec_int<int, int32_t> {};
template <>
struct msb_codec<unsigned int> : msb_codec_int<unsigned int, uint32_t> {};
// Takes four bytes whatever the width of the platform's wchar_t.
template <>
struct msb_codec<wchar_t> : msb_codec_int<wchar_t, uint32_t> {};
// Zero-extended on reading, for long too: the archive has no room for the sign.
template <>
struct msb_codec<long> : msb_codec_int<long, uint32_t> {};
template <>
struct msb_codec<unsigned long> : msb_codec_int<unsigned long, uint32_t> {};

template <>
struct msb_codec<float> {
    static constexpr size_t width = 4;
    static void encode(unsigned char* p, float v) { store_be32(p, float_bits(v)); }
    static float decode(const unsigned char* p) { return bits_float(load_be32(p)); }
};

template <>
struct msb_codec<double> {
    static constexpr size_t width = 4;
    static void encode(unsigned char* p, double v) {
        // Narrowing loses precision: 0.1 comes back as the float nearest to it, not as the same
        // double.
        store_be32(p, float_bits(static_cast<float>(v)));
    }
    static double decode(const unsigned char* p) { return bits_float(load_be32(p)); }
};

}  // namespace detail
}  // namespace mv
