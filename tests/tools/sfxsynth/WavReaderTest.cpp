/*
 * Decodes WAV files held in strings, most of them made by WavWriter and then altered at fixed byte
 * offsets, and checks the samples or the refusal. Decode walks the chunks in order, needs the
 * format before the data and gives back a single channel.
 */
#include "tools/sfxsynth/WavReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/sfxsynth/WavWriter.h"

namespace {

// RIFF stores its sizes with the lowest byte first. The braces build the string from four
// characters, so zero bytes are kept.
std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

}  // namespace

TEST(WavReader, ReadsWhatTheWriterWritesAndMixesStereoDown) {
    WavSound mono;
    std::string error;
    ASSERT_TRUE(WavReader::Decode(WavWriter::Encode(8000, 1, {1, -2, 300}), &mono, &error))
        << error;
    EXPECT_EQ(mono.samplesPerSecond, 8000u);
    EXPECT_EQ(mono.samples, (std::vector<int16_t>{1, -2, 300}));

    WavSound stereo;
    ASSERT_TRUE(
        WavReader::Decode(WavWriter::Encode(44100, 2, {100, 300, -10, -30}), &stereo, &error))
        << error;
    // Each pair is averaged: (100 + 300) / 2 = 200 and (-10 - 30) / 2 = -20.
    EXPECT_EQ(stereo.samples, (std::vector<int16_t>{200, -20}));

    // A chunk of its own before the samples is stepped over, padding included; a streamed data
    // size (all ones) takes the samples that arrived.
    std::string withList = WavWriter::Encode(8000, 1, {7, 8});
    // The data chunk begins at 12 + 8 + 16 = 36. The new chunk has the odd size 3, so a padding
    // byte follows that its size doesn't count.
    withList.insert(36, "LIST" + Le32(3) + "abc" + std::string(1, '\0'));
    // Counted from the end, the size field lies before the 4 bytes of samples, so the insertion
    // above doesn't move it.
    withList.replace(withList.size() - 8, 4, Le32(0xFFFFFFFFu));
    WavSound listed;
    ASSERT_TRUE(WavReader::Decode(withList, &listed, &error)) << error;
    EXPECT_EQ(listed.samples, (std::vector<int16_t>{7, 8}));
}

TEST(WavReader, RefusesWhatItCannotRead) {
    const std::string good = WavWriter::Encode(8000, 1, {1, 2});
    std::string eightBit = good;
    // Offset 34 holds the bits per sample, and offset 16 below holds the size of the format chunk.
    eightBit[34] = 8;
    std::string longChunk = good;
    longChunk.replace(16, 4, Le32(4000));
    std::string noData = good.substr(0, 36);
    struct Case {
        // A std::string, as the zero bytes in the sizes would end a C string early.
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"", "not a RIFF WAVE file"},
        {"RIFF" + Le32(4) + "AVI ", "not a RIFF WAVE file"},
        {eightBit, "not 16-bit PCM"},
        {longChunk, "chunk \"fmt \" runs past the end of the file"},
        {noData, "no \"data\" chunk"},
        {"RIFF" + Le32(12) + "WAVE" + "data" + Le32(0), "the \"data\" chunk comes before"},
    };
    for (const Case& c : cases) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(WavReader::Decode(c.bytes, &sound, &error)) << c.error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}
