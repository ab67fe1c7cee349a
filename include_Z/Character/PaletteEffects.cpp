// Palette's process-wide effect list, its text file, the shader-feature picture and the overlay
// queries: the parts of Palette that the drawing of fighters reads each frame.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/impl/TextMatch.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// The static is built on the first call, so the list can be used whatever order the program's
// globals are initialised in. All callers share this one vector by reference; refilling or
// clearing it leaves earlier pointers to its elements dangling.
std::vector<Palette::PaletteEffect>& Effects() {
    static std::vector<Palette::PaletteEffect> effects;
    return effects;
}

using TextMatch::StartsWith;

// "%f/%f": a number, or the quotient of two; anything else 0.
float Fraction(const char* token) {
    float a = 0.0f;
    float b = 0.0f;
    // sscanf returns how many numbers it converted, which tells the two forms apart: "1/2"
    // converts two and gives 0.5, "12" converts one and gives 12, "3/0" gives 0 instead of
    // infinity.
    const int got = std::sscanf(token, "%f/%f", &a, &b);
    if (got == 2) {
        return b != 0.0f ? a / b : 0.0f;
    }
    return got == 1 ? a : 0.0f;
}

// A hi or lo colour: "PAL" and an index, or three numbers divided by 255. False when the line
// ends first.
bool ReadColour(StringTokenizer* tokens, const char* first, std::array<float, 3>* colour,
                uint8_t* paletteIndex) {
    // The two forms fill different outputs: "PAL" sets only paletteIndex and leaves colour as it
    // was, the three numbers set only colour. An index that is no number becomes 0, and one above
    // 255 wraps in the cast to a byte, so 256 becomes 0.
    if (StartsWith(first, "PAL")) {
        if (!tokens->HasMoreTokens()) {
            return false;
        }
        int index = 0;
        if (std::sscanf(tokens->NextToken(), "%d", &index) != 1) {
            index = 0;
        }
        *paletteIndex = static_cast<uint8_t>(index);
        return true;
    }
    (*colour)[0] = Fraction(first) / 255.0f;
    // Each component may itself be a quotient and is scaled afterwards: "255 128/2 0" gives 1.0,
    // 64/255 (about 0.25) and 0.
    for (int k = 1; k < 3; ++k) {
        if (!tokens->HasMoreTokens()) {
            return false;
        }
        (*colour)[static_cast<size_t>(k)] = Fraction(tokens->NextToken()) / 255.0f;
    }
    return true;
}

// Appends the records of one text line to the effect. NORMAL takes a single token, so several can
// stand on a line, but a colour entry reads all remaining tokens as its options and is therefore
// the last on its line. Starting from an empty effect, "NORMAL NORMAL 255 0 0 0 0 0 51 LOOP" adds
// three records, the third with amount 0.2, and sets the loop start to 2.
void ReadFrameEntries(const char* line, Palette::PaletteEffect* effect) {
    StringTokenizer tokens(line, nullptr);
    while (tokens.HasMoreTokens()) {
        const char* first = tokens.NextToken();
        // Only an opening bracket has to be stepped over. A closing one does no harm, as sscanf
        // stops in front of it and keywords are matched by their beginning.
        if (*first == '[') {
            ++first;
        }
        if (StartsWith(first, "NORMAL")) {
            Palette::EffectPerFrameInfo normal;
            // A NORMAL entry is an ordinary record with amount zero, so it takes up a frame and
            // counts towards the loop start like the others.
            normal.mAmount = 0.0f;
            effect->mFrameInfos.push_back(normal);
            continue;
        }
        Palette::EffectPerFrameInfo record;
        // The hi colour must be read before the lo colour because both take their tokens from the
        // same stream. If the line ends within either, this record is dropped while those already
        // appended stay.
        if (!ReadColour(&tokens, first, &record.mHiColor, &record.mHiPaletteIndex) ||
            !tokens.HasMoreTokens() ||
            !ReadColour(&tokens, tokens.NextToken(), &record.mLoColor, &record.mLoPaletteIndex)) {
            return;
        }
        bool loop = false;
        // Options may come in any order, and a repeated one replaces the earlier value. A token
        // that is no keyword is the amount, on a scale of 0 to 255.
        while (tokens.HasMoreTokens()) {
            const char* option = tokens.NextToken();
            if (StartsWith(option, "LOOP")) {
                loop = true;
            } else if (StartsWith(option, "HIMULT")) {
                record.mHiMult = Fraction(tokens.NextToken());
            } else if (StartsWith(option, "LOMULT")) {
                record.mLoMult = Fraction(tokens.NextToken());
            } else {
                record.mAmount = Fraction(option) / 255.0f;
            }
        }
        // The size before the append is the index this record is about to get. With several LOOP
        // entries in an effect the last one counts.
        if (loop) {
            effect->mLoopStart = static_cast<int32_t>(effect->mFrameInfos.size());
        }
        effect->mFrameInfos.push_back(record);
    }
}

}  // namespace

