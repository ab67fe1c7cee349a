#pragma once
// A rectangle in fractional units, y growing upward. Stored as its fields in order, 4 bytes each,
// as the host holds them; read back with the reader's byte-swap setting.

#include <cstdint>
#include <type_traits>

class BufferedWriter;
class ChunkReader;

struct float_rect_struct {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    static const float_rect_struct Zero;

    void ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
};

static_assert(std::is_trivially_copyable<float_rect_struct>::value,
              "float_rect_struct is copied as bytes");
static_assert(sizeof(float_rect_struct) == 16, "float_rect_struct has no padding");
