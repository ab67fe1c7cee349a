/*
 * Loads and saves a palette record, looks up values in its colour tables and expands one table
 * into a picture 16 texels wide. Loading fills mTables and mMaxEntries first and mMap last; the
 * lookups and GeneratePaletteTexture then work from those. Table numbers go through TableIndex,
 * which wraps them, so callers need not know how many tables exist. The read and write helpers
 * mirror each other field by field, and a change to one side alone shifts every later byte of the
 * record. Pointers returned by the lookups lead into mTables and end with the next Clear, which
 * ReadFromFile also runs first.
 */
#include "include_Z/Character/Palette.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

namespace {

// Overlay texture names are short file-name parts; longer ones mean a damaged record.
constexpr uint32_t kMaxChowderNameLength = 255;

// Channels are kept as floats from 0 to 255 so that blends lose nothing until Byte packs them
// again.
struct Bgra {
    float channel[4];  // blue, green, red, alpha
};

// The lowest byte is blue: 0xFF102030 gives blue 48, green 32, red 16, alpha 255.
Bgra Unpack(uint32_t c) {
    return Bgra{{static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                 static_cast<float>((c >> 16) & 0xFF), static_cast<float>(c >> 24)}};
}

// A presence byte comes before the chain. Zero is a valid record without a condition and leaves
// the pointer null; any other value must be followed by a chain that reads cleanly.
bool ReadCondition(ChunkReader& reader, std::unique_ptr<SlotOpChain>* condition) {
    uint8_t present = 0;
    if (reader.Read(&present, 1) != 1) {
        return false;
    }
    condition->reset();
    if (present == 0) {
        return true;
    }
    *condition = std::make_unique<SlotOpChain>();
    return (*condition)->ReadFromFile(reader);
}

void WriteCondition(BufferedWriter& writer, const std::unique_ptr<SlotOpChain>& condition) {
    const uint8_t present = condition ? 1 : 0;
    writer.Write(&present, 1);
    if (condition) {
        condition->WriteToFile(writer);
    }
}

// The length is checked before the resize, so a damaged value such as 0x7FFFFFFF is refused
// instead of being allocated. The band count needs no such check, since one byte cannot ask for
// more than 255 entries.
bool ReadChowder(ChunkReader& reader, Palette::ChowderEffect* effect) {
    uint32_t length = 0;
    if (reader.Read(&length, 4) != 4 || length > kMaxChowderNameLength) {
        return false;
    }
    effect->mName.resize(length);
    uint8_t count = 0;
    if (reader.Read(&effect->mName[0], length) != length ||
        reader.Read(&effect->mTextureHash, 4) != 4 || reader.Read(&count, 1) != 1) {
        return false;
    }
    effect->mBands.resize(count);
    return reader.Read(effect->mBands.data(), count) == count &&
           reader.Read(&effect->mMode, 1) == 1 && reader.Read(&effect->mPaletteIndex, 1) == 1 &&
           reader.Read(&effect->mBlendMode, 4) == 4 && reader.Read(&effect->mAnchorHash, 4) == 4 &&
           ReadCondition(reader, &effect->mCondition);
}

void WriteChowder(BufferedWriter& writer, const Palette::ChowderEffect& effect) {
    const uint32_t length = static_cast<uint32_t>(effect.mName.size());
    writer.Write(&length, 4);
    writer.Write(effect.mName.data(), length);
    writer.Write(&effect.mTextureHash, 4);
    // The count is stored in one byte, so a longer list is cut to 255 entries. A plain cast would
    // turn 300 into 44.
    const uint8_t count = static_cast<uint8_t>(std::min<size_t>(effect.mBands.size(), 255));
    writer.Write(&count, 1);
    writer.Write(effect.mBands.data(), count);
    writer.Write(&effect.mMode, 1);
    writer.Write(&effect.mPaletteIndex, 1);
    writer.Write(&effect.mBlendMode, 4);
    writer.Write(&effect.mAnchorHash, 4);
    WriteCondition(writer, effect.mCondition);
}

// The order of reads is the order WriteToFile uses. The 16-bit colour count bounds the first
// allocation to 262140 bytes, and the one-byte counts bound the two lists. On failure the table is
// left half filled, and the caller has to drop it.
bool ReadTable(ChunkReader& reader, Palette::Table* table) {
    uint16_t n = 0;
    if (reader.Read(&n, 2) != 2) {
        return false;
    }
    table->colors.resize(n);
    uint8_t counts[1] = {};
    if (reader.Read(table->colors.data(), 4u * n) != 4u * n ||
        reader.Read(&table->superShadowHi, 4) != 4 || reader.Read(&table->superShadowLo, 4) != 4 ||
        reader.Read(&table->gillShift.a, 1) != 1 || reader.Read(&table->gillShift.b, 1) != 1 ||
        reader.Read(counts, 1) != 1) {
        return false;
    }
    table->redirects.resize(counts[0]);
    // Fields lists just the two bands, so each redirect's record is those followed by its
    // condition. mActive is not stored and stays false after a load.
    for (Palette::PaletteBandRedirect& redirect : table->redirects) {
        if (!RecordFields::Read(&reader, &redirect) ||
            !ReadCondition(reader, &redirect.mCondition)) {
            return false;
        }
    }
    if (reader.Read(counts, 1) != 1) {
        return false;
    }
    table->chowders.resize(counts[0]);
    for (Palette::ChowderEffect& effect : table->chowders) {
        if (!ReadChowder(reader, &effect)) {
            return false;
        }
    }
    return true;
}

// Truncates instead of rounding: 100.9 becomes 100. Callers pass blends of byte values, which stay
// within 0 to 255.
uint8_t Byte(float value) {
    return static_cast<uint8_t>(static_cast<int>(value));
}

}  // namespace

