/*
 * Wave files are put together as byte strings from RIFF chunks, handed to the wave loaders as
 * memory, as a stream or as a file on disk, and the finished wave is read back through its format
 * record, data pointer and sample counts. Refusals are checked by exception type, and for streams
 * also by how much is left unread, which shows that the header is judged before the samples are
 * consumed. A second route starts from a wave_buffer, whose kind field decides whether its bytes
 * are raw samples or a whole file image.
 */
#include "morvane/sfx/wave.h"

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <FAudio.h>
#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/sfx/faudio_exception.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/impl/riff/WavBuilder.h"

using namespace wavtest;
namespace sfx = mv::sfx;

namespace {

// Callers that pass a temporary string use just the format record or the byte count afterwards;
// those that look at the samples keep the file string alive.
boost::shared_ptr<const sfx::wave> FromMemory(const std::string& file) {
    return sfx::create_wave_wav(file.data(), file.size());
}

// The fact chunk claims zero samples, so a correct sample count has to come from the block size
// and the data length. data_bytes need not be a multiple of align, which lets a test leave a
// partial block at the end.
std::string AdpcmWav(uint32_t channels, uint32_t align, uint32_t samples_per_block,
                     size_t data_bytes) {
    return Riff("WAVE", {AdpcmFmt(channels, 22050, align, samples_per_block), Chunk("fact", U32(0)),
                         Chunk("data", AdpcmData(channels, align, data_bytes))});
}

}  // namespace

