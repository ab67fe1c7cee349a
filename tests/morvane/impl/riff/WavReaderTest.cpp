/*
 * Opens whole sound files built in memory and checks what the opened reader reports. Opening reads
 * the form type and the fmt chunk, goes on to the data chunk and stops at its first byte, so a
 * test can compare the stream's remaining bytes with the expected offset. Header values are then
 * queried through free functions, while reading data and ascending move the same stream on.
 * Malformed files have to fail during opening, each with a particular exception type or attached
 * detail.
 */
#include "morvane/impl/riff/wav_read.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/riff_failures.h"
#include "tests/morvane/impl/riff/WavBuilder.h"

using namespace wavtest;
namespace riff = mv::riff;

namespace {

// Expected values for one file. The table fills this by position, so a field inserted in the
// middle shifts the ones after it. The data offset counts from the start of the file, and fact and
// packets are 0 where none was read.
struct Header {
    uint32_t tag;
    uint32_t channels;
    uint32_t rate;
    uint32_t bits;
    bool has_fact;
    uint32_t fact;
    uint64_t data_offset;
    uint64_t data_size;
    uint32_t packets;
};

// Builds a mono file whose coefficient list and extra size can be made to disagree. The default of
// 32 covers two 16-bit fields and seven pairs, 4 + 7 * 4. A block of 512 bytes holds 1012 samples:
// 2 in its 7-byte header and 2 in each of the other 505 bytes.
std::string Adpcm(std::vector<std::pair<int, int>> coefs, uint32_t extra = 32) {
    return Riff("WAVE", {AdpcmFmt(1, 22050, 512, 1012, coefs, extra), Chunk("data", "xx")});
}

}  // namespace

