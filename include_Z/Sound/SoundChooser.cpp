#include "include_Z/Sound/SoundChooser.h"

#include "include_Z/Character/SlotOpChain.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

SoundChooser::Selection::Selection() = default;
SoundChooser::Selection::~Selection() = default;
SoundChooser::Selection::Selection(Selection&&) noexcept = default;
SoundChooser::Selection& SoundChooser::Selection::operator=(Selection&&) noexcept = default;

bool SoundChooser::Selection::ReadFromFile(ChunkReader& reader, int depth) {
    for (HashAppend& append : appends) {
        if (reader.Read(&append.hash, 4) != 4 || reader.Read(&append.mode, 4) != 4) {
            return false;
        }
    }
    uint8_t flags = 0;
    uint8_t kindByte = 0;
    if (reader.Read(&weight, 4) != 4 || reader.Read(&flags, 1) != 1) {
        return false;
    }
    isGlobal = (flags & 0x01) != 0;
    soundSlotByte = 0;
    volumePercent = 100;
    if ((flags & 0x02) && reader.Read(&soundSlotByte, 1) != 1) {
        return false;
    }
    if ((flags & 0x04) && reader.Read(&volumePercent, 1) != 1) {
        return false;
    }
    uint32_t count = 0;
    if (reader.Read(&kindByte, 1) != 1 || reader.Read(&count, 4) != 4) {
        return false;
    }
    kind = kindByte;
    // Counts come from the file: entries are added as they are read, so a false count cannot
    // reserve more than the file holds.
    soundIndices.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        if (reader.Read(&index, 2) != 2) {
            return false;
        }
        soundIndices.push_back(index);
    }
    if (reader.Read(&count, 4) != 4) {
        return false;
    }
    subSelections.clear();
    if (count != 0 && depth >= kMaxSelectionDepth) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        subSelections.emplace_back();
        if (!subSelections.back().ReadFromFile(reader, depth + 1)) {
            return false;
        }
    }
    return true;
}

SoundChooser::SoundChooser() = default;
SoundChooser::~SoundChooser() = default;
SoundChooser::SoundChooser(SoundChooser&&) noexcept = default;
SoundChooser& SoundChooser::operator=(SoundChooser&&) noexcept = default;

bool SoundChooser::ReadFromFile(ChunkReader& reader) {
    condition.reset();
    uint8_t flags = 0;
    if (reader.Read(&flags, 1) != 1) {
        return false;
    }
    noSelfInterrupt = (flags & 0x02) != 0;
    if (flags & 0x01) {
        condition = std::make_unique<SlotOpChain>();
        if (!condition->ReadFromFile(reader)) {
            return false;
        }
    }
    uint8_t count = 0;
    if (reader.Read(&count, 1) != 1) {
        return false;
    }
    selections.resize(count);
    for (Selection& selection : selections) {
        if (!selection.ReadFromFile(reader)) {
            return false;
        }
    }
    return true;
}
