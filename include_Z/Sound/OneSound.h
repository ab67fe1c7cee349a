#pragma once
// One sound of a character's sound list.
//
// TODO: least form: keeps the record's WAV image as bytes; making a playable sound from it
// comes with the sound layer.

#include <cstdint>
#include <vector>

class ChunkReader;

class OneSound final {
public:
    // Reads the record, replacing what it held. False when the stream ran short, the WAV size is
    // 0 or a skipped part passes the end of what can be addressed.
    bool ReadFromFile(ChunkReader& reader);

    const std::vector<uint8_t>& GetWave() const { return mWave; }

private:
    std::vector<uint8_t> mWave;
};
