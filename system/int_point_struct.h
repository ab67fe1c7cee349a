#pragma once
// A point in whole units. Stored as its fields in order, 4 bytes each, as the host
// holds them; read back with the reader's byte-swap setting.

#include <cstdint>
#include <type_traits>

class BufferedWriter;
class ChunkReader;

struct int_point_struct {
    int32_t x = 0;
    int32_t y = 0;

    static const int_point_struct Zero;

    void ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
};

static_assert(std::is_trivially_copyable<int_point_struct>::value,
              "int_point_struct is copied as bytes");
static_assert(sizeof(int_point_struct) == 8, "int_point_struct has no padding");
