/*
 * Supplies the default sound-file seam: files open through the shell, but no sound tables are
 * read, and Get hands out these defaults until another implementation is installed.
 */
#include "include_Z/Character/SpriteDataSoundFiles.h"

#include <boost/shared_ptr.hpp>

#include "morvane/input_file.h"
#include "system/ChunkReader.h"
#include "system/ShellDataHooks.h"

#include "morvane/poison_clock.h"

namespace {

class NoSoundTables final : public SpriteDataSoundFiles {};

NoSoundTables gNoSoundTables;

}  // namespace

bool SpriteDataSoundFiles::Open(const std::string& gamePath, ChunkReader* reader) {
    // An unbound name returns before the reader is touched, so whatever it had open stays.
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(gamePath);
    if (!file) {
        return false;
    }
    reader->Open(file->open_read(0));
    return reader->FileExists();
}

bool SpriteDataSoundFiles::ReadsSoundTables() const {
    return false;
}

std::shared_ptr<SoundTable> SpriteDataSoundFiles::ReadSoundTable(ChunkReader& /*reader*/) {
    return nullptr;
}

SpriteDataSoundFiles& SpriteDataSoundFiles::Get() {
    return Seam<SpriteDataSoundFiles>::Get(gNoSoundTables);
}
