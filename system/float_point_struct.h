#pragma once
// A point in fractional units. Stored as its fields in order, 4 bytes each, as the host
// holds them; read back with the reader's byte-swap setting.

#include <cstdint>
#include <type_traits>

class BufferedWriter;
class ChunkReader;

struct float_point_struct {
    float x = 0.0f;
    float y = 0.0f;

    static const float_point_struct Zero;

    void ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
};

static_assert(std::is_trivially_copyable<float_point_struct>::value,
              "float_point_struct is copied as bytes");
static_assert(sizeof(float_point_struct) == 8, "float_point_struct has no padding");