// Maps a running frame number to a record: null for an effect without records, the first record
// for a negative number. The pointer refers into mFrameInfos and lasts only as long as that vector
// is unchanged.
const Palette::EffectPerFrameInfo* Palette::PaletteEffect::RecordForFrame(int n) const {
    const int count = static_cast<int>(mFrameInfos.size());
    if (count == 0 || n < 0) {
        return count == 0 ? nullptr : &mFrameInfos[0];
    }
    // A loop start at or past the end would leave nothing to repeat: the last record holds.
    const int loop = std::min(std::max(mLoopStart, 0), count - 1);
    // Records before the loop start play once, the rest repeat. With 5 records and loop start 2,
    // frame 7 gives 2 + 5 % 3 = 4 and frame 8 gives 2 + 6 % 3 = 2. The clamp above keeps the
    // divisor at 1 or more.
    if (n >= loop) {
        n = loop + (n - loop) % (count - loop);
    }
    return &mFrameInfos[static_cast<size_t>(n)];
}

// Replaces the whole list. An effect is a line starting with its name, followed by MASK and entry
// lines up to END or the end of the file; an effect cut off by the end of the file is still added.
void Palette::LoadPaletteEffects(const std::shared_ptr<line_by_line_reader>& reader) {
    std::vector<PaletteEffect>& effects = Effects();
    effects.clear();
    const char* line = read_line(reader);
    while (line != nullptr) {
        StringTokenizer head(line, nullptr);
        if (!head.HasMoreTokens()) {
            line = read_line(reader);
            continue;
        }
        const std::string name = head.NextToken();
        ZOutputFunc("Adding palette effect %s\n", name.c_str());
        PaletteEffect effect;
        // Only the hash of the name is kept, so lookups must hash with the same seed, 5381.
        effect.mNameHash = DJB2Hash(name.c_str(), 5381u);
        while ((line = read_line(reader)) != nullptr) {
            StringTokenizer tokens(line, nullptr);
            // Peeking leaves the token in place. Entry lines are handed on whole and split again
            // by ReadFrameEntries.
            const char* first = tokens.PeekToken();
            if (StartsWith(first, "END")) {
                // Reading ahead here gives the outer loop the next name line. At the end of the
                // file line is null instead, which ends both loops.
                line = read_line(reader);
                break;
            }
            if (StartsWith(first, "MASK")) {
                tokens.NextToken();
                // A second MASK line replaces the bands of the first. Band numbers are stored
                // unchecked, because no map is at hand here; UpdateShaderFeatureTexture skips
                // those outside its map.
                effect.mMaskBands.clear();
                while (tokens.HasMoreTokens()) {
                    int band = 0;
                    if (std::sscanf(tokens.NextToken(), "%d", &band) != 1) {
                        band = 0;
                    }
                    effect.mMaskBands.push_back(band);
                }
                continue;
            }
            ReadFrameEntries(line, &effect);
        }
        effects.push_back(std::move(effect));
    }
}

void Palette::ClearPaletteEffects() {
    Effects().clear();
}

const std::vector<Palette::PaletteEffect>& Palette::GetPaletteEffects() {
    return Effects();
}

// Searches in file order, so the first of two effects with the same hash wins. The pointer goes
// stale at the next load or clear.
const Palette::PaletteEffect* Palette::GetPaletteEffectByName(uint32_t hash) {
    for (const PaletteEffect& effect : Effects()) {
        if (effect.mNameHash == hash) {
            return &effect;
        }
    }
    return nullptr;
}

// Table order is the priority. Flags with a condition are refreshed by UpdateShaderFeatureTexture,
// so the answer reflects its last call for this table.
const Palette::ChowderEffect* Palette::FirstActiveChowder(int t) const {
    const int index = TableIndex(t);
    if (index < 0) {
        return nullptr;
    }
    for (const ChowderEffect& effect : mTables[static_cast<size_t>(index)].chowders) {
        if (effect.mActive) {
            return &effect;
        }
    }
    return nullptr;
}

float Palette::GetChowderAnchorMode(int t) const {
    const ChowderEffect* effect = FirstActiveChowder(t);
    return effect && effect->mAnchorHash != 0 ? 1.0f : 0.0f;
}

// The index is scaled to 0..1, so 51 gives 0.2. No active effect gives 0, the same as index 0.
float Palette::GetChowderPaletteIndex(int t) const {
    const ChowderEffect* effect = FirstActiveChowder(t);
    return effect ? static_cast<float>(effect->mPaletteIndex) / 255.0f : 0.0f;
}

int Palette::GetChowderBlendMode(int t) const {
    const ChowderEffect* effect = FirstActiveChowder(t);
    return effect ? effect->mBlendMode : 0;
}

