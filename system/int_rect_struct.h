#pragma once
// A rectangle in whole units, y growing upward. Stored as its fields in order, 4 bytes each, as the
// host holds them; read back with the reader's byte-swap setting.

#include <cstdint>
#include <type_traits>

class BufferedWriter;
class ChunkReader;

struct int_rect_struct {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;

    static const int_rect_struct Zero;

    void ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
};

static_assert(std::is_trivially_copyable<int_rect_struct>::value,
              "int_rect_struct is copied as bytes");
static_assert(sizeof(int_rect_struct) == 16, "int_rect_struct has no padding");
