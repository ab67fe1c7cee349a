/*
 * Reads and writes x, then y, as 4-byte values; both methods must keep the same order.
 */
#include "system/float_point_struct.h"

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

const float_point_struct float_point_struct::Zero = {};

void float_point_struct::ReadFromFile(ChunkReader& reader) {
    reader.Read(&x, 4);
    reader.Read(&y, 4);
}

void float_point_struct::WriteToFile(BufferedWriter& writer) const {
    writer.Write(&x, 4);
    writer.Write(&y, 4);
}