// The format code here is the library's own: ADPCM reports 4, although its record carries
// wFormatTag 2.
TEST(Wave, SizesAndFormatsOfPlayableWaves) {
    struct Case {
        const char* name;
        std::string file;
        int format;
        uint32_t channels;
        uint32_t bits;
        uint64_t samples;
        float seconds;
    };
    // Sample counts are per channel and drop an incomplete tail. 43 bytes of 16-bit stereo hold 10
    // frames of 4 bytes with 3 bytes left over. For ADPCM, 5120 / 512 gives 10 blocks of 1012
    // samples, and 3172 / 1024 gives 3 whole blocks, so 3036 samples.
    const std::vector<Case> cases = {
        {"pcm16 stereo one second", PcmWav(2, 44100, 16, Pattern(44100 * 4)), 1, 2, 16, 44100,
         1.0f},
        {"pcm8 mono", PcmWav(1, 8000, 8, Pattern(4000)), 1, 1, 8, 4000, 0.5f},
        {"pcm16 with a partial frame", PcmWav(2, 44100, 16, Pattern(4 * 10 + 3)), 1, 2, 16, 10,
         10.0f / 44100},
        {"adpcm mono", AdpcmWav(1, 512, 1012, 5120), 4, 1, 4, 10120, 10120.0f / 22050},
        {"adpcm stereo with a partial block", AdpcmWav(2, 1024, 1012, 3 * 1024 + 100), 4, 2, 4,
         3036, 3036.0f / 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<const sfx::wave> w;
        // The ASSERT form leaves the test on failure, before the null pointer could be
        // dereferenced below.
        ASSERT_NO_THROW(w = FromMemory(c.file));
        EXPECT_EQ(sfx::format(*w), c.format);
        EXPECT_EQ(sfx::channels(*w), c.channels);
        EXPECT_EQ(sfx::bits_per_sample(*w), c.bits);
        EXPECT_EQ(sfx::num_samples(*w), c.samples);
        EXPECT_FLOAT_EQ(sfx::duration(*w), c.seconds);
    }
}

TEST(Wave, KeepsTheDataAndTheAdpcmRecord) {
    // Two blocks of 512 bytes, and no fact chunk, so a file without one must load as well.
    const std::string samples = AdpcmData(1, 512, 1024, 3);
    const std::string file = Riff("WAVE", {AdpcmFmt(1, 22050, 512, 1012), Chunk("data", samples)});
    const auto w = FromMemory(file);
    // Checked with ASSERT because byte_count() sets how many bytes are read from data() further
    // down.
    ASSERT_EQ(w->byte_count(), samples.size());
    EXPECT_EQ(w->decoded_byte_count(), samples.size());
    EXPECT_EQ(std::string(w->data().get(), w->byte_count()), samples);
    // The cast is valid because the common record is the first member of the ADPCM one, so both
    // start at the same address.
    const FAudioADPCMWaveFormat* record =
        reinterpret_cast<const FAudioADPCMWaveFormat*>(w->GetWaveFormatEx());
    EXPECT_EQ(record->wfx.wFormatTag, 2);
    // The 32 extra bytes are two 16-bit fields plus seven coefficient pairs of 4 bytes: 4 + 28.
    EXPECT_EQ(record->wfx.cbSize, 32);
    EXPECT_EQ(record->wSamplesPerBlock, 1012);
    EXPECT_EQ(record->wNumCoef, 7);
    EXPECT_EQ(record->aCoef[5].iCoef1, 460);
    EXPECT_EQ(record->aCoef[5].iCoef2, -208);
    EXPECT_EQ(w->GetXWMAPacketCount(), 0u);
}

// A PCM wave loaded from a file also carries the 32-byte extension, with a coefficient count of
// zero, so code may view either kind through the ADPCM type. The block align is 1 channel * 2
// bytes, and 11025 * 2 gives 22050 bytes per second.
TEST(Wave, PcmRecordHasTheAdpcmShape) {
    const auto w = FromMemory(PcmWav(1, 11025, 16, Pattern(20)));
    const FAudioWaveFormatEx* record = w->GetWaveFormatEx();
    EXPECT_EQ(record->cbSize, 32);
    EXPECT_EQ(record->nBlockAlign, 2);
    EXPECT_EQ(record->nAvgBytesPerSec, 22050u);
    EXPECT_EQ(reinterpret_cast<const FAudioADPCMWaveFormat*>(record)->wNumCoef, 0);
}

// A destination given without its size would be refused at run time for any data at all.
template <class Reader, class = void>
struct TakesDestinationWithoutSize : std::false_type {};
// This specialization is chosen if a call with a reader and a bare char* compiles. If no overload
// fits, substitution fails quietly and the false primary template is used.
template <class Reader>
struct TakesDestinationWithoutSize<Reader, std::void_t<decltype(sfx::create_wave_wav(
                                               std::declval<Reader&>(), std::declval<char*>()))>>
    : std::true_type {};
static_assert(!TakesDestinationWithoutSize<mv::binary_reader>::value,
              "a destination buffer must come with its size");

// The wave uses the caller's memory directly: its data pointer equals the destination, and 64
// bytes of 16-bit mono make 32 samples.
TEST(Wave, DestinationBufferIsBorrowedAndBounded) {
    const std::string samples = Pattern(64);
    const std::string file = PcmWav(1, 8000, 16, samples);
    std::vector<char> destination(64, '\0');
    {
        // The inner scope destroys the wave before the bytes are compared, which shows that
        // letting go of the wave leaves the borrowed buffer intact.
        mv::iterator_reader<const char*> stream(file.data(), file.size());
        const auto w = sfx::create_wave_wav(stream, destination.data(), destination.size());
        EXPECT_EQ(w->data().get(), destination.data());
        EXPECT_EQ(sfx::num_samples(*w), 32u);
    }
    EXPECT_EQ(std::string(destination.begin(), destination.end()), samples);

    // One byte too small, the tightest case that must be refused.
    std::vector<char> small(63, '\0');
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    try {
        sfx::create_wave_wav(stream, small.data(), small.size());
        ADD_FAILURE() << "data larger than the destination accepted";
    } catch (const mv::x_data& x) {
        EXPECT_EQ(*boost::get_error_info<sfx::xt_wave_data_size>(x), 64u);
        EXPECT_EQ(*boost::get_error_info<sfx::xt_destination_size>(x), 63u);
    }
    // All 64 sample bytes are still in the stream, so the size check came before any copying into
    // the small buffer.
    EXPECT_EQ(stream.remaining(), samples.size());
}

// Each file is built to break one rule while the neighbouring fields agree. The misaligned header
// has two 16-bit channels, which need 4 bytes per frame, but states 2, with a byte rate that
// matches the wrong value. The three-channel ADPCM header has a consistent block: (513 - 21) * 2 /
// 3 + 2 = 330 samples, so the channel count is what gets it refused. The 512-byte mono block holds
// 1012 samples, not the 1000 it claims.
TEST(Wave, RefusesFormatsItCannotPlay) {
    const std::string wma = Chunk("fmt ", FmtCommon(0x161, 2, 48000, 12000, 2230) + U16(16));
    const std::string pcm12 = Chunk("fmt ", FmtCommon(1, 1, 8000, 16000, 2) + U16(12));
    const std::string misaligned = Chunk("fmt ", FmtCommon(1, 2, 8000, 16000, 2) + U16(16));
    const std::string no_channels = Chunk("fmt ", FmtCommon(1, 0, 8000, 0, 0) + U16(16));
    const std::string float32 = Chunk("fmt ", FmtCommon(3, 1, 8000, 32000, 4) + U16(32));
    // The data chunk comes last and holds 4096 bytes in every case, which is what makes the
    // remaining count below a fixed number.
    const std::string data = Chunk("data", Pattern(4096));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"xma2", Riff("WAVE", {Xma2Fmt(2, 48000), data})},
        {"xwma", Riff("XWMA", {wma, Chunk("dpds", U32(4096)), data})},
        {"ieee float", Riff("WAVE", {float32, data})},
        {"12-bit pcm", Riff("WAVE", {pcm12, data})},
        {"block align disagrees", Riff("WAVE", {misaligned, data})},
        {"no channels", Riff("WAVE", {no_channels, data})},
        {"rate too low", Riff("WAVE", {PcmFmt(1, 500, 16), data})},
        {"adpcm samples per block disagree", AdpcmWav(1, 512, 1000, 4096)},
        {"adpcm three channels", AdpcmWav(3, 513, 330, 4096)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        mv::iterator_reader<const char*> stream(c.second.data(), c.second.size());
        try {
            sfx::create_wave_wav(stream);
            ADD_FAILURE() << "accepted";
        } catch (const faudio_unsupported_wave_format& x) {
            EXPECT_STREQ(x.what(), "Unsupported Wave format.");
        }
        // Refused on the header: none of the samples were read.
        EXPECT_EQ(stream.remaining(), 4096u);
    }
}

