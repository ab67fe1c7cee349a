/*
 * Loads and saves a throw record by passing it whole to RecordFields, with no layout spelled out
 * here.
 */
#include "include_Z/Character/ThrowInfo.h"

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

bool ThrowInfo::ReadFromFile(ChunkReader& reader) {
    return RecordFields::Read(&reader, this);
}

void ThrowInfo::WriteToFile(BufferedWriter& writer) const {
    RecordFields::Write(&writer, *this);
}
