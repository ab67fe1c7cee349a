#pragma once
// Builds RIFF and WAV images in memory for the sound tests: little-endian fields, chunks with
// their pad byte, and the "fmt " chunks of PCM, MS-ADPCM and XMA2 data.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wavtest {

inline std::string U16(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string U32(uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}

// Tag, size, data and a pad byte after odd data. `size` overrides the size field when given.
inline std::string Chunk(const std::string& tag, const std::string& data, int64_t size = -1) {
    std::string out = tag + U32(size < 0 ? uint32_t(data.size()) : uint32_t(size)) + data;
    if (data.size() % 2 == 1) {
        out += '\0';
    }
    return out;
}

inline std::string Riff(const std::string& form, std::initializer_list<std::string> chunks) {
    std::string body = form;
    for (const std::string& c : chunks) {
        body += c;
    }
    return Chunk("RIFF", body);
}

// The common part: tag, channels, rate, average bytes per second, block align.
inline std::string FmtCommon(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t avg,
                             uint32_t align) {
    return U16(tag) + U16(channels) + U32(rate) + U32(avg) + U16(align);
}

inline std::string PcmFmt(uint32_t channels, uint32_t rate, uint32_t bits) {
    const uint32_t align = channels * bits / 8;
    return Chunk("fmt ", FmtCommon(1, channels, rate, align * rate, align) + U16(bits));
}

// The standard MS-ADPCM coefficient set.
inline const std::vector<std::pair<int, int>>& StandardCoefficients() {
    static const std::vector<std::pair<int, int>> kSet = {
        {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    return kSet;
}

inline std::string AdpcmFmt(uint32_t channels, uint32_t rate, uint32_t align,
                            uint32_t samples_per_block,
                            const std::vector<std::pair<int, int>>& coefs = StandardCoefficients(),
                            uint32_t extra = 32) {
    std::string data = FmtCommon(2, channels, rate, rate * align / samples_per_block, align) +
                       U16(4) + U16(extra) + U16(samples_per_block) + U16(uint32_t(coefs.size()));
    for (const auto& pair : coefs) {
        data += U16(uint32_t(pair.first) & 0xFFFF) + U16(uint32_t(pair.second) & 0xFFFF);
    }
    return Chunk("fmt ", data);
}

inline std::string Xma2Fmt(uint32_t channels, uint32_t rate, uint32_t bits = 16,
                           uint32_t extra = 34) {
    std::string data = FmtCommon(0x166, channels, rate, 0, 2048) + U16(bits) + U16(extra);
    data += U16(1) + U32(3) + U32(1000) + U32(2048) + U32(0) + U32(1000) + U32(0) + U32(0);
    data += std::string{char(0), char(4)} + U16(1);
    return Chunk("fmt ", data);
}

// n bytes of a pattern that is never all zero, so played data is easy to find in a recording.
inline std::string Pattern(size_t n, unsigned seed = 1) {
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        out[i] = char((i * 7 + seed * 13 + 1) & 0xFF);
    }
    return out;
}

// MS-ADPCM data: the pattern with every block's predictor bytes (one per channel) in 0..6.
inline std::string AdpcmData(uint32_t channels, uint32_t align, size_t n, unsigned seed = 1) {
    std::string out = Pattern(n, seed);
    for (size_t block = 0; block < n; block += align) {
        for (uint32_t c = 0; c < channels && block + c < n; ++c) {
            out[block + c] = char((block / align + c) % 7);
        }
    }
    return out;
}

// A whole PCM WAV file.
inline std::string PcmWav(uint32_t channels, uint32_t rate, uint32_t bits,
                          const std::string& data) {
    return Riff("WAVE", {PcmFmt(channels, rate, bits), Chunk("data", data)});
}

}  // namespace wavtest
