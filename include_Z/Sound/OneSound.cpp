#include "include_Z/Sound/OneSound.h"

#include <algorithm>

#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

bool OneSound::ReadFromFile(ChunkReader& reader) {
    mWave.clear();
    uint32_t sizes[3] = {};
    if (reader.Read(sizes, sizeof(sizes)) != sizeof(sizes) || sizes[0] == 0) {
        return false;
    }
    // Read in pieces so that a false size cannot reserve more than the file holds.
    uint32_t left = sizes[0];
    uint8_t piece[4096];
    while (left > 0) {
        const uint32_t want = std::min<uint32_t>(left, sizeof(piece));
        if (reader.Read(piece, want) != want) {
            mWave.clear();
            return false;
        }
        mWave.insert(mWave.end(), piece, piece + want);
        left -= want;
    }
    const uint64_t after = static_cast<uint64_t>(reader.GetPosition()) + sizes[1] + sizes[2];
    if (after > UINT32_MAX) {
        mWave.clear();
        return false;
    }
    reader.SetPosition(static_cast<uint32_t>(after));
    return true;
}
