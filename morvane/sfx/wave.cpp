/*
 * Turns WAV data or caller-filled buffers into waves that FAudio can play, and answers questions
 * about their format. The WAV entry points meet in create_from_stream, which parses the header,
 * fills a format record, checks it, reads the samples and checks their ADPCM blocks before a wave
 * is made. create_wave runs the same two checks on a buffer. The record check has to come first,
 * because the block check steps through the data by the record's block align. The query functions
 * at the end work from the finished wave's record and byte counts.
 */
#include "morvane/sfx/wave.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <FAudio.h>
#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/impl/riff/wav_read.h"
#include "morvane/iterator_reader.h"
#include "morvane/null_deleter.h"
#include "morvane/riff_failures.h"
#include "morvane/sfx/faudio_exception.h"
#include "morvane/sfx/impl/wave_adpcm.h"
#include "morvane/sfx/impl/wave_classic.h"
#include "morvane/sfx/impl/wave_xma2.h"

namespace mv {
namespace sfx {

namespace {

// Bytes that follow the 18-byte base record in an adpcm_record, which gives the 50 bytes of the
// full record.
constexpr uint32_t kAdpcmExtraSize = 32;
// Per channel, an MS-ADPCM block starts with a predictor byte, a 2-byte delta and two 2-byte
// samples.
constexpr uint32_t kAdpcmBlockHeaderBytes = 7;

// FAudio trusts the format record when it decodes and plays: a record whose channels, bits and
// block layout disagree would make it read outside the data, or crash on an unknown bit depth.
// FAudio also derives MS-ADPCM's samples per block from the block align, so the two must agree
// for num_samples to describe what it will play.
void check_playable(const FAudioWaveFormatEx& f, uint32_t samples_per_block) {
    const bool rate_ok =
        f.nSamplesPerSec >= FAUDIO_MIN_SAMPLE_RATE && f.nSamplesPerSec <= FAUDIO_MAX_SAMPLE_RATE;
    bool layout_ok = false;
    if (f.wFormatTag == FAUDIO_FORMAT_PCM) {
        const bool bits_ok = f.wBitsPerSample == 8 || f.wBitsPerSample == 16 ||
                             f.wBitsPerSample == 24 || f.wBitsPerSample == 32;
        // For 16-bit stereo the block align must be 2 * 16 / 8 = 4.
        layout_ok = bits_ok && f.nChannels >= 1 && f.nChannels <= FAUDIO_MAX_AUDIO_CHANNELS &&
                    f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
    } else if (f.wFormatTag == FAUDIO_FORMAT_MSADPCM) {
        // The 7 header bytes hold 2 samples and each later byte holds 2 more, so a channel's share
        // of b bytes gives (b - 7) * 2 + 2 = (b - 6) * 2 samples. A mono block of 70 bytes, or a
        // stereo block of 140, must therefore claim 128.
        layout_ok = f.wBitsPerSample == 4 && (f.nChannels == 1 || f.nChannels == 2) &&
                    f.nBlockAlign % f.nChannels == 0 &&
                    f.nBlockAlign / f.nChannels > kAdpcmBlockHeaderBytes &&
                    samples_per_block == (f.nBlockAlign / f.nChannels - 6u) * 2u;
    }
    if (!rate_ok || !layout_ok) {
        throw faudio_unsupported_wave_format();
    }
}

// FAudio indexes its 7-entry coefficient table with each block's predictor bytes (one per
// channel) unchecked, so a wave whose whole blocks carry a larger predictor is refused.
void check_adpcm_blocks(const FAudioWaveFormatEx& f, const char* data, uint64_t size) {
    if (f.wFormatTag != FAUDIO_FORMAT_MSADPCM) {
        return;
    }
    constexpr unsigned char kPredictors = 7;
    // Needs a block align above zero, or the loop would not advance. A trailing partial block is
    // left unchecked: with an align of 70 and 150 bytes, the blocks at 0 and 70 are examined and
    // the last 10 bytes are not.
    for (uint64_t block = 0; block + f.nBlockAlign <= size; block += f.nBlockAlign) {
        for (uint16_t channel = 0; channel < f.nChannels; ++channel) {
            // The cast matters where char is signed: a byte of 0xFF would compare as -1 and pass.
            if (static_cast<unsigned char>(data[block + channel]) >= kPredictors) {
                throw faudio_unsupported_wave_format();
            }
        }
    }
}

// Copies the WAV header's fields into FAudio's base record. extra_size tells FAudio how many bytes
// follow it: 32 when the record heads an adpcm_record, 0 when it stands alone.
FAudioWaveFormatEx common_record(const riff::wav_reader& w, uint16_t extra_size) {
    FAudioWaveFormatEx f;
    f.wFormatTag = static_cast<uint16_t>(riff::format_tag(w));
    f.nChannels = static_cast<uint16_t>(riff::channels(w));
    f.nSamplesPerSec = riff::samples_per_sec(w);
    f.nAvgBytesPerSec = riff::avg_bytes_per_sec(w);
    f.nBlockAlign = static_cast<uint16_t>(riff::block_align(w));
    f.wBitsPerSample = static_cast<uint16_t>(riff::bits_per_sample(w));
    f.cbSize = extra_size;
    return f;
}

// n bytes of the data stream into a new array. When the input is a memory range, what is left of
// it bounds the claim and the array is made once; otherwise it grows only as the data arrives.
boost::shared_ptr<const char> read_owned(binary_reader& stream, uint64_t n,
                                         const iterator_reader<const char*>* memory) {
    if (memory != nullptr) {
        // Fails before the allocation, so a header that claims more than the image holds costs no
        // memory.
        if (n > memory->remaining()) {
            MV_FAIL(mv::x_eof());
        }
        // The array deleter is needed because boost::shared_ptr<char> would otherwise call plain
        // delete on an array.
        boost::shared_ptr<char> bytes(new char[n], std::default_delete<char[]>());
        read_bytes(stream, bytes.get(), static_cast<size_t>(n));
        return bytes;
    }
    auto bytes = boost::make_shared<std::vector<char>>();
    riff::read_growing(stream, n, bytes.get());
    // Aliasing pointer: it points at the bytes but shares ownership of the vector, which lives as
    // long as the wave's data.
    return boost::shared_ptr<const char>(bytes, bytes->data());
}

boost::shared_ptr<const wave> create_from_stream(binary_reader& stream, char* destination,
                                                 size_t destination_size,
                                                 const iterator_reader<const char*>* memory) {
    const boost::shared_ptr<riff::wav_reader> w = riff::wav_open(stream);
    if (!riff::is_pcm(*w) && !riff::is_adpcm(*w)) {
        throw faudio_unsupported_wave_format();
    }
    adpcm_record record;
    // PCM fills only the base record, so the ADPCM fields after it must be zero rather than stack
    // contents.
    std::memset(&record, 0, sizeof record);
    record.wfx = common_record(*w, kAdpcmExtraSize);
    if (riff::is_adpcm(*w)) {
        record.samples_per_block = static_cast<uint16_t>(riff::adpcm_samples_per_block(*w));
        record.num_coef = static_cast<uint16_t>(riff::adpcm_num_coef(*w));
        for (uint32_t i = 0; i < riff::adpcm_num_coef(*w); ++i) {
            riff::adpcm_get_coef(*w, i, &record.coef[i].iCoef1, &record.coef[i].iCoef2);
        }
    }
    check_playable(record.wfx, record.samples_per_block);

    const uint64_t size = riff::data_size(*w);
    binary_reader& samples = *riff::data_reader(*w);
    boost::shared_ptr<const char> data;
    if (destination != nullptr) {
        // Tested before the first sample is read, so a destination that is too small is left
        // untouched.
        if (size > destination_size) {
            MV_FAIL(mv::x_data()) << xt_wave_data_size(size)
                                  << xt_destination_size(destination_size);
        }
        read_bytes(samples, destination, static_cast<size_t>(size));
        // The deleter does nothing, since the memory stays the caller's.
        data.reset(destination, null_deleter());
    } else {
        data = read_owned(samples, size, memory);
    }
    // Runs on the samples already read, so a wave refused here has still overwritten the caller's
    // destination.
    check_adpcm_blocks(record.wfx, data.get(), size);
    const uint32_t bytes = static_cast<uint32_t>(size);
    if (riff::is_adpcm(*w)) {
        return boost::make_shared<wave_adpcm>(data, bytes, record);
    }
    return boost::make_shared<wave_classic>(data, bytes, record);
}

}  // namespace

boost::shared_ptr<const wave> create_wave_wav(binary_reader& stream) {
    return create_from_stream(stream, nullptr, 0, nullptr);
}

// A null destination takes the owning path, and destination_size is then ignored.
boost::shared_ptr<const wave> create_wave_wav(binary_reader& stream, char* destination,
                                              size_t destination_size) {
    return create_from_stream(stream, destination, destination_size, nullptr);
}

// The wave owns a copy of the samples, so the file can be let go on return.
boost::shared_ptr<const wave> create_wave_wav(const char* path) {
    const boost::shared_ptr<binary_reader> file = file_reader(path, "rb");
    return create_wave_wav(*file);
}

boost::shared_ptr<const wave> create_wave_wav(const void* data, unsigned long size) {
    iterator_reader<const char*> stream(static_cast<const char*>(data), size);
    // The reader is passed twice: as the stream to parse and as the bound on how much sample data
    // can be left.
    return create_from_stream(stream, nullptr, 0, &stream);
}

boost::shared_ptr<const wave> create_wave_mp3(binary_reader&, int) {
    throw faudio_unsupported_wave_format();
}

boost::shared_ptr<const wave> create_wave_mp3(const char* path, int unused) {
    // Opened first so that a missing file is reported as x_file_open and not as an unsupported
    // format.
    const boost::shared_ptr<binary_reader> file = file_reader(path, "rb");
    return create_wave_mp3(*file, unused);
}

boost::shared_ptr<const wave> create_wave_mp3(const void* data, unsigned long size) {
    // Kind 2 is not the kind alloc_compressed_buffer takes, so this call raises the _ext
    // exception.
    alloc_compressed_buffer(kFormatMp3, static_cast<int>(size),
                            const_cast<char*>(static_cast<const char*>(data)));
    throw faudio_unsupported_wave_format();
}

wave_buffer alloc_wave_buffer(int kind, int channels, int samples_per_second, int bits_per_sample,
                              int num_samples) {
    if (kind != kFormatPcm) {
        throw faudio_unsupported_wave_format();
    }
    // Worked out in 64 bits and divided last: 2 channels of 16 bits and 1000 samples give 32000
    // bits, or 4000 bytes. The limit is INT32_MAX because wave_buffer keeps its size in an int.
    const int64_t size = int64_t(channels) * bits_per_sample * num_samples / 8;
    if (channels < 0 || bits_per_sample < 0 || num_samples < 0 || size > INT32_MAX) {
        throw std::length_error("alloc_wave_buffer size");
    }
    wave_buffer buffer;
    buffer.kind = kind;
    buffer.channels = channels;
    buffer.samples_per_second = samples_per_second;
    buffer.bits_per_sample = bits_per_sample;
    buffer.num_samples = num_samples;
    buffer.size = static_cast<int>(size);
    // The parentheses zero-fill the array.
    buffer.data = boost::shared_ptr<char>(new char[size](), std::default_delete<char[]>());
    return buffer;
}

// Sets only the kind, size and data; the format fields stay 0. With borrowed data the caller must
// keep the memory alive as long as the buffer or any wave sharing it.
wave_buffer alloc_compressed_buffer(int kind, int size, char* data) {
    if (kind != kFormatAdpcm) {
        throw faudio_unsupported_wave_format_ext();
    }
    if (size < 0) {
        throw std::length_error("alloc_compressed_buffer size");
    }
    wave_buffer buffer;
    buffer.kind = kind;
    buffer.size = size;
    if (data != nullptr) {
        buffer.data.reset(data, null_deleter());
    } else {
        buffer.data = boost::shared_ptr<char>(new char[size](), std::default_delete<char[]>());
    }
    return buffer;
}

// Takes the buffer by non-const reference because a kind 3 image is rearranged in place. The wave
// shares the buffer's memory, so later writes through the buffer change what the wave holds.
boost::shared_ptr<const wave> create_wave(wave_buffer& buffer) {
    FAudioWaveFormatEx f;
    uint32_t samples_per_block = 0;
    uint32_t bytes = 0;
    if (buffer.kind == kFormatPcm) {
        // Bounded first, so the block align below cannot overflow.
        if (buffer.channels <= 0 || buffer.channels > FAUDIO_MAX_AUDIO_CHANNELS ||
            buffer.bits_per_sample <= 0 || buffer.bits_per_sample > 32 || buffer.size < 0) {
            throw faudio_unsupported_wave_format();
        }
        f.wFormatTag = FAUDIO_FORMAT_PCM;
        f.nChannels = static_cast<uint16_t>(buffer.channels);
        // A negative rate turns into a huge unsigned value here, which check_playable refuses as
        // above FAudio's maximum.
        f.nSamplesPerSec = static_cast<uint32_t>(buffer.samples_per_second);
        f.nBlockAlign = static_cast<uint16_t>(buffer.channels * buffer.bits_per_sample / 8);
        f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
        f.wBitsPerSample = static_cast<uint16_t>(buffer.bits_per_sample);
        f.cbSize = 0;
        bytes = static_cast<uint32_t>(buffer.size);
    } else if (buffer.kind == kFormatXma2) {
        if (buffer.size < 0 || !buffer.data) {
            throw faudio_unsupported_wave_format();
        }
        iterator_reader<const char*> stream(buffer.data.get(), static_cast<size_t>(buffer.size));
        const boost::shared_ptr<riff::wav_reader> w = riff::wav_open(stream);
        // Despite the kind's name, the image itself must hold PCM or MS-ADPCM.
        if (riff::is_xma2(*w) || (!riff::is_pcm(*w) && !riff::is_adpcm(*w))) {
            throw faudio_unsupported_wave_format();
        }
        f = common_record(*w, 0);
        samples_per_block = riff::adpcm_samples_per_block(*w);
        // Counted from the start of the image. In a 1000-byte image with samples at 44, the data
        // chunk may claim at most 956 bytes.
        const uint64_t offset = riff::data_global_offset(*w);
        const uint64_t size = riff::data_size(*w);
        if (size > uint64_t(buffer.size) - offset) {
            MV_FAIL(riff::x_eof());
        }
        // The two ranges can overlap, hence memmove. The move overwrites the start of the image,
        // so the header values have to be taken before it.
        std::memmove(buffer.data.get(), buffer.data.get() + offset, static_cast<size_t>(size));
        bytes = static_cast<uint32_t>(size);
    } else {
        throw faudio_unsupported_wave_format();
    }
    check_playable(f, samples_per_block);
    check_adpcm_blocks(f, buffer.data.get(), bytes);
    return boost::make_shared<wave_xma2>(buffer.data, bytes, f);
}

// The answer follows the record's tag, not the buffer kind: create_wave gives a kind 3 wave the
// PCM or MS-ADPCM record of its image.
int format(const wave& w) {
    switch (w.GetWaveFormatEx()->wFormatTag) {
        case FAUDIO_FORMAT_PCM:
            return kFormatPcm;
        case FAUDIO_FORMAT_MSADPCM:
            return kFormatAdpcm;
        case FAUDIO_FORMAT_XMAUDIO2:
            return kFormatXma2;
        default:
            throw faudio_unsupported_wave_format();
    }
}

uint32_t channels(const wave& w) {
    return w.GetWaveFormatEx()->nChannels;
}

uint32_t samples_per_second(const wave& w) {
    return w.GetWaveFormatEx()->nSamplesPerSec;
}

// Describes the stored data, so MS-ADPCM gives 4 and not the width of the decoded samples.
uint32_t bits_per_sample(const wave& w) {
    return w.GetWaveFormatEx()->wBitsPerSample;
}

// Counts frames, not single channel samples. For PCM, 4002 bytes at a block align of 4 give 1000,
// and the 2 odd bytes are dropped.
uint64_t num_samples(const wave& w) {
    const FAudioWaveFormatEx& f = *w.GetWaveFormatEx();
    if (f.wFormatTag == FAUDIO_FORMAT_MSADPCM) {
        // Every builder checked that the record's samples per block is the one this block align
        // implies, which is also all an 18-byte record can tell.
        const uint64_t bits = uint64_t(f.nChannels) * f.wBitsPerSample;
        // Keeps the divisions below from dividing by zero and the unsigned subtraction of 6 from
        // wrapping.
        if (f.nChannels == 0 || f.nBlockAlign / f.nChannels <= 6 || bits == 0) {
            return 0;
        }
        const uint64_t per_block = (f.nBlockAlign / f.nChannels - 6u) * 2u;
        // Only whole blocks count. Stereo data of 1450 bytes with an align of 140 has 10 blocks of
        // 128 frames; at 8 bits a frame the total is 10240 bits, which comes back as 1280 frames.
        const uint64_t total = uint64_t(w.byte_count() / f.nBlockAlign) * per_block * bits;
        return total / 8 * 8 / bits;
    }
    // Whole frames in integers: a float quotient can round up past the data for large waves.
    return f.nBlockAlign == 0 ? 0 : w.decoded_byte_count() / f.nBlockAlign;
}

// In seconds. The builders refuse rates below FAudio's minimum, so the divisor is not zero. Above
// 2^24 frames the float conversion may round the count.
float duration(const wave& w) {
    return static_cast<float>(num_samples(w)) / static_cast<float>(samples_per_second(w));
}

}  // namespace sfx
}  // namespace mv
