#pragma once
// The bit stream of an Input message: bit n is bit n % 8 of byte n / 8 (least significant first).
// Indices travel as 9-bit "nibblets", least significant bit first (0 .. 511). Every function moves
// `offset` past what it wrote or read; none checks bounds: callers check against the field size
// (writing) or num_bits (reading) first.

namespace ggpo {

constexpr int kNibbleSize = 9;

void BitVector_SetBit(unsigned char* vector, int* offset);
void BitVector_ClearBit(unsigned char* vector, int* offset);
// `nibble` must lie in 0 .. 511.
void BitVector_WriteNibblet(unsigned char* vector, int nibble, int* offset);
int BitVector_ReadBit(const unsigned char* vector, int* offset);
int BitVector_ReadNibblet(const unsigned char* vector, int* offset);

}  // namespace ggpo
