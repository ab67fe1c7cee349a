/*
 * Encodes three small sample sets, one of them empty, and parses the bytes with the morvane RIFF
 * reader, so that header fields and samples are judged by the code that has to read such files.
 */
#include "tools/sfxsynth/WavWriter.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/binary_reader.h"
#include "morvane/impl/riff/wav_read.h"
#include "morvane/iterator_reader.h"

namespace riff = mv::riff;

TEST(WavWriter, TheGamesReaderReadsTheHeaderAndSamples) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        std::vector<int16_t> samples;
    };
    const Case cases[] = {
        {22050, 1, {0, 1, -1, 32767, -32768, 256}},
        {44100, 2, {100, -100, 7, -7}},
        {8000, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string file = WavWriter::Encode(c.rate, c.channels, c.samples);
        mv::iterator_reader<const char*> stream(file.data(), file.size());
        const auto w = riff::wav_open(stream);
        EXPECT_TRUE(riff::is_pcm(*w));
        EXPECT_EQ(riff::channels(*w), c.channels);
        EXPECT_EQ(riff::samples_per_sec(*w), c.rate);
        EXPECT_EQ(riff::bits_per_sample(*w), 16u);
        // Both values follow from 16-bit samples: stereo at 44100 gives blocks of 4 bytes and
        // 176400 bytes per second.
        EXPECT_EQ(riff::block_align(*w), 2u * c.channels);
        EXPECT_EQ(riff::avg_bytes_per_sec(*w), 2u * c.channels * c.rate);
        ASSERT_EQ(riff::data_size(*w), 2 * c.samples.size());
        std::vector<int16_t> back(c.samples.size());
        for (int16_t& sample : back) {
            unsigned char bytes[2];
            mv::read_bytes(stream, bytes, 2);
            // Samples are stored low byte first: 0x00 then 0x80 makes 32768, which the cast turns
            // into -32768.
            sample = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
        }
        EXPECT_EQ(back, c.samples);
        // Nothing may follow the sample data.
        EXPECT_EQ(stream.remaining(), 0u);
    }
}
