#pragma once
// The colour bands of a character's palette: each band is a run of colour indices first..last
// holding the shades of one material, shared by all colour tables. Main thread only.

#include <cstdint>
#include <type_traits>
#include <vector>

class BufferedWriter;
class ChunkReader;

class PaletteMap final {
public:
    struct ColorBandInfo {
        uint8_t first = 0;
        uint8_t last = 0;
        bool noLight = false;     // the band is drawn unlit
        bool noLightAlt = false;  // a second unlit marker kept for the picture tools

        template <class V>
        void Fields(V& v) {
            v(first, 1);
            v(last, 1);
            v(noLight, 1);
            v(noLightAlt, 1);
        }
    };

    void Clear() { mBands.clear(); }
    // u8 count, then per band first, last, noLight, noLightAlt and a name that is dropped.
    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;

    // The first band in map order holding index i; none when no band does.
    const ColorBandInfo* GetInfoByColorIndex(int i) const;
    // Band n clamped to the map; none when the map is empty.
    const ColorBandInfo* GetInfoByBandIndex(int n) const;
    int GetNumBands() const { return static_cast<int>(mBands.size()); }

    std::vector<ColorBandInfo> mBands;
};

static_assert(std::is_trivially_copyable<PaletteMap::ColorBandInfo>::value &&
                  sizeof(PaletteMap::ColorBandInfo) == 4,
              "bands are copied as bytes");
