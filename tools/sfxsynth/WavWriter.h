#pragma once
// Writes 16-bit PCM samples as a RIFF WAVE file: a "fmt " chunk (format 1) and one "data" chunk,
// little-endian, interleaved when there is more than one channel. Any thread.

#include <cstdint>
#include <string>
#include <vector>

class WavWriter final {
public:
    // The whole file's bytes.
    static std::string Encode(uint32_t samplesPerSecond, uint16_t channels,
                              const std::vector<int16_t>& samples);
    // False with `error` naming the file when it cannot be written.
    static bool Write(const std::string& path, uint32_t samplesPerSecond, uint16_t channels,
                      const std::vector<int16_t>& samples, std::string* error);
};
