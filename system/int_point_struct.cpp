/*
 * Loads and stores the two coordinates, x first, 4 bytes each; both methods must keep the same
 * order.
 */
#include "system/int_point_struct.h"

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

const int_point_struct int_point_struct::Zero = {};

void int_point_struct::ReadFromFile(ChunkReader& reader) {
    reader.Read(&x, 4);
    reader.Read(&y, 4);
}

void int_point_struct::WriteToFile(BufferedWriter& writer) const {
    writer.Write(&x, 4);
    writer.Write(&y, 4);
}