std::string Palette::ChowderTexturePath(const std::string& name) {
    // Separators, drive colons and ".." could lead out of the folder, and an embedded NUL would
    // cut the path short where it is used as a C string. A plain name such as "glow" gives
    // temp/true_color_sprites/chowder_glow.dds.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
        return std::string();
    }
    return "temp/true_color_sprites/chowder_" + name + ".dds";
}

// First refreshes the active flags and the effect hash, then repaints the picture if any of them
// changed. Without a fighter it always repaints, with conditional entries off and no effect mask.
// On false, out is untouched; on true, the new state is already stored, so the caller must use the
// picture now, as an unchanged next call returns false.
bool Palette::UpdateShaderFeatureTexture(int t, SlotValueHolder* fighter, uint32_t effectHash,
                                         uint8_t* out) {
    const int index = TableIndex(t);
    if (index < 0) {
        return false;
    }
    Table& table = mTables[static_cast<size_t>(index)];
    bool changed = fighter == nullptr;
    // An entry without a condition keeps the flag it has. The condition is evaluated even when a
    // change was already found, since each flag must be brought up to date.
    const auto update = [&](bool* active, const std::unique_ptr<SlotOpChain>& condition) {
        if (!condition) {
            return;
        }
        const bool now = fighter != nullptr && fighter->AndAllBooleanOps(condition.get());
        changed = changed || (fighter != nullptr && now != *active);
        *active = now;
    };
    for (PaletteBandRedirect& redirect : table.redirects) {
        update(&redirect.mActive, redirect.mCondition);
    }
    const uint32_t h = fighter != nullptr ? effectHash : 0;
    changed = changed || h != table.lastEffectHash;
    table.lastEffectHash = h;
    for (ChowderEffect& effect : table.chowders) {
        update(&effect.mActive, effect.mCondition);
    }
    if (!changed) {
        return false;
    }
    // Later steps write only some bytes, so remains of an earlier picture have to be cleared
    // first.
    std::memset(out, 0, kFeatureTextureBytes);
    // A row is a colour index and has two texels of four bytes: column 0 for redirects, column 1
    // for masks and overlays. Row 3, column 1 starts at byte (3 * 2 + 1) * 4 = 28.
    const auto texel = [&](int row, int column) { return out + (row * 2 + column) * 4; };
    for (const PaletteBandRedirect& redirect : table.redirects) {
        const PaletteMap::ColorBandInfo* source = mMap.GetInfoByBandIndex(redirect.mSourceBand);
        const PaletteMap::ColorBandInfo* target = mMap.GetInfoByBandIndex(redirect.mTargetBand);
        if (source == nullptr || target == nullptr || source->first > source->last) {
            continue;
        }
        // Stretches the target band over the source band. Source 10..14 onto target 20..28 sends
        // colour 12 (k = 2, x = 0.5) to 24. A source of one colour takes the target's first, which
        // also avoids dividing by zero.
        const int span = source->last - source->first;
        for (int k = 0; k <= span; ++k) {
            const float x = span == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(span);
            uint8_t* p = texel(source->first + k, 0);
            p[1] = static_cast<uint8_t>(
                static_cast<int>(x * static_cast<float>(target->last) +
                                 (1.0f - x) * static_cast<float>(target->first)));
            p[2] = redirect.mActive ? 255 : 0;
        }
    }
    if (h != 0) {
        if (const PaletteEffect* effect = GetPaletteEffectByName(h)) {
            for (int32_t bandIndex : effect->mMaskBands) {
                // Unlike the redirects, whose lookup clamps to the nearest band, a mask band
                // outside the map is skipped.
                if (bandIndex < 0 || bandIndex >= mMap.GetNumBands()) {
                    continue;
                }
                const PaletteMap::ColorBandInfo& band = mMap.mBands[static_cast<size_t>(bandIndex)];
                // The counter is an int because last can be 255; a byte counter would wrap to 0
                // and never pass it.
                for (int row = band.first; row <= band.last; ++row) {
                    texel(row, 1)[2] = 255;
                }
            }
        }
    }
    for (const ChowderEffect& effect : table.chowders) {
        if (!effect.mActive) {
            continue;
        }
        for (uint8_t bandIndex : effect.mBands) {
            if (bandIndex >= mMap.GetNumBands()) {
                continue;
            }
            const PaletteMap::ColorBandInfo& band = mMap.mBands[bandIndex];
            for (int row = band.first; row <= band.last; ++row) {
                uint8_t* p = texel(row, 1);
                // A non-zero first byte means an earlier active effect already owns this texel, so
                // the first in table order wins. Byte 2, the effect mask, is left alone.
                if (p[0] != 0) {
                    continue;
                }
                p[0] = 255;
                p[3] = effect.mMode == 1 ? 64 : (effect.mMode == 2 ? 128 : 0);
            }
        }
    }
    return true;
}
