/*
 * Loads and saves the band list as a count byte and one record per band, and finds bands by colour
 * index or by position. Lookups return pointers into mBands, so changing the list can leave them
 * dangling.
 */
#include "include_Z/Character/PaletteMap.h"

#include <algorithm>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

bool PaletteMap::ReadFromFile(ChunkReader& reader) {
    mBands.clear();
    uint8_t count = 0;
    if (reader.Read(&count, 1) != 1) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ColorBandInfo band;
        uint8_t nameLength = 0;
        if (!RecordFields::Read(&reader, &band) || reader.Read(&nameLength, 1) != 1) {
            // Bands read before the failure stay in the list, so false can leave a partial map.
            return false;
        }
        // Non-zero bytes mean true; a bool must hold 0 or 1.
        band.noLight = reinterpret_cast<const uint8_t&>(band.noLight) != 0;
        band.noLightAlt = reinterpret_cast<const uint8_t&>(band.noLightAlt) != 0;
        char name[256];
        // A one-byte length is at most 255 and fits the buffer. The name is read only to get past
        // it.
        if (reader.Read(name, nameLength) != nameLength) {
            return false;
        }
        mBands.push_back(band);
    }
    return true;
}

void PaletteMap::WriteToFile(BufferedWriter& writer) const {
    // The count is one byte, so bands after the 255th are not written.
    const uint8_t count = static_cast<uint8_t>(std::min<size_t>(mBands.size(), 255));
    writer.Write(&count, 1);
    for (size_t i = 0; i < count; ++i) {
        RecordFields::Write(&writer, mBands[i]);
        const uint8_t nameLength = 0;
        writer.Write(&nameLength, 1);
    }
}

const PaletteMap::ColorBandInfo* PaletteMap::GetInfoByColorIndex(int i) const {
    for (const ColorBandInfo& band : mBands) {
        if (band.first <= i && i <= band.last) {
            return &band;
        }
    }
    return nullptr;
}

const PaletteMap::ColorBandInfo* PaletteMap::GetInfoByBandIndex(int n) const {
    if (mBands.empty()) {
        return nullptr;
    }
    // With 4 bands, -1 gives band 0 and 9 gives band 3.
    n = std::max(0, std::min(n, static_cast<int>(mBands.size()) - 1));
    return &mBands[static_cast<size_t>(n)];
}