// These members are defaulted here and not in the header because destroying the unique_ptr needs
// the complete SlotOpChain, which the header only forward-declares. The moves are declared
// explicitly since a declared destructor suppresses the implicit ones, and the unique_ptr rules
// out copying when a vector grows.
Palette::PaletteBandRedirect::PaletteBandRedirect() = default;
Palette::PaletteBandRedirect::~PaletteBandRedirect() = default;
Palette::PaletteBandRedirect::PaletteBandRedirect(PaletteBandRedirect&&) noexcept = default;
Palette::PaletteBandRedirect& Palette::PaletteBandRedirect::operator=(
    PaletteBandRedirect&&) noexcept = default;
Palette::ChowderEffect::ChowderEffect() = default;
Palette::ChowderEffect::~ChowderEffect() = default;
Palette::ChowderEffect::ChowderEffect(ChowderEffect&&) noexcept = default;
Palette::ChowderEffect& Palette::ChowderEffect::operator=(ChowderEffect&&) noexcept = default;

Palette::Palette() = default;
Palette::~Palette() = default;

void Palette::Clear() {
    mTables.clear();
    mMap.Clear();
    mMaxEntries = 0;
}

bool Palette::ReadFromFile(ChunkReader& reader) {
    Clear();
    uint16_t count = 0;
    bool ok = reader.Read(&count, 2) == 2 && count > 0;
    // Tables are added as they arrive: a damaged count costs nothing before its bytes fail.
    for (uint16_t i = 0; ok && i < count; ++i) {
        Table table;
        ok = ReadTable(reader, &table);
        if (ok) {
            mMaxEntries = std::max(mMaxEntries, static_cast<int32_t>(table.colors.size()));
            mTables.push_back(std::move(table));
        }
    }
    // The map follows the last table in the stream, so it is read only when every table succeeded;
    // after a failure the reader stands at an unknown position.
    ok = ok && mMap.ReadFromFile(reader);
    if (!ok) {
        Clear();
    }
    return ok;
}

void Palette::WriteToFile(BufferedWriter& writer) const {
    const uint16_t count = static_cast<uint16_t>(mTables.size());
    writer.Write(&count, 2);
    for (const Table& table : mTables) {
        // Caps the count to what its 16-bit field holds. The same n sizes the colour write below,
        // so count and data agree even for a cut table.
        const uint16_t n = static_cast<uint16_t>(std::min<size_t>(table.colors.size(), 65535));
        writer.Write(&n, 2);
        writer.Write(table.colors.data(), 4u * n);
        writer.Write(&table.superShadowHi, 4);
        writer.Write(&table.superShadowLo, 4);
        writer.Write(&table.gillShift.a, 1);
        writer.Write(&table.gillShift.b, 1);
        const uint8_t redirects =
            static_cast<uint8_t>(std::min<size_t>(table.redirects.size(), 255));
        writer.Write(&redirects, 1);
        for (size_t i = 0; i < redirects; ++i) {
            RecordFields::Write(&writer, table.redirects[i]);
            WriteCondition(writer, table.redirects[i].mCondition);
        }
        const uint8_t chowders = static_cast<uint8_t>(std::min<size_t>(table.chowders.size(), 255));
        writer.Write(&chowders, 1);
        for (size_t i = 0; i < chowders; ++i) {
            WriteChowder(writer, table.chowders[i]);
        }
    }
    mMap.WriteToFile(writer);
}

