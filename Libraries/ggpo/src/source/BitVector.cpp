/*
 * Packs and unpacks single bits and 9-bit indices through a cursor that the caller owns. Each
 * write touches one bit and keeps its neighbours, so the buffer need not be zeroed first. The
 * nibblet functions loop over the bit functions, so writing and reading share one bit order.
 */
#include "Libraries/ggpo/src/source/BitVector.h"

#include <cassert>

#include "morvane/poison_clock.h"

namespace ggpo {

void BitVector_SetBit(unsigned char* vector, int* offset) {
    vector[*offset / 8] = static_cast<unsigned char>(vector[*offset / 8] | (1u << (*offset % 8)));
    *offset += 1;
}

void BitVector_ClearBit(unsigned char* vector, int* offset) {
    vector[*offset / 8] = static_cast<unsigned char>(vector[*offset / 8] & ~(1u << (*offset % 8)));
    *offset += 1;
}

void BitVector_WriteNibblet(unsigned char* vector, int nibble, int* offset) {
    assert(nibble >= 0 && nibble < (1 << kNibbleSize) && "nibblet out of range");
    for (int i = 0; i < kNibbleSize; ++i) {
        if (nibble & (1 << i)) {
            BitVector_SetBit(vector, offset);
        } else {
            BitVector_ClearBit(vector, offset);
        }
    }
}

int BitVector_ReadBit(const unsigned char* vector, int* offset) {
    const int value = (vector[*offset / 8] >> (*offset % 8)) & 1;
    *offset += 1;
    return value;
}

int BitVector_ReadNibblet(const unsigned char* vector, int* offset) {
    int nibble = 0;
    for (int i = 0; i < kNibbleSize; ++i) {
        // The i-th bit read gets weight 1 << i: 1, 0, 1 and six zeros give 5.
        nibble |= BitVector_ReadBit(vector, offset) << i;
    }
    return nibble;
}

}  // namespace ggpo
