/*
 * Reads and writes the select record as one flat run of raw values, and both directions must keep
 * the same order: flags, the optional assist block, the art sizes, the texts, the name, and a last
 * value behind a presence byte. Small helpers handle single values, length-prefixed texts and
 * counted lists. Reading carries one success flag through every step, so the first short read
 * stops all later ones. Writing clamps each count to what its prefix can hold, so prefix and data
 * agree.
 */
#include "include_Z/Character/CharacterSelectInfo.h"

#include <algorithm>
#include <utility>

#include "include_Z/Character/ZMotion.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

namespace {

// Copies raw bytes into the value, so T must be a plain type with the width the file uses. A
// partial read counts as failure.
template <class T>
bool ReadValue(ChunkReader& reader, T* value) {
    return reader.Read(value, sizeof(T)) == sizeof(T);
}

// One length byte, then that many characters without a terminator, so a text has at most 255. A
// length of 0 succeeds without another read.
bool ReadText(ChunkReader& reader, std::string* text) {
    uint8_t length = 0;
    if (!ReadValue(reader, &length)) {
        return false;
    }
    text->resize(length);
    return length == 0 || reader.Read(&(*text)[0], length) == length;
}

// A longer text is cut to fit the length byte: 300 characters are written as 255 and the first 255
// bytes.
void WriteText(BufferedWriter& writer, const std::string& text) {
    const uint8_t length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    writer.Write(&length, 1);
    writer.Write(text.data(), length);
}

// A u16 count and that many u16 values, added as read.
bool ReadList(ChunkReader& reader, std::vector<uint16_t>* values) {
    uint16_t count = 0;
    if (!ReadValue(reader, &count)) {
        return false;
    }
    // Values are appended one by one, not reserved from the count, so a damaged count near 65535
    // fails at the end of the stream without a large allocation first.
    values->clear();
    for (int i = 0; i < count; ++i) {
        uint16_t value = 0;
        if (!ReadValue(reader, &value)) {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

void WriteList(BufferedWriter& writer, const std::vector<uint16_t>& values) {
    const uint16_t count = static_cast<uint16_t>(std::min<size_t>(values.size(), 65535));
    writer.Write(&count, 2);
    writer.Write(values.data(), 2u * count);
}

}  // namespace

// Defined here because the header only declares ZMotion, and destroying the unique_ptr needs the
// complete type.
CharacterSelectInfo::AssistEntry::AssistEntry() = default;
CharacterSelectInfo::AssistEntry::~AssistEntry() = default;
CharacterSelectInfo::AssistEntry::AssistEntry(AssistEntry&&) noexcept = default;
CharacterSelectInfo::AssistEntry& CharacterSelectInfo::AssistEntry::operator=(
    AssistEntry&&) noexcept = default;

CharacterSelectInfo::CharacterSelectInfo() = default;
CharacterSelectInfo::~CharacterSelectInfo() = default;

bool CharacterSelectInfo::ReadFromFile(ChunkReader& reader) {
    mAssists.clear();
    mValues.clear();
    mTexts.clear();
    mKind1Entry = mKind2Entry = -1;
    mHasShortValue = false;
    mShortValue = 0;
    bool ok = ReadValue(reader, &mSelectFlags);
    if (ok && (mSelectFlags & kHasAssists)) {
        uint16_t count = 0;
        ok = ReadValue(reader, &count);
        for (int i = 0; ok && i < count; ++i) {
            AssistEntry entry;
            entry.motion = std::make_unique<ZMotion>();
            // The operands run left to right, which is the file order; the first failure skips the
            // rest.
            ok = ReadText(reader, &entry.name) && entry.motion->ReadFromFile(reader) &&
                 ReadValue(reader, &entry.kind) && ReadValue(reader, &entry.value) &&
                 ReadList(reader, &entry.values);
            entry.motion->SetAllChargeTimesTo(0);
            // With several entries of the same kind the last one read wins.
            if (entry.kind == 1) {
                mKind1Entry = i;
            } else if (entry.kind == 2) {
                mKind2Entry = i;
            }
            mAssists.push_back(std::move(entry));
        }
        // This list belongs to the assist block and is absent from the stream when kHasAssists is
        // clear.
        ok = ok && ReadList(reader, &mValues);
    }
    ok = ok && ReadValue(reader, &mLargestAssistArtSize);
    for (int32_t& size : mSizes) {
        ok = ok && ReadValue(reader, &size);
    }
    uint16_t texts = 0;
    ok = ok && ReadValue(reader, &texts);
    for (int i = 0; ok && i < texts; ++i) {
        mTexts.emplace_back();
        ok = ReadText(reader, &mTexts.back());
    }
    uint8_t present = 0;
    ok =
        ok && ReadText(reader, &mName) && ReadValue(reader, &mValue) && ReadValue(reader, &present);
    if (ok && present != 0) {
        mHasShortValue = true;
        ok = ReadValue(reader, &mShortValue);
    }
    if (!ok) {
        mAssists.clear();
        mValues.clear();
        mTexts.clear();
        mName.clear();
    }
    return ok;
}

void CharacterSelectInfo::WriteToFile(BufferedWriter& writer) const {
    // The assist bit is derived from the contents, not from mSelectFlags: 0x0B without entries or
    // values is written as 0x03. Values alone still set the bit, with an entry count of 0 before
    // them.
    const bool assists = !mAssists.empty() || !mValues.empty();
    const uint8_t flags =
        static_cast<uint8_t>((mSelectFlags & ~kHasAssists) | (assists ? kHasAssists : 0));
    writer.Write(&flags, 1);
    if (assists) {
        const uint16_t count = static_cast<uint16_t>(std::min<size_t>(mAssists.size(), 65535));
        writer.Write(&count, 2);
        for (size_t i = 0; i < count; ++i) {
            // An entry without a motion writes a default one, since the reader expects a motion in
            // every entry.
            const AssistEntry& entry = mAssists[i];
            WriteText(writer, entry.name);
            (entry.motion ? *entry.motion : ZMotion()).WriteToFile(writer);
            writer.Write(&entry.kind, 1);
            writer.Write(&entry.value, 2);
            WriteList(writer, entry.values);
        }
        WriteList(writer, mValues);
    }
    writer.Write(&mLargestAssistArtSize, 4);
    writer.Write(mSizes.data(), 4 * static_cast<uint32_t>(mSizes.size()));
    const uint16_t texts = static_cast<uint16_t>(std::min<size_t>(mTexts.size(), 65535));
    writer.Write(&texts, 2);
    for (size_t i = 0; i < texts; ++i) {
        WriteText(writer, mTexts[i]);
    }
    WriteText(writer, mName);
    writer.Write(&mValue, 4);
    const uint8_t present = mHasShortValue ? 1 : 0;
    writer.Write(&present, 1);
    if (mHasShortValue) {
        writer.Write(&mShortValue, 2);
    }
}
