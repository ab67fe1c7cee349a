#pragma once
// Audio data as stored (PCM or MS-ADPCM) with the format record FAudio needs for a source voice.
// The sound layer decodes nothing: FAudio decodes MS-ADPCM itself. Waves are made once, then
// shared read-only by every sound over them, from any thread. Every builder checks that the
// format is one FAudio can play within the data (channels, rate, bits, block layout) and throws
// faudio_unsupported_wave_format ("Unsupported Wave format.") otherwise; header failures of the
// WAV data go to the failure sink (the WAV reader's x_ family), and short data is x_eof.

#include <cstddef>
#include <cstdint>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/boost_fwd.h"

struct FAudioWaveFormatEx;

namespace mv {

class binary_reader;

namespace sfx {

// Destroyed through the shared pointer that made it with its concrete type.
class wave {
public:
    // The wave's format record (a 50-byte MS-ADPCM-shaped record for WAV data, 18 bytes else).
    virtual const FAudioWaveFormatEx* GetWaveFormatEx() const = 0;
    virtual uint32_t GetXWMAPacketCount() const { return 0; }
    virtual boost::shared_array<uint32_t> GetXWMADecodedPacketCumulativeBytes() const {
        return boost::shared_array<uint32_t>();
    }

    const boost::shared_ptr<const char>& data() const { return mData; }
    uint32_t byte_count() const { return mByteCount; }
    uint32_t decoded_byte_count() const { return mDecodedByteCount; }

protected:
    wave(boost::shared_ptr<const char> data, uint32_t byte_count)
        : mData(std::move(data)), mByteCount(byte_count), mDecodedByteCount(byte_count) {}
    wave(const wave&) = delete;
    wave& operator=(const wave&) = delete;
    ~wave() = default;

private:
    boost::shared_ptr<const char> mData;
    uint32_t mByteCount;
    uint32_t mDecodedByteCount;
};

// Format codes of format() and kinds of wave_buffer.
constexpr int kFormatPcm = 1;
constexpr int kFormatMp3 = 2;
constexpr int kFormatXma2 = 3;
constexpr int kFormatAdpcm = 4;

struct wave_buffer {
    int kind = 0;
    int channels = 0;
    int samples_per_second = 0;
    int bits_per_sample = 0;
    int num_samples = 0;
    int size = 0;
    boost::shared_ptr<char> data;
};

// Details of a WAV whose data does not fit the caller's destination buffer.
typedef boost::error_info<struct xt_wave_data_size_, uint64_t> xt_wave_data_size;
typedef boost::error_info<struct xt_destination_size_, uint64_t> xt_destination_size;

// WAV data from a stream. With a destination, the samples are read into it and the wave borrows
// it (the caller keeps it alive as long as the wave); a data chunk larger than destination_size is
// an x_data failure carrying both sizes. Without one, the wave owns a copy.
// A destination always comes with its size, so a call that forgets the size cannot compile.
boost::shared_ptr<const wave> create_wave_wav(binary_reader& stream);
boost::shared_ptr<const wave> create_wave_wav(binary_reader& stream, char* destination,
                                              size_t destination_size);
// A WAV file; a file that cannot be opened is x_file_open.
boost::shared_ptr<const wave> create_wave_wav(const char* path);
// A WAV image in memory; the samples are copied.
boost::shared_ptr<const wave> create_wave_wav(const void* data, unsigned long size);
// MP3 is not supported: always throws faudio_unsupported_wave_format (the path variant after
// opening the file), the memory variant faudio_unsupported_wave_format_ext.
boost::shared_ptr<const wave> create_wave_mp3(binary_reader& stream, int unused);
boost::shared_ptr<const wave> create_wave_mp3(const char* path, int unused);
boost::shared_ptr<const wave> create_wave_mp3(const void* data, unsigned long size);

// A PCM buffer (kind 1 only, else faudio_unsupported_wave_format) of channels x bits x samples / 8
// bytes; std::length_error when that size is negative or does not fit 32 bits.
wave_buffer alloc_wave_buffer(int kind, int channels, int samples_per_second, int bits_per_sample,
                              int num_samples);
// A compressed buffer (kind 4 only, else faudio_unsupported_wave_format_ext) of `size` bytes that
// borrows `data`, or owns a new array when data is null.
wave_buffer alloc_compressed_buffer(int kind, int size, char* data);
// Kind 1: PCM samples as the buffer describes them. Kind 3: a whole WAV image, whose samples are
// moved to the buffer's start. The wave shares the buffer's data.
boost::shared_ptr<const wave> create_wave(wave_buffer& buffer);

// 1 for PCM, 4 for MS-ADPCM, 3 for XMA2; faudio_unsupported_wave_format for other tags.
int format(const wave& w);
uint32_t channels(const wave& w);
uint32_t samples_per_second(const wave& w);
uint32_t bits_per_sample(const wave& w);
// Whole sample frames in the data.
uint64_t num_samples(const wave& w);
float duration(const wave& w);

}  // namespace sfx
}  // namespace mv