TEST(Wave, RefusesAdpcmBlocksWhosePredictorIsBeyondTheTable) {
    const std::string good = AdpcmData(1, 512, 2048);
    // Four good blocks are followed by a fifth that starts with predictor 7. The table has seven
    // entries, so 6 is the highest valid index. Putting the bad block last means that checking
    // just the first block would not be enough.
    const std::string bad = good + std::string(1, 7) + AdpcmData(1, 512, 511);
    EXPECT_NO_THROW(FromMemory(Riff("WAVE", {AdpcmFmt(1, 22050, 512, 1012), Chunk("data", good)})));
    EXPECT_THROW(FromMemory(Riff("WAVE", {AdpcmFmt(1, 22050, 512, 1012), Chunk("data", bad)})),
                 faudio_unsupported_wave_format);
}

TEST(Wave, ShortDataIsAnEndOfDataFailure) {
    // Header sizes claim a gigabyte of samples; ten bytes are there.
    const std::string body = "WAVE" + PcmFmt(1, 8000, 16) + "data" + U32(1u << 30) + Pattern(10);
    // The stated RIFF size is given separately from the body so that it agrees with the false data
    // size: 4 for the form type, 24 for the fmt chunk, 8 for the data header, then the gigabyte.
    // Without that agreement the file could fail for a different reason.
    const std::string file = Chunk("RIFF", body, 4 + 24 + 8 + (int64_t(1) << 30));
    EXPECT_THROW(FromMemory(file), mv::x_eof);
    mv::iterator_reader<const char*> stream(file.data(), file.size());
    EXPECT_THROW(sfx::create_wave_wav(stream), mv::x_eof);
}

// 400 bytes of 16-bit stereo are 100 frames. A missing file is reported as an open failure,
// distinct from a format refusal.
TEST(Wave, ReadsFilesByPath) {
    TempDir dir;
    const std::string path = dir.write("hit.wav", PcmWav(2, 22050, 16, Pattern(400)));
    const auto w = sfx::create_wave_wav(path.c_str());
    EXPECT_EQ(sfx::num_samples(*w), 100u);
    EXPECT_THROW(sfx::create_wave_wav(dir.file("missing.wav").c_str()), mv::x_file_open);
}

TEST(Wave, Mp3IsRefused) {
    TempDir dir;
    // The file really exists, so the path overload cannot fail merely because it could not open
    // it.
    const std::string path = dir.write("music.mp3", "ID3");
    const std::string bytes = "ID3";
    mv::iterator_reader<const char*> stream(bytes.data(), bytes.size());
    EXPECT_THROW(sfx::create_wave_mp3(stream, 0), faudio_unsupported_wave_format);
    EXPECT_THROW(sfx::create_wave_mp3(path.c_str(), 0), faudio_unsupported_wave_format);
    try {
        // The cast to const void* selects the overload that takes bytes in memory; a const char*
        // is taken as a path. This overload throws the _ext exception with an ADPCM message,
        // unlike the other two.
        sfx::create_wave_mp3(static_cast<const void*>(bytes.data()), bytes.size());
        ADD_FAILURE() << "accepted";
    } catch (const faudio_unsupported_wave_format_ext& x) {
        EXPECT_STREQ(x.what(), "Unsupported ADPCM format");
    }
}

TEST(Wave, BufferBuilders) {
    const sfx::wave_buffer pcm = sfx::alloc_wave_buffer(1, 2, 22050, 16, 100);
    EXPECT_EQ(pcm.size, 400);
    EXPECT_NE(pcm.data.get(), nullptr);
    EXPECT_THROW(sfx::alloc_wave_buffer(4, 2, 22050, 16, 100), faudio_unsupported_wave_format);
    // 64 channels * 4 bytes * 2^30 samples is 2^38 bytes, far more than an int size can hold, so
    // it must fail before allocating.
    EXPECT_THROW(sfx::alloc_wave_buffer(1, 64, 22050, 32, 1 << 30), std::length_error);

    char bytes[8] = {};
    // A given pointer is used as the buffer itself, while null asks the function to allocate.
    const sfx::wave_buffer borrowed = sfx::alloc_compressed_buffer(4, 8, bytes);
    EXPECT_EQ(borrowed.data.get(), bytes);
    EXPECT_EQ(sfx::alloc_compressed_buffer(4, 16, nullptr).size, 16);
    EXPECT_THROW(sfx::alloc_compressed_buffer(2, 8, bytes), faudio_unsupported_wave_format_ext);
}