TEST(WavReader, ReadsHeadersOfTheSupportedLayouts) {
    const std::string pcm16 = Chunk("fmt ", FmtCommon(1, 2, 44100, 176400, 4) + U16(16));
    const std::string pcm18 = Chunk("fmt ", FmtCommon(1, 1, 8000, 8000, 1) + U16(8) + U16(0));
    const std::string list = Chunk("LIST", "INFOabcd");
    const std::string fact = Chunk("fact", U32(777));
    const std::string dpds = Chunk("dpds", U32(1) + U32(2) + U32(3) + U32(4) + U32(5));
    const std::string wma = Chunk("fmt ", FmtCommon(0x161, 2, 48000, 12000, 2230) + U16(16));
    const std::string data4 = Chunk("data", "abcd");
    struct Case {
        const char* name;
        std::string file;
        Header expect;
    };
    // With a 16-byte fmt chunk the data starts at 12 + 24 + 8 = 44, and chunks in between add
    // their full length: the 16-byte LIST gives 60, and a 12-byte fact as well gives 72. A fact
    // chunk directly after fmt is used, but behind a LIST it is passed over. The dpds chunk adds
    // 28 bytes and holds 20 / 4 = 5 packets.
    const std::vector<Case> cases = {
        {"canonical pcm", Riff("WAVE", {pcm16, data4}), {1, 2, 44100, 16, false, 0, 44, 4, 0}},
        {"pcm fmt of 18", Riff("WAVE", {pcm18, data4}), {1, 1, 8000, 8, false, 0, 46, 4, 0}},
        {"list before data",
         Riff("WAVE", {pcm16, list, data4}),
         {1, 2, 44100, 16, false, 0, 60, 4, 0}},
        {"fact, list",
         Riff("WAVE", {pcm16, fact, list, data4}),
         {1, 2, 44100, 16, true, 777, 72, 4, 0}},
        {"xwma with dpds",
         Riff("XWMA", {wma, dpds, data4}),
         {0x161, 2, 48000, 16, false, 0, 72, 4, 5}},
        {"fact after list reads as absent",
         Riff("WAVE", {pcm16, list, fact, data4}),
         {1, 2, 44100, 16, false, 0, 72, 4, 0}},
        {"odd data",
         Riff("WAVE", {pcm16, Chunk("data", "abc")}),
         {1, 2, 44100, 16, false, 0, 44, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream reads through pointers into the case's string, so that string has to outlive
        // it.
        mv::iterator_reader<const char*> stream(c.file.data(), c.file.size());
        const boost::shared_ptr<riff::wav_reader> w = riff::wav_open(stream);
        EXPECT_EQ(riff::format_tag(*w), c.expect.tag);
        EXPECT_EQ(riff::is_pcm(*w), c.expect.tag == 1);
        EXPECT_EQ(riff::is_xwma(*w), c.expect.tag == 0x161);
        EXPECT_FALSE(riff::is_adpcm(*w));
        EXPECT_FALSE(riff::is_xma2(*w));
        EXPECT_EQ(riff::channels(*w), c.expect.channels);
        EXPECT_EQ(riff::samples_per_sec(*w), c.expect.rate);
        EXPECT_EQ(riff::bits_per_sample(*w), c.expect.bits);
        EXPECT_EQ(riff::has_fact(*w), c.expect.has_fact);
        // Despite its name, file_size gives the value stored in the fact chunk, such as 777, and 0
        // without one.
        EXPECT_EQ(riff::file_size(*w), c.expect.fact);
        EXPECT_EQ(riff::data_global_offset(*w), c.expect.data_offset);
        EXPECT_EQ(riff::data_size(*w), c.expect.data_size);
        EXPECT_EQ(riff::xwma_packet_count(*w), c.expect.packets);
        EXPECT_EQ(riff::xma2_block_count(*w), 0u);
        // In the odd-sized case the 4 remaining bytes are 3 of data and the pad.
        EXPECT_EQ(stream.remaining(), c.file.size() - c.expect.data_offset);
    }
}

TEST(WavReader, PacketTableHoldsItsValues) {
    const std::string file =
        Riff("XWMA", {Chunk("fmt ", FmtCommon(0x162, 1, 44100, 6000, 2230) + U16(16)),
                      Chunk("dpds", U32(4096) + U32(8192) + U32(9000)), Chunk("data", "ab")});
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    const auto w = riff::wav_open(stream);
    // The count follows from the chunk's size: 12 bytes of 4-byte values make 3 entries.
    ASSERT_EQ(riff::xwma_packet_count(*w), 3u);
    const boost::shared_array<uint32_t> table = riff::xwma_decoded_packet_cumulative_bytes(*w);
    EXPECT_EQ(table[0], 4096u);
    EXPECT_EQ(table[2], 9000u);
}

TEST(WavReader, ReadsTheAdpcmCoefficients) {
    const std::string file = Adpcm(StandardCoefficients());
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    const auto w = riff::wav_open(stream);
    EXPECT_TRUE(riff::is_adpcm(*w));
    EXPECT_EQ(riff::bits_per_sample(*w), 4u);
    EXPECT_EQ(riff::block_align(*w), 512u);
    EXPECT_EQ(riff::adpcm_samples_per_block(*w), 1012u);
    ASSERT_EQ(riff::adpcm_num_coef(*w), 7u);
    int16_t a = 0;
    int16_t b = 0;
    // Index 6 is the last of the seven pairs. Its -232 is stored as the 16-bit value 65304 and has
    // to come back negative.
    riff::adpcm_get_coef(*w, 6, &a, &b);
    EXPECT_EQ(a, 392);
    EXPECT_EQ(b, -232);
    riff::adpcm_get_coef(*w, 1, &a, &b);
    EXPECT_EQ(a, 512);
    EXPECT_EQ(b, -256);
}

TEST(WavReader, ReadsTheXma2Fields) {
    const std::string file = Riff("WAVE", {Xma2Fmt(2, 48000), Chunk("data", "xy")});
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    const auto w = riff::wav_open(stream);
    EXPECT_TRUE(riff::is_xma2(*w));
    EXPECT_EQ(riff::xma2_num_streams(*w), 1u);
    EXPECT_EQ(riff::xma2_channel_mask(*w), 3u);
    EXPECT_EQ(riff::xma2_samples_encoded(*w), 1000u);
    EXPECT_EQ(riff::xma2_bytes_per_block(*w), 2048u);
    EXPECT_EQ(riff::xma2_play_length(*w), 1000u);
    // The value comes from the second of the two single bytes, 0 and 4, near the end of the fmt
    // data.
    EXPECT_EQ(riff::xma2_encoder_version(*w), 4u);
    EXPECT_EQ(riff::xma2_block_count(*w), 1u);
}

TEST(WavReader, DataStreamDeliversExactlyTheData) {
    const std::string file = PcmWav(1, 8000, 8, "hello") + Chunk("JUNK", "trailing");
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    const auto w = riff::wav_open(stream);
    char out[16];
    // Five bytes arrive although 16 were asked for, so the pad byte and the JUNK chunk stay out of
    // reach.
    EXPECT_EQ(riff::data_reader(*w)->read(out, 16), 5u);
    EXPECT_EQ(std::string(out, 5), "hello");
    // A second data_reader does not start over. The position belongs to the opened file, which the
    // first read left at the end of the data.
    EXPECT_THROW(riff::data_reader(*w)->read(out, 1), riff::x_eof);
    // Ascending leaves the stream at the first byte after the RIFF chunk (past the data's pad).
    riff::ascend(*w);
    // What remains is the JUNK chunk, 8 bytes of header and 8 of data.
    EXPECT_EQ(stream.remaining(), 16u);
}

TEST(WavReader, RefusesMalformedHeaders) {
    const std::string pcm = PcmFmt(1, 8000, 16);
    std::vector<std::pair<int, int>> eight = StandardCoefficients();
    // Eight pairs need 4 + 8 * 4 = 36 extra bytes, so an extra size of 32 cannot hold them.
    eight.push_back({1, 1});
    struct Case {
        const char* name;
        std::string file;
        std::function<void(const boost::exception&)> check;
    };
    // The argument is a null pointer that only carries a type: decltype reads it and nothing is
    // dereferenced. The dynamic_cast also accepts classes derived from that type.
    auto is = [](auto* type) {
        return [](const boost::exception& x) {
            EXPECT_NE(dynamic_cast<const std::remove_pointer_t<decltype(type)>*>(&x), nullptr);
        };
    };
    // A failed ASSERT returns from this lambda alone, before a missing tag is dereferenced, and
    // the loop goes on with the next case. The captured pointers are copies, which is enough for
    // string literals.
    auto tags = [](const char* expected, const char* got) {
        return [=](const boost::exception& x) {
            ASSERT_NE(dynamic_cast<const riff::x_data*>(&x), nullptr);
            ASSERT_NE(boost::get_error_info<riff::xt_expected_tag>(x), nullptr);
            EXPECT_EQ(riff::to_string(*boost::get_error_info<riff::xt_expected_tag>(x)), expected);
            ASSERT_NE(boost::get_error_info<riff::xt_got_tag>(x), nullptr);
            EXPECT_EQ(riff::to_string(*boost::get_error_info<riff::xt_got_tag>(x)), got);
        };
    };
    // A refused format is a failure of the reader's construction itself.
    auto bad_format = [](const boost::exception& x) {
        // ADPCM formats are refused with this same type, so the cases for both formats share the
        // check.
        EXPECT_NE(dynamic_cast<const riff::x_bad_xma2*>(&x), nullptr);
        const char* const* function = boost::get_error_info<boost::throw_function>(x);
        ASSERT_NE(function, nullptr);
        EXPECT_NE(std::string(*function).find("wav_reader::wav_reader("), std::string::npos)
            << *function;
    };
    // The fmt chunk has to come first, so a LIST before it is a tag mismatch, while a LIST after
    // it is skipped until the RIFF chunk ends without data. A 14-byte fmt stops before the bits
    // field and gives the chunk's own x_eof. In the last case the two extra bytes lie behind the
    // RIFF chunk, yet a header is still read after fmt and runs out of input.
    const std::vector<Case> cases = {
        {"not riff", "RIFX" + U32(4) + "WAVE", tags("RIFF", "RIFX")},
        {"list first", Riff("WAVE", {Chunk("LIST", "INFO"), pcm}), tags("fmt ", "LIST")},
        {"xma2 bits", Riff("WAVE", {Xma2Fmt(2, 48000, 8), Chunk("data", "")}), bad_format},
        {"xma2 extra", Riff("WAVE", {Xma2Fmt(2, 48000, 16, 22), Chunk("data", "")}), bad_format},
        {"adpcm extra", Adpcm(StandardCoefficients(), 30), bad_format},
        {"adpcm eight pairs", Adpcm(eight, 32), bad_format},
        {"fmt too short", Riff("WAVE", {Chunk("fmt ", FmtCommon(1, 1, 8000, 8000, 1))}),
         is((riff::x_eof*)nullptr)},
        {"no data", Riff("WAVE", {pcm, Chunk("LIST", "INFO")}),
         [](const boost::exception& x) {
             ASSERT_NE(dynamic_cast<const riff::x_chunk_not_found*>(&x), nullptr);
             EXPECT_EQ(riff::to_string(*boost::get_error_info<riff::xt_expected_tag>(x)), "data");
         }},
        {"data past riff", Chunk("RIFF", "WAVE" + pcm + Chunk("data", "ab", 100000)),
         is((riff::x_data*)nullptr)},
        {"truncated data header", Riff("WAVE", {pcm}) + "da", is((mv::x_eof*)nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mv::iterator_reader<const char*> stream(c.file.data(), c.file.size());
        try {
            // Opening alone has to raise the failure, since no header value is queried afterwards.
            riff::wav_open(stream);
            ADD_FAILURE() << "accepted";
        } catch (const boost::exception& x) {
            c.check(x);
        }
    }
}
