/*
 * Reports that sound tables are readable and forwards the stream; a damaged table comes back null.
 */
#include "include_Z/Sound/SoundTableFiles.h"

#include "include_Z/Sound/SoundTable.h"

#include "morvane/poison_clock.h"

bool SoundTableFiles::ReadsSoundTables() const {
    return true;
}

std::shared_ptr<SoundTable> SoundTableFiles::ReadSoundTable(ChunkReader& reader) {
    return SoundTable::Read(reader);
}
