#pragma once
// Reads a RIFF WAVE file of 16-bit PCM (format 1), mono or stereo, at any rate from 1000 to
// 192000 samples a second, into mono samples (stereo frames are averaged). Chunks other than
// "fmt " and "data" are skipped; every chunk size is checked against the bytes that arrived.
// Any thread.

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    uint32_t samplesPerSecond = 0;
    std::vector<int16_t> samples;
};

class WavReader final {
public:
    // False with `error` saying what is wrong for bytes that are not such a file.
    static bool Decode(const std::string& bytes, WavSound* out, std::string* error);
};