// Kind 1 wraps the raw samples without copying and gives a record with no extension, unlike PCM
// loaded from a file. Kind 3 parses the buffer as a complete wave file and exposes just its
// samples.
TEST(Wave, CreateWaveFromBuffers) {
    sfx::wave_buffer pcm = sfx::alloc_wave_buffer(1, 2, 22050, 16, 100);
    const auto raw = sfx::create_wave(pcm);
    EXPECT_EQ(raw->data().get(), pcm.data.get());
    EXPECT_EQ(raw->GetWaveFormatEx()->cbSize, 0);
    EXPECT_EQ(raw->GetWaveFormatEx()->nAvgBytesPerSec, 88200u);
    EXPECT_EQ(sfx::num_samples(*raw), 100u);
    EXPECT_EQ(sfx::format(*raw), 1);
    // A record whose block align would not fit an int is refused before it is computed.
    sfx::wave_buffer huge = pcm;
    // Two channels times 2^30 bits is 2^31, one more than a 32-bit int holds.
    huge.bits_per_sample = 1 << 30;
    EXPECT_THROW(sfx::create_wave(huge), faudio_unsupported_wave_format);

    const std::string samples = Pattern(40);
    const std::string file = PcmWav(1, 8000, 16, samples);
    sfx::wave_buffer image = sfx::alloc_compressed_buffer(4, int(file.size()), nullptr);
    std::memcpy(image.data.get(), file.data(), file.size());
    // The buffer is allocated as kind 4 and relabelled once the file has been copied in. The
    // resulting wave covers the 40 sample bytes, not the header, which makes 20 mono samples.
    image.kind = 3;
    const auto moved = sfx::create_wave(image);
    EXPECT_EQ(moved->byte_count(), 40u);
    EXPECT_EQ(std::string(moved->data().get(), 40), samples);
    EXPECT_EQ(sfx::num_samples(*moved), 20u);

    const std::string xma = Riff("WAVE", {Xma2Fmt(2, 48000), Chunk("data", "abcd")});
    sfx::wave_buffer xma_image = sfx::alloc_compressed_buffer(4, int(xma.size()), nullptr);
    std::memcpy(xma_image.data.get(), xma.data(), xma.size());
    xma_image.kind = 3;
    EXPECT_THROW(sfx::create_wave(xma_image), faudio_unsupported_wave_format);
    // The relabelled buffer shows that kind 4 is refused by create_wave, though
    // alloc_compressed_buffer accepts it.
    image.kind = 4;
    EXPECT_THROW(sfx::create_wave(image), faudio_unsupported_wave_format);
}

TEST(Wave, DamagedFilesFailCleanly) {
    // The LIST chunk holds a 3-byte text with a padding byte, so the damage also reaches an
    // optional chunk and the handling of odd sizes.
    const std::string good = Riff("WAVE", {AdpcmFmt(1, 22050, 512, 1012), Chunk("fact", U32(2024)),
                                           Chunk("LIST", "INFOINAM" + U32(3) + "ab" + '\0' + '\0'),
                                           Chunk("data", AdpcmData(1, 512, 1024))});
    int accepted = 0;
    // Either outcome is fine for a damaged file: a wave no larger than its input, or one of the
    // two library exception families. Anything else, such as a standard allocation error, escapes
    // and fails the test.
    auto attempt = [&](const std::string& file) {
        try {
            const auto w = FromMemory(file);
            ++accepted;
            EXPECT_LE(uint64_t(w->byte_count()), file.size());
        } catch (const mv::x_exception&) {
        } catch (const faudio_core_exception&) {
        }
    };
    // Every proper prefix lacks at least the last sample byte, so none may load.
    for (size_t length = 0; length < good.size(); ++length) {
        attempt(good.substr(0, length));
    }
    EXPECT_EQ(accepted, 0);
    // Every header byte set to a few hostile values, one at a time.
    const size_t header = good.size() - 1024;
    for (size_t at = 0; at < header; ++at) {
        for (const char value : {'\0', '\x07', '\x7f', '\xff'}) {
            std::string damaged = good;
            damaged[at] = value;
            attempt(damaged);
        }
    }
    // Some changes do no harm, for example writing zero over a byte that is already zero, so a
    // loader that refused everything would fail here.
    EXPECT_GT(accepted, 0);
}