// With three tables, 7 selects table 1 and -2 selects table 0. The empty check must come first, as
// the modulo would otherwise divide by zero.
int Palette::TableIndex(int t) const {
    if (mTables.empty()) {
        return -1;
    }
    return t < 0 ? 0 : t % static_cast<int>(mTables.size());
}

const Palette::Table* Palette::TableFor(const PaletteInfo* info) const {
    const int index = TableIndex(GetIndexFor(info));
    return index < 0 ? nullptr : &mTables[static_cast<size_t>(index)];
}

// An empty table gives null too, so a non-null result points at one colour or more;
// GetNumEntriesFor gives the length for the same info.
const uint32_t* Palette::GetColorPalette(const PaletteInfo* info, bool) const {
    const Table* table = TableFor(info);
    return table && !table->colors.empty() ? table->colors.data() : nullptr;
}

int Palette::GetNumEntriesFor(const PaletteInfo* info) const {
    const Table* table = TableFor(info);
    return table ? static_cast<int>(table->colors.size()) : 0;
}

uint32_t Palette::GetSuperShadowHiColor(const PaletteInfo* info) const {
    const Table* table = TableFor(info);
    return table ? table->superShadowHi : 0;
}

uint32_t Palette::GetSuperShadowLoColor(const PaletteInfo* info) const {
    const Table* table = TableFor(info);
    return table ? table->superShadowLo : 0;
}

const Palette::GillPaletteShiftInfo* Palette::GetGillPaletteShiftInfo(
    const PaletteInfo* info) const {
    const Table* table = TableFor(info);
    return table ? &table->gillShift : nullptr;
}

// Blends from lo to hi by a weight made of two halves: up to 0.5 for a position near the start of
// the band and up to 0.5 for lightness. White at the first index of a band reaches 1 and gives hi;
// black at the last index gives 0 and so lo. Alpha is taken from c unchanged.
uint32_t Palette::MakeSuperShadowColor(uint32_t c, int index, uint32_t hi, uint32_t lo,
                                       const PaletteMap::ColorBandInfo* band) {
    // Without a band there is no position, so the middle of the 0 to 0.5 range is used. A band of
    // a single colour takes this path as well, which avoids dividing by zero.
    float t = 0.25f;
    if (band != nullptr && band->first < band->last) {
        t = (1.0f - static_cast<float>(index - band->first) /
                        static_cast<float>(band->last - band->first)) *
            0.5f;
    }
    const Bgra colour = Unpack(c);
    const float high = std::max({colour.channel[0], colour.channel[1], colour.channel[2]});
    const float low = std::min({colour.channel[0], colour.channel[1], colour.channel[2]});
    const float lightness = (high + low) * 0.5f / 255.0f;
    if (lightness >= 0.0f) {
        t += 0.5f * std::min(lightness, 1.0f);
    }
    // Smoothstep: 0, 0.5 and 1 map to themselves, while values between move towards the nearer
    // end, so 0.25 becomes 0.15625.
    const float h = 3.0f * t * t - 2.0f * t * t * t;
    const Bgra a = Unpack(hi);
    const Bgra b = Unpack(lo);
    uint32_t out = c & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        out |= static_cast<uint32_t>(Byte(a.channel[k] * h + b.channel[k] * (1.0f - h))) << (8 * k);
    }
    return out;
}

