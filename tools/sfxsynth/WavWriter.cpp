/*
 * Builds a complete WAV image in memory, with the header sizes computed from the sample count, and
 * writes it to a file in one call.
 */
#include "tools/sfxsynth/WavWriter.h"

#include <fstream>

namespace {

// Appends the low `bytes` bytes of `value`, lowest first, whatever the machine's own byte order.
void Put(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

std::string WavWriter::Encode(uint32_t samplesPerSecond, uint16_t channels,
                              const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: "WAVE", the format chunk's header and 16-byte
    // body, the data header and the samples. For 11025 mono samples that is 36 + 22050 = 22086.
    Put(&out, 4 + 8 + 16 + 8 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(&out, 16, 4);
    Put(&out, 1, 2);  // PCM
    Put(&out, channels, 2);
    Put(&out, samplesPerSecond, 4);
    // Bytes per second: 22050 mono gives 44100.
    Put(&out, samplesPerSecond * blockAlign, 4);
    Put(&out, blockAlign, 2);
    Put(&out, 16, 2);
    out += "data";
    Put(&out, dataBytes, 4);
    for (int16_t sample : samples) {
        Put(&out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

bool WavWriter::Write(const std::string& path, uint32_t samplesPerSecond, uint16_t channels,
                      const std::vector<int16_t>& samples, std::string* error) {
    const std::string bytes = Encode(samplesPerSecond, channels, samples);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
