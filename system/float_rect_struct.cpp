/*
 * Reads and writes the four edges as 4-byte values in the order top, bottom, left, right; both
 * methods must agree on that order.
 */
#include "system/float_rect_struct.h"

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

const float_rect_struct float_rect_struct::Zero = {};

void float_rect_struct::ReadFromFile(ChunkReader& reader) {
    reader.Read(&top, 4);
    reader.Read(&bottom, 4);
    reader.Read(&left, 4);
    reader.Read(&right, 4);
}

void float_rect_struct::WriteToFile(BufferedWriter& writer) const {
    writer.Write(&top, 4);
    writer.Write(&bottom, 4);
    writer.Write(&left, 4);
    writer.Write(&right, 4);
}