// `out` must hold kPaletteTextureBytes, and all of it is written. Without tables, the picture
// stays at its initial fill.
void Palette::GeneratePaletteTexture(int tableNumber, bool superShadow, uint8_t* out) const {
    // Row 0 transparent, the other rows opaque black.
    std::memset(out, 0, kPaletteTextureBytes);
    for (int row = 1; row < kRows; ++row) {
        for (int k = 0; k < kPaletteTexels; ++k) {
            out[(row * kPaletteTexels + k) * 4 + 3] = 255;
        }
    }
    const int index = TableIndex(tableNumber);
    if (index < 0) {
        return;
    }
    const Table& table = mTables[static_cast<size_t>(index)];
    // Colours past the 256th get no row of their own, though a band's ramp can still read them
    // through colourAt.
    const int n = std::min(static_cast<int>(table.colors.size()), kRows);
    // Band colours may name indices past the table: those read as transparent black.
    const auto colourAt = [&](int i, const PaletteMap::ColorBandInfo* band) {
        const uint32_t c =
            i < static_cast<int>(table.colors.size()) ? table.colors[static_cast<size_t>(i)] : 0u;
        return superShadow
                   ? MakeSuperShadowColor(c, i, table.superShadowHi, table.superShadowLo, band)
                   : c;
    };
    const auto putTexel = [](uint8_t* texel, uint32_t c) {
        for (int k = 0; k < 4; ++k) {
            texel[k] = static_cast<uint8_t>(c >> (8 * k));
        }
    };
    // Row 0 gets a colour only in this pass, because the band loop below starts at 1; without
    // super shadow it stays transparent.
    if (superShadow) {
        for (int i = 0; i < n; ++i) {
            const uint32_t c = colourAt(i, mMap.GetInfoByColorIndex(i));
            for (int k = 0; k < kPaletteTexels; ++k) {
                putTexel(out + (i * kPaletteTexels + k) * 4, c);
            }
        }
    }
    // Keeps the last row built across passes of the loop, so further colours of the same band copy
    // it instead of computing the ramp again.
    uint8_t row[kPaletteTexels * 4];
    std::memcpy(row, out, sizeof(row));
    const PaletteMap::ColorBandInfo* previous = nullptr;
    for (int i = 1; i < n; ++i) {
        const PaletteMap::ColorBandInfo* band = mMap.GetInfoByColorIndex(i);
        // A colour in the same band as the one before repeats its row; a colour in no band is
        // its own row whatever came before.
        const bool sameBand = band != nullptr && band == previous;
        previous = band;
        if (!sameBand) {
            if (band != nullptr && band->first < band->last) {
                const int m = band->last - band->first;
                for (int k = 0; k < kPaletteTexels; ++k) {
                    // The ramp runs backwards: texel 0 is the band's last colour and texel 15 its
                    // first. In a band of four colours m is 3, so texel 1 gives v = 2.8 and mixes
                    // 20% of colour first + 2 with 80% of first + 3.
                    const float v = static_cast<float>(15 - k) / 15.0f * static_cast<float>(m);
                    const int j = static_cast<int>(v);
                    const float f = v - static_cast<float>(j);
                    const Bgra a = Unpack(colourAt(band->first + j, band));
                    // At texel 0, j equals m already; the min keeps the second colour inside the
                    // band.
                    const Bgra b = Unpack(colourAt(band->first + std::min(j + 1, m), band));
                    uint8_t* texel = row + k * 4;
                    for (int ch = 0; ch < 4; ++ch) {
                        texel[ch] = Byte(a.channel[ch] * (1.0f - f) + b.channel[ch] * f);
                    }
                    // Alpha shares its byte with the lighting flag: the top bit is noLight, the
                    // low seven bits are the alpha halved. An alpha of 255 is stored as 127, or as
                    // 255 with noLight set.
                    texel[3] = static_cast<uint8_t>((texel[3] >> 1) | (band->noLight ? 128 : 0));
                }
            } else {
                // One colour fills the row, with alpha packed as in the ramp. A colour that
                // belongs to no band counts as unlit.
                uint32_t c = colourAt(i, band);
                const bool unlit = band == nullptr || band->noLight;
                c = (c & 0x00FFFFFFu) |
                    (static_cast<uint32_t>(((c >> 24) >> 1) | (unlit ? 128u : 0u)) << 24);
                for (int k = 0; k < kPaletteTexels; ++k) {
                    putTexel(row + k * 4, c);
                }
            }
        }
        std::memcpy(out + i * kPaletteTexels * 4, row, sizeof(row));
    }
}
