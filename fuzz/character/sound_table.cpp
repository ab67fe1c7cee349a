// Character sound files over arbitrary bytes: the event table, its choosers and selections (nested
// sub-selections), then the sounds with their embedded WAV images. Byte 0 picks the ChunkReader's
// buffer size. A damaged file must be refused, never read out of bounds; what reads is then
// chosen from the way a play request would, so every index a selection holds is looked at.

#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundTable.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "system/ChunkReader.h"

namespace {

constexpr uint32_t kBufferSizes[] = {1, 7, 64, 65536};

void Use(const SoundTable& table) {
    for (const auto& entry : table.mSounds) {
        for (const SoundChooser& chooser : entry.second.mChoosers) {
            for (int draw = 0; draw < 4; ++draw) {
                const SoundChooser::Selection* s = chooser.ChooseSelection(nullptr);
                FUZZ_CHECK(chooser.selections.empty() == (s == nullptr));
            }
            for (const OneSound& sound : table.mSoundList) {
                chooser.WouldBeInterruptingMyself(sound.sound, table.mSoundList);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint32_t bufferSize =
        kBufferSizes[data[0] % (sizeof(kBufferSizes) / sizeof(kBufferSizes[0]))];
    try {
        mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(data + 1), size - 1);
        ChunkReader reader(bufferSize);
        reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
        const std::shared_ptr<SoundTable> table = SoundTable::Read(reader);
        if (table) {
            Use(*table);
        }
    } catch (const mv::x_exception&) {
        // A stream failure the engine reports through its own family.
    }
    return 0;
}
