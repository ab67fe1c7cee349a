/*
 * Walks the chunks of a WAV image held in memory and turns its first data chunk into mono 16-bit
 * samples. Decode takes the channel count and rate from the format chunk, which has to come
 * earlier, then reads each frame through the little-endian helpers and averages its channels. Each
 * failure returns before the output is touched.
 */
#include "tools/sfxsynth/WavReader.h"

namespace {

// The caller checks that four bytes exist at `at`. Going through unsigned char stops bytes from
// 0x80 up being sign-extended over the higher ones. Bytes 22 56 00 00 (hex) give 0x5622, 22050.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

bool WavReader::Decode(const std::string& bytes, WavSound* out, std::string* error) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        *error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t channels = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // Writers that stream leave the data size unknown (all ones): take what arrived.
        const size_t available = bytes.size() - body;
        const size_t length = id == "data" && size > available ? available : size;
        if (length > available) {
            *error = "chunk \"" + id + "\" runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            // The last field read below, the bit depth, occupies bytes 14 and 15 of the chunk.
            if (length < 16) {
                *error = "the \"fmt \" chunk is too short";
                return false;
            }
            const uint16_t format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            const uint16_t bits = U16(bytes, body + 14);
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate < 1000 ||
                rate > 192000) {
                *error = "not 16-bit PCM, mono or stereo, at 1000 to 192000 samples a second";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Without a format chunk `channels` is still 0 and the frame count below would divide
            // by zero.
            if (!haveFormat) {
                *error = "the \"data\" chunk comes before the \"fmt \" chunk";
                return false;
            }
            // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
            const size_t frames = length / (2u * channels);
            out->samplesPerSecond = rate;
            out->samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (uint16_t c = 0; c < channels; ++c) {
                    sum += static_cast<int16_t>(U16(bytes, body + (f * channels + c) * 2));
                }
                // The division truncates towards zero: 100 and -51 give 24.
                out->samples[f] = static_cast<int16_t>(sum / channels);
            }
            return true;
        }
        // Chunks are padded to an even size.
        at = body + length + (length & 1);
    }
    *error = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
    return false;
}
