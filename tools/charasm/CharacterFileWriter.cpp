/*
 * Serialises a parsed character in one forward pass over a buffered writer. Write measures the
 * select head so that it can put the sprite section's offset in front of it, and WriteSection then
 * emits one definition and calls itself for the children. No field is patched afterwards, so each
 * count, flag or offset must be known before the data it describes, and the order of the calls is
 * the file layout.
 */
#include "tools/charasm/CharacterFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteState.h"
#include "system/BufferedWriter.h"
#include "tools/charasm/CharacterSource.h"

namespace {

void WriteU8(BufferedWriter& w, uint8_t value) {
    w.Write(&value, 1);
}

// The length byte and the text share one cap: a 300-byte string is written as 255 followed by its
// first 255 bytes.
void WriteText(BufferedWriter& w, const std::string& text) {
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    WriteU8(w, length);
    w.Write(text.data(), length);
}

// Copies the value's bytes in host order. Callers with a fixed field width name T explicitly,
// because a deduced type would change the layout.
template <class T>
void WriteValue(BufferedWriter& w, T value) {
    w.Write(&value, sizeof(T));
}

// Only the top section stores the frame list, but children receive the same pointer because their
// states are written against it. It must not be null when `top` is true.
void WriteSection(BufferedWriter& w, const SourceDefinition& def, const AniFrameList* frames,
                  bool top) {
    WriteText(w, def.name);
    WriteValue<uint32_t>(w, def.motionLength);
    WriteU8(w, def.palette ? 1 : 0);
    if (def.palette) {
        def.palette->WriteToFile(w);
    }
    // The count byte and the loop stop at the same 255, so the count matches the entries that
    // follow.
    WriteU8(w, static_cast<uint8_t>(std::min<size_t>(def.ips.size(), 255)));
    for (size_t i = 0; i < def.ips.size() && i < 255; ++i) {
        WriteValue<uint32_t>(w, def.ips[i].first);
        WriteU8(w, def.ips[i].second);
    }
    w.Write(def.slots.data(), static_cast<uint32_t>(sizeof(float) * def.slots.size()));
    // Bit r announces that ratio[r] follows. With entries 0 and 2 present the byte is 1 | 4 = 5,
    // and two chains come after it in index order.
    uint8_t ratioFlags = 0;
    for (size_t r = 0; r < 3; ++r) {
        ratioFlags |= def.ratio[r] ? static_cast<uint8_t>(1u << r) : 0;
    }
    WriteU8(w, ratioFlags);
    for (const std::unique_ptr<SlotOpChain>& chain : def.ratio) {
        if (chain) {
            chain->WriteToFile(w);
        }
    }
    const bool hasFrames = top && !frames->empty();
    WriteU8(w, hasFrames ? 1 : 0);
    if (hasFrames) {
        WriteValue<uint32_t>(w, static_cast<uint32_t>(frames->size()));
        for (const std::unique_ptr<AniFrame>& frame : *frames) {
            frame->WriteToFile(w);
        }
    }
    WriteU8(w, 0);
    WriteValue<uint16_t>(w, static_cast<uint16_t>(def.states.size()));
    for (const std::unique_ptr<SpriteState>& state : def.states) {
        state->WriteToFile(w, frames);
    }
    WriteValue<uint16_t>(w, def.start);
    WriteValue<uint16_t>(w, def.thrown);
    // A negative assist means there is none; then only the 0 byte is written, without an index.
    WriteU8(w, def.assist >= 0 ? 1 : 0);
    if (def.assist >= 0) {
        WriteValue<uint16_t>(w, static_cast<uint16_t>(def.assist));
    }
    WriteU8(w, def.drawFlags);
    WriteU8(w, def.layer);
    def.extent.WriteToFile(w);
    WriteValue<uint32_t>(w, static_cast<uint32_t>(def.children.size()));
    for (const SourceDefinition& child : def.children) {
        // The entry is at offset 0, so the child's section offset is its file position.
        WriteValue<uint32_t>(w, static_cast<uint32_t>(w.GetPosition() + 4));
        WriteSection(w, child, frames, false);
    }
    // No count precedes the names: the parser adds one name with each state, so the state count
    // written earlier covers them too.
    for (const std::string& name : def.stateNames) {
        WriteText(w, name);
    }
}

}  // namespace

bool CharacterFileWriter::Write(const SourceCharacter& character, const std::string& path,
                                std::string* error) {
    BufferedWriter w(path, 1 << 16, true);
    if (!w.IO_OK()) {
        *error = path + ": cannot be written";
        return false;
    }
    // The sprite section follows the select head, whose size is learnt by writing it once
    // where nothing is kept.
    BufferedWriter measure("/dev/null", 256, true);
    character.select.WriteToFile(measure);
    // The 4 is the size of this offset field itself: a select head of 120 bytes puts the sprite
    // section at 124.
    WriteValue<uint32_t>(w, static_cast<uint32_t>(4 + measure.GetPosition()));
    character.select.WriteToFile(w);
    WriteSection(w, character.top, character.frames.get(), true);
    if (!w.Flush(0)) {
        *error = path + ": write failed";
        return false;
    }
    return true;
}
