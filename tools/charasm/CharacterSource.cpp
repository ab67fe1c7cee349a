/*
 * Turns the line-based text description of a character into a SourceCharacter. The parser first
 * splits the text into comment-free lines, then descends by keyword: ParseDefinition hands
 * palettes, frames and states to their own methods and calls itself for child definitions, while
 * all of them advance one shared line cursor. State names are collected as references and resolved
 * when their definition ends, so a state may be named before it is declared; a frame must be
 * declared before a record uses it. The first failure is kept with its line and ends the parse.
 */
#include "tools/charasm/CharacterSource.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/ProjectileInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Character/impl/TextMatch.h"
#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "system/BufferedReader.h"
#include "system/DJB2Hash.h"
#include "system/DirHelper.h"
#include "tools/charasm/PngPicture.h"

// Defaulted here, where Palette, SlotOpChain and SpriteState are complete types, as destroying the
// unique_ptr members requires.
SourceDefinition::SourceDefinition() = default;
SourceDefinition::~SourceDefinition() = default;
SourceDefinition::SourceDefinition(SourceDefinition&&) noexcept = default;
SourceDefinition& SourceDefinition::operator=(SourceDefinition&&) noexcept = default;

namespace {

// One FLAG word and the bit it sets; `second` selects the record's mFlags2 instead of mFlags.
struct FlagName {
    const char* name;
    bool second;
    uint8_t flag;
};
// The duration, layer and collision bits have no entry because the RECORD, LAYER and NOCOLLIDE
// lines handle them.
constexpr FlagName kFlagNames[] = {
    {"DROPSHIT", false, FrameHolder::kDropsHit},
    {"SIGNALSLEADER", false, FrameHolder::kSignalsLeader},
    {"RESTARTSCOMBO", false, FrameHolder::kRestartsCombo},
    {"CAMERA1", false, FrameHolder::kCameraFlag1},
    {"CAMERA2", false, FrameHolder::kCameraFlag2},
    {"APPLIESHITOPS", true, FrameHolder::kAppliesHitOps},
    {"APPLIESHITOPSDAMAGEONLY", true, FrameHolder::kAppliesHitOpsDamageOnly},
    {"APPLIESHITOPSKEEPMOTION", true, FrameHolder::kAppliesHitOpsKeepMotion},
    {"APPLIESHITOPSWITHOUTATTACKER", true, FrameHolder::kAppliesHitOpsWithoutAttacker},
    {"COUNTSASCOMBOHIT", true, FrameHolder::kCountsAsComboHit},
    {"CHECKSANIMMODIFIER", true, FrameHolder::kChecksAnimModifier},
    {"RUNSANIMSLOTOPS", true, FrameHolder::kRunsAnimSlotOps},
    {"ENDSOBJECT", true, FrameHolder::kEndsObject},
};

// A state reference resolved once every state of the definition is known.
struct StateRef {
    // Not owned. The pointer outlives the move of the state into its definition, because moving a
    // unique_ptr leaves the object where it is.
    SpriteState* state;
    int transition;  // -1: the state's next state
    std::string target;
    // Zero-based, like mLine, so that an unresolved name is reported at the line that used it.
    int line;
};

class Parser final {
public:
    // Splits the text into lines and records where each one starts. The offsets refer to the text
    // before comments are cut, since Hit uses them to seek in the file itself. For "A\nB" they are
    // 0 and 2.
    Parser(std::string path, std::string text) : mPath(std::move(path)) {
        const size_t slash = mPath.rfind('/');
        // The trailing slash is kept so that picture names can be appended directly; a bare file
        // name gives an empty folder.
        mDir = slash == std::string::npos ? std::string() : mPath.substr(0, slash + 1);
        size_t at = 0;
        // The <= also yields a last empty line when the text ends with a newline, so a final line
        // holding a keyword still has an entry after it.
        while (at <= text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) {
                end = text.size();
            }
            mOffsets.push_back(at);
            std::string line = text.substr(at, end - at);
            // A '#' starts a comment wherever it stands, so names and slot-op text cannot contain
            // one.
            const size_t hash = line.find('#');
            if (hash != std::string::npos) {
                line.erase(hash);
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            mLines.push_back(line);
            at = end + 1;
        }
    }

    // `out` must arrive with its frame list allocated, because ParseFrame appends through it.
    // After a failure `out` holds whatever was read up to that point.
    bool Run(SourceCharacter* out, std::string* error) {
        mCharacter = out;
        const bool ok = ParseDefinition(&out->top, true);
        if (!ok) {
            *error = mError;
        }
        return ok;
    }

private:
    // Keeps the first message only, because the innermost check is the most specific. "RATIO x"
    // fails in Int with "not a number: x" and the caller's broader message is dropped; "RATIO 4"
    // passes Int, so the caller's message is used. It returns false so that callers can return its
    // result directly.
    bool Fail(const std::string& message) {
        if (mError.empty()) {
            mError = mPath + ":" + std::to_string(mLine + 1) + ": " + message;
        }
        return false;
    }

    // The next non-blank line's words; false at the end of the file.
    bool NextLine(std::vector<std::string>* words) {
        while (mNext < mLines.size()) {
            // mLine stays on the line being handled while mNext already points past it. At the end
            // of the file mLine is left on the last line, which is where a missing END is
            // reported.
            mLine = static_cast<int>(mNext);
            std::istringstream stream(mLines[mNext++]);
            words->clear();
            std::string word;
            while (stream >> word) {
                words->push_back(word);
            }
            if (!words->empty()) {
                return true;
            }
        }
        return false;
    }

    // The current line after its first `skip` words.
    std::string Rest(int skip) const {
        // Reads the line again instead of joining the split words, so spacing inside the text
        // survives: "NAME Two  Words" gives "Two  Words" with both spaces. Too few words give an
        // empty string.
        std::istringstream stream(mLines[static_cast<size_t>(mLine)]);
        std::string word;
        for (int i = 0; i < skip; ++i) {
            stream >> word;
        }
        std::string rest;
        std::getline(stream, rest);
        const size_t start = rest.find_first_not_of(" \t");
        return start == std::string::npos ? std::string() : rest.substr(start);
    }

    // Word i as a whole integer in lo..hi; the default range is what a 32-bit field holds.
    bool Int(const std::vector<std::string>& w, size_t i, long* value, long lo = INT32_MIN,
             long hi = INT32_MAX) {
        // A missing word is an ordinary failure, so callers may ask for an index without checking
        // the size first.
        if (i >= w.size()) {
            return Fail("missing number");
        }
        // Base 0 below accepts prefixes: 0x10 is 16 and 010 is 8. `end` must reach the end of the
        // word, so "12a" is refused.
        char* end = nullptr;
        errno = 0;
        *value = std::strtol(w[i].c_str(), &end, 0);
        if (end == w[i].c_str() || *end != '\0') {
            return Fail("not a number: " + w[i]);
        }
        // strtol clamps a value too big for long and reports that only through errno, which is why
        // errno is cleared before the call. Callers pass limits up to UINT32_MAX, which needs a
        // 64-bit long.
        if (errno == ERANGE || *value < lo || *value > hi) {
            return Fail("out of range " + std::to_string(lo) + ".." + std::to_string(hi) + ": " +
                        w[i]);
        }
        return true;
    }

    bool Float(const std::vector<std::string>& w, size_t i, float* value) {
        if (i >= w.size()) {
            return Fail("missing number");
        }
        char* end = nullptr;
        errno = 0;
        *value = std::strtof(w[i].c_str(), &end);
        // strtof also accepts words such as "inf" and "nan"; the finite test turns them away.
        if (end == w[i].c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(*value)) {
            return Fail("not a number: " + w[i]);
        }
        return true;
    }

    bool Hex(const std::vector<std::string>& w, size_t i, uint32_t* value) {
        if (i >= w.size()) {
            return Fail("missing colour");
        }
        char* end = nullptr;
        errno = 0;
        const unsigned long v = std::strtoul(w[i].c_str(), &end, 16);
        // strtoul takes a minus sign and wraps the value round, so the sign is tested separately.
        // The 0x prefix is optional: FF8000 and 0xFF8000 are the same colour.
        if (end == w[i].c_str() || *end != '\0' || w[i][0] == '-' || errno == ERANGE ||
            v > UINT32_MAX) {
            return Fail("not a hex colour: " + w[i]);
        }
        *value = static_cast<uint32_t>(v);
        return true;
    }

    // Compiles the text into a chain of its own and hands it to `chain` only after success, so a
    // failed line adds nothing. `condition` selects the condition grammar, which palette redirects
    // use; the other callers compile assignments.
    bool Ops(const std::string& text, std::unique_ptr<SlotOpChain>* chain, bool condition) {
        auto op = std::make_unique<SlotOpChain>();
        const SlotOpCompileResult result =
            condition ? SlotOpCompiler::CompileCondition(text.c_str(), op.get())
                      : SlotOpCompiler::CompileAssignment(text.c_str(), op.get());
        if (!result.Ok()) {
            std::string why = result.message;
            // Trailing newlines and spaces are cut so that the closing bracket stays on the
            // message's line.
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
                why.pop_back();
            }
            return Fail("slot ops do not compile: " + text + " (" + why + ")");
        }
        SlotOpChain::AppendTo(chain, std::move(op));
        return true;
    }

    bool ParseDefinition(SourceDefinition* def, bool top);
    bool ParsePalette(Palette* palette);
    bool ParseFrame(const std::string& name);
    bool ParseState(SourceDefinition* def, const std::string& name, std::vector<StateRef>* refs);
    bool Picture(const std::vector<std::string>& w, std::unique_ptr<CompressedImage>* image);
    bool Hit(std::unique_ptr<HitInfo>* hit);

    std::string mPath;
    std::string mDir;
    // Lines without comments, numbered from 0; mOffsets has one entry for each.
    std::vector<std::string> mLines;
    // Byte offset of each line's start in the file as read, comments included.
    std::vector<size_t> mOffsets;
    // Index of the next line to read. Hit also moves it forward past text that another reader
    // consumed.
    size_t mNext = 0;
    // Line that Fail reports. It is set back to earlier lines while references are being resolved.
    int mLine = 0;
    // Number of CHILD blocks open at the moment.
    int mChildDepth = 0;
    std::string mError;
    // Not owned. It lets nested parsing reach the frames and the select data, which belong to the
    // character and not to a single definition.
    SourceCharacter* mCharacter = nullptr;
};

// The game's text reader resolves paths outside the install folder against the working folder;
// any readable file is reached from there by climbing to the root.
std::string InstallRelative(const std::string& path) {
    // With a null buffer realpath allocates the result, so it is freed below. If the path cannot
    // be resolved it is returned unchanged.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const std::string absolute(resolved);
    std::free(resolved);
    std::string climb;
    const std::string base = DirHelper::GetWorkingDirectory();
    // One "../" per slash in the working folder: from /home/u the file /data/a.txt becomes
    // /../../data/a.txt. Surplus steps stay at the root.
    for (char c : base) {
        if (c == '/') {
            climb += "../";
        }
    }
    return "/" + climb + absolute.substr(1);
}

// Position of the first equal name, or -1. The name lists run parallel to the lists of states and
// frames, so the result also indexes those.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads one definition, the character's own or a child's, in two stages: keywords fill `def` line
// by line, then the collected state names are turned into pointers and indices. Keywords guarded
// by `top` fall through to the misplaced-keyword failure inside a child.
bool Parser::ParseDefinition(SourceDefinition* def, bool top) {
    // Each slot starts with the value a freshly built SpriteData has, so SLOT lines need to name
    // only the slots that differ.
    const SpriteData defaults;
    for (int i = 0; i < SlotValueHolder::kNumSlots; ++i) {
        def->slots[static_cast<size_t>(i)] = defaults.mSlots.GetCurrentValueOf(i);
    }
    std::vector<StateRef> refs;
    std::vector<std::pair<std::string, int>> named;  // START, THROWN, ASSISTSTATE targets
    std::vector<std::string> w;
    // The end of the file closes the top definition, while a child must reach its own END.
    bool ended = top;
    while (NextLine(&w)) {
        const std::string& key = w[0];
        long a = 0;
        long b = 0;
        if (key == "END" && !top) {
            ended = true;
            break;
        } else if (key == "NAME") {
            def->name = Rest(1);
        } else if (key == "DISPLAYNAME" && top) {
            mCharacter->select.mName = Rest(1);
        } else if (key == "SELECTFLAGS" && top) {
            if (!Int(w, 1, &a, 0, 255))
                return false;
            mCharacter->select.mSelectFlags = static_cast<uint8_t>(a);
        } else if (key == "ARTSIZES" && top) {
            // The first number is an unsigned 32-bit size; the next four are signed and go to
            // mSizes[0] to mSizes[3].
            for (size_t i = 0; i < 5; ++i) {
                if (!Int(w, i + 1, &a, i == 0 ? 0 : INT32_MIN, i == 0 ? UINT32_MAX : INT32_MAX))
                    return false;
                if (i == 0) {
                    mCharacter->select.mLargestAssistArtSize = static_cast<uint32_t>(a);
                } else {
                    mCharacter->select.mSizes[i - 1] = static_cast<int32_t>(a);
                }
            }
        } else if (key == "MOTIONLENGTH") {
            if (!Int(w, 1, &a, 0, UINT32_MAX))
                return false;
            def->motionLength = static_cast<uint32_t>(a);
        } else if (key == "SLOT") {
            if (w.size() < 3)
                return Fail("SLOT needs a slot and a value");
            if (!Int(w, 1, &a, 0, SlotValueHolder::kNumSlots - 1))
                return false;
            if (!Float(w, 2, &def->slots[static_cast<size_t>(a)]))
                return false;
        } else if (key == "IPS") {
            if (w.size() < 3)
                return Fail("IPS needs a name and an index");
            if (!Int(w, 2, &a, 0, 255))
                return false;
            def->ips.emplace_back(DJB2Hash(w[1].c_str(), 5381u), static_cast<uint8_t>(a));
        } else if (key == "RATIO") {
            // RATIO counts from 1 and the array from 0, so RATIO 3 fills ratio[2]. The range is
            // tested here and not through Int's limits so that 0 or 4 gets this message.
            if (!Int(w, 1, &a) || a < 1 || a > 3)
                return Fail("RATIO needs 1, 2 or 3");
            if (!Ops(Rest(2), &def->ratio[static_cast<size_t>(a - 1)], false))
                return false;
        } else if (key == "FLOORSHADOW") {
            def->drawFlags |= 0x01;
        } else if (key == "HIDDEN") {
            def->drawFlags |= 0x02;
        } else if (key == "LAYER") {
            if (!Int(w, 1, &a, 0, 255))
                return false;
            def->layer = static_cast<uint8_t>(a);
        } else if (key == "EXTENT") {
            long v[4];
            for (size_t i = 0; i < 4; ++i) {
                if (!Int(w, i + 1, &v[i]))
                    return false;
            }
            def->extent = int_rect_struct{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                          static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])};
        } else if (key == "PALETTE") {
            // A second PALETTE line replaces the first palette.
            def->palette = std::make_unique<Palette>();
            if (!ParsePalette(def->palette.get()))
                return false;
            // The select screen offers one colour per table of the character's own palette.
            if (top) {
                mCharacter->select.mHasShortValue = true;
                mCharacter->select.mShortValue =
                    static_cast<uint16_t>(def->palette->mTables.size());
            }
        } else if (key == "FRAME" && top) {
            // Frames belong to the whole character, so their names are unique across it, and child
            // definitions use the same list.
            if (w.size() < 2 || IndexOf(mCharacter->frameNames, w[1]) >= 0) {
                return Fail("FRAME needs a new name");
            }
            if (!ParseFrame(w[1]))
                return false;
        } else if (key == "STATE") {
            // Names need to be unique only within one definition; a child may reuse a name of its
            // parent.
            if (w.size() < 2 || IndexOf(def->stateNames, w[1]) >= 0) {
                return Fail("STATE needs a new name");
            }
            if (!ParseState(def, w[1], &refs))
                return false;
        } else if (key == "START" || key == "THROWN" || key == "ASSISTSTATE") {
            if (w.size() < 2)
                return Fail(key + " needs a state");
            // Key and target are joined by one space and split again below. Words never contain
            // blanks, so the first space is the separator.
            named.emplace_back(key + " " + w[1], mLine);
        } else if (key == "CHILD") {
            // The game refuses deeper nesting and more children, so they are refused here; the
            // limit also keeps this recursion shallow whatever the source holds.
            if (mChildDepth >= SpriteData::kMaxChildDepth)
                return Fail("CHILD nests deeper than " +
                            std::to_string(SpriteData::kMaxChildDepth) + " levels");
            if (def->children.size() >= SpriteData::kMaxChildren)
                return Fail("more than " + std::to_string(SpriteData::kMaxChildren) +
                            " CHILD definitions");
            // The reference to the new child stays valid during the nested call, which adds to the
            // child's own list and not to this one.
            def->children.emplace_back();
            // Raised only for the nested parse and lowered before the result is tested, so sibling
            // children start at the same depth.
            ++mChildDepth;
            const bool ok = ParseDefinition(&def->children.back(), false);
            --mChildDepth;
            if (!ok)
                return false;
        } else {
            return Fail("unknown or misplaced keyword " + key);
        }
        (void)b;
    }
    if (!ended) {
        return Fail("END missing at the end of the file");
    }
    // Runs after the last STATE line, so forward references and a state naming itself both
    // resolve. Setting mLine first makes a failure point at the referring line.
    for (const StateRef& ref : refs) {
        const int target = IndexOf(def->stateNames, ref.target);
        mLine = ref.line;
        if (target < 0) {
            return Fail("no state named " + ref.target);
        }
        SpriteState* state = def->states[static_cast<size_t>(target)].get();
        // The third TRANSITION of a state has transition 2 and replaces the placeholder that
        // ParseState put at that index; -1 selects the NEXT link.
        if (ref.transition < 0) {
            ref.state->mNextState = state;
        } else {
            ref.state->mTransitionTargets[static_cast<size_t>(ref.transition)] = state;
        }
    }
    // Handled in file order, so the last of several START lines wins. Unlike the links above,
    // these are stored as indices into def->states.
    for (const std::pair<std::string, int>& entry : named) {
        const size_t space = entry.first.find(' ');
        const std::string key = entry.first.substr(0, space);
        const int target = IndexOf(def->stateNames, entry.first.substr(space + 1));
        mLine = entry.second;
        if (target < 0) {
            return Fail("no state named " + entry.first.substr(space + 1));
        }
        if (key == "START") {
            def->start = static_cast<uint16_t>(target);
        } else if (key == "THROWN") {
            def->thrown = static_cast<uint16_t>(target);
        } else {
            def->assist = target;
        }
    }
    // Tested last, so a definition without states that names one in START reports the unknown name
    // instead.
    if (def->states.empty()) {
        return Fail("a definition needs at least one state");
    }
    return true;
}

// One END keyword closes two levels, and `table` tells them apart: while a table is open END
// closes it, otherwise it closes the palette. TABLE, COLORS, END, END is thus a complete body. A
// TABLE line may also directly follow an open table, which it then ends.
bool Parser::ParsePalette(Palette* palette) {
    std::vector<std::string> w;
    Palette::Table* table = nullptr;
    while (NextLine(&w)) {
        const std::string& key = w[0];
        long a = 0;
        long b = 0;
        if (key == "END") {
            if (table == nullptr) {
                return palette->mTables.empty() ? Fail("a palette needs a TABLE") : true;
            }
            table = nullptr;
        } else if (key == "TABLE") {
            palette->mTables.emplace_back();
            // Taken anew for each table, because growing the vector can move the earlier ones.
            table = &palette->mTables.back();
        } else if (key == "BAND" && table == nullptr) {
            // Together the three comparisons keep both ends in 0..255, so the casts below lose
            // nothing. BAND is accepted only outside a table, as the bands belong to the palette's
            // shared map.
            if (!Int(w, 1, &a) || !Int(w, 2, &b) || a < 0 || b > 255 || a > b) {
                return Fail("BAND needs first <= last in 0..255");
            }
            PaletteMap::ColorBandInfo band;
            band.first = static_cast<uint8_t>(a);
            band.last = static_cast<uint8_t>(b);
            for (size_t i = 3; i < w.size(); ++i) {
                // The words may come in either order; the OR keeps a flag once it has been seen.
                band.noLight = band.noLight || w[i] == "NOLIGHT";
                band.noLightAlt = band.noLightAlt || w[i] == "NOLIGHTALT";
            }
            palette->mMap.mBands.push_back(band);
        } else if (table == nullptr) {
            return Fail(key + " belongs inside a TABLE");
        } else if (key == "COLORS") {
            // Colours are appended, so a long table can be spread over several COLORS lines.
            for (size_t i = 1; i < w.size(); ++i) {
                uint32_t colour = 0;
                if (!Hex(w, i, &colour))
                    return false;
                table->colors.push_back(colour);
            }
        } else if (key == "SHADOW") {
            if (!Hex(w, 1, &table->superShadowHi) || !Hex(w, 2, &table->superShadowLo)) {
                return false;
            }
        } else if (key == "GILL") {
            if (!Int(w, 1, &a, 0, 255) || !Int(w, 2, &b, 0, 255))
                return false;
            table->gillShift =
                Palette::GillPaletteShiftInfo{static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
        } else if (key == "REDIRECT") {
            if (!Int(w, 1, &a) || !Int(w, 2, &b))
                return false;
            table->redirects.emplace_back();
            table->redirects.back().mSourceBand = static_cast<int32_t>(a);
            table->redirects.back().mTargetBand = static_cast<int32_t>(b);
            // The condition is optional. "REDIRECT 2 5" stores bands 2 and 5 and leaves mCondition
            // as it was built.
            if (w.size() > 3 && !Ops(Rest(3), &table->redirects.back().mCondition, true)) {
                return false;
            }
        } else if (key == "CHOWDER") {
            long mode = 0;
            long index = 0;
            long blend = 0;
            // Seven words are the keyword, five settings and at least one band.
            if (w.size() < 7) {
                return Fail("CHOWDER needs name mode paletteIndex blendMode anchor bands");
            }
            if (!Int(w, 2, &mode, 0, 255) || !Int(w, 3, &index, 0, 255) || !Int(w, 4, &blend)) {
                return false;
            }
            Palette::ChowderEffect effect;
            effect.mName = w[1];
            // The texture path serves only as a check here: an empty result refuses the name, and
            // the path itself is not stored.
            if (Palette::ChowderTexturePath(effect.mName).empty()) {
                return Fail("overlay texture names are plain file-name parts");
            }
            effect.mTextureHash = DJB2Hash(w[1].c_str(), 5381u);
            effect.mMode = static_cast<uint8_t>(mode);
            effect.mPaletteIndex = static_cast<uint8_t>(index);
            effect.mBlendMode = static_cast<int32_t>(blend);
            effect.mAnchorHash = w[5] == "-" ? DJB2Hash("", 5381u) : DJB2Hash(w[5].c_str(), 5381u);
            // Everything from word 6 on is a band: "CHOWDER name 0 1 2 - 4 5" gives bands 4 and 5.
            for (size_t i = 6; i < w.size(); ++i) {
                if (!Int(w, i, &a, 0, 255))
                    return false;
                effect.mBands.push_back(static_cast<uint8_t>(a));
            }
            table->chowders.push_back(std::move(effect));
        } else {
            return Fail("unknown palette keyword " + key);
        }
    }
    return Fail("END missing after PALETTE");
}

// Builds one compressed image from up to three PNG files: colour in w[2], then optionally line
// shade in w[3] and normals in w[4]. File names are relative to the folder of the source file.
bool Parser::Picture(const std::vector<std::string>& w, std::unique_ptr<CompressedImage>* image) {
    if (w.size() < 3) {
        return Fail(w[0] + " needs a set and a PNG file");
    }
    std::array<PngPicture, 3> png;
    for (size_t i = 0; i < 3 && i + 2 < w.size(); ++i) {
        std::string problem;
        if (!png[i].Load(mDir + w[i + 2], &problem)) {
            return Fail(problem);
        }
        // The pixel loop below uses one index for all pictures, so each must match the first in
        // size.
        if (png[i].width != png[0].width || png[i].height != png[0].height) {
            return Fail("the pictures of one set must have the same size");
        }
    }
    CompressedImagePixels pixels;
    pixels.width = png[0].width;
    pixels.height = png[0].height;
    pixels.colour = png[0].first;
    const size_t area = pixels.colour.size();
    pixels.lineShade.assign(area, 0);
    pixels.normal.assign(area, 0);
    for (size_t i = 0; i < area; ++i) {
        // Pixels whose colour is 0 keep shade 0 and normal 0, whatever the other pictures hold
        // there.
        if (pixels.colour[i] == 0) {
            continue;
        }
        // Without a shade picture each coloured pixel gets 16, and without a normal picture it
        // gets 0x88.
        pixels.lineShade[i] = w.size() > 3 ? png[1].first[i] : 16;
        // Packs the upper four bits of both channels into one byte: first 0xA7 and second 0x5C
        // give 0xA0 | 0x05 = 0xA5.
        pixels.normal[i] =
            w.size() > 4 ? static_cast<uint8_t>((png[2].first[i] & 0xF0) | (png[2].second[i] >> 4))
                         : 0x88;
    }
    *image = std::make_unique<CompressedImage>();
    if (!CompressedImageEncoder::Encode(pixels, false, false, image->get())) {
        return Fail("the picture is too large to encode");
    }
    return true;
}

// Collects a frame locally and hands it over at END, so a frame that fails never enters the
// character's list.
bool Parser::ParseFrame(const std::string& name) {
    auto frame = std::make_unique<AniFrame>();
    std::vector<std::string> w;
    while (NextLine(&w)) {
        const std::string& key = w[0];
        long a = 0;
        long b = 0;
        long c = 0;
        if (key == "END") {
            // Name and frame are appended together; the equal positions let RECORD find a frame
            // through its name's index.
            mCharacter->frameNames.push_back(name);
            mCharacter->frames->push_back(std::move(frame));
            return true;
        } else if (key == "ORIGIN") {
            if (!Int(w, 1, &a) || !Int(w, 2, &b))
                return false;
            frame->mOrigin = int_point_struct{static_cast<int32_t>(a), static_cast<int32_t>(b)};
        } else if (key == "ART") {
            if (!Int(w, 1, &a) || a < 0 || a >= SpriteData::kNumArtMemoryTypes) {
                return Fail("ART needs an art-memory type 0..6");
            }
            frame->mArtMemoryType = static_cast<uint8_t>(a);
        } else if (key == "POINT") {
            if (w.size() < 4 || !Int(w, 2, &a) || !Int(w, 3, &b)) {
                return Fail("POINT needs a name, x and y");
            }
            AniFrame::PtInfo_struct point;
            point.hash = DJB2Hash(w[1].c_str(), 5381u);
            point.point = int_point_struct{static_cast<int32_t>(a), static_cast<int32_t>(b)};
            frame->mPoints.push_back(point);
        } else if (key == "CENTRE") {
            if (!Int(w, 1, &a) || !Int(w, 2, &b) || !Int(w, 3, &c) || a < 0 || a > 4) {
                return Fail("CENTRE needs a set 0..4, x and y");
            }
            // The centre and the pictures of a set are separate fields, so CENTRE may come before
            // or after PICTURE.
            frame->mPicSets[static_cast<size_t>(a)].centre =
                int_point_struct{static_cast<int32_t>(b), static_cast<int32_t>(c)};
        } else if (key == "BOX") {
            long v[4];
            // Boxes are appended to the chosen list, so a frame can have several BOX lines for the
            // same list. The coordinates start at word 2.
            if (!Int(w, 1, &a) || a < 0 || a > 2)
                return Fail("BOX needs a list 0..2");
            for (size_t i = 0; i < 4; ++i) {
                if (!Int(w, i + 2, &v[i]))
                    return false;
            }
            frame->mBoxes[static_cast<size_t>(a)].push_back(
                int_rect_struct{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])});
        } else if (key == "PICTURE" || key == "MASKED") {
            // PICTURE accepts sets 0..4, MASKED only 0..2.
            if (!Int(w, 1, &a) || a < 0 || a > 4 || (key == "MASKED" && a > 2)) {
                return Fail("no such picture set");
            }
            AniFrame::PicSet& set = frame->mPicSets[static_cast<size_t>(a)];
            if (!Picture(w, key == "MASKED" ? &set.maskedPicture : &set.picture))
                return false;
        } else {
            return Fail("unknown frame keyword " + key);
        }
    }
    return Fail("END missing after FRAME");
}

// Reads hit text with the game's own parser, which needs a reader on the file and not the split
// lines. It reopens the source at the line after HIT, lets the parser consume what it needs, then
// moves the line cursor to match. The file on disk must still be the text that was split, or the
// offsets no longer fit. Comment cutting does not apply to this text.
bool Parser::Hit(std::unique_ptr<HitInfo>* hit) {
    if (static_cast<size_t>(mLine) + 1 >= mOffsets.size()) {
        return Fail("HIT needs its text on the following lines");
    }
    BufferedReader reader(InstallRelative(mPath));
    reader.SetPosition(static_cast<int64_t>(mOffsets[static_cast<size_t>(mLine) + 1]));
    *hit = HitInfo::ParseNewHit(reader);
    // Go on after the lines the hit text used.
    const int64_t end = reader.GetPosition();
    // Skips each line that starts before the reader's end position, even one used only in part.
    // With lines at 100, 120 and 150, an end of 130 continues at 150, while an end of exactly 120
    // continues at 120.
    while (mNext < mOffsets.size() && static_cast<int64_t>(mOffsets[mNext]) < end) {
        ++mNext;
    }
    // Fail returns false, so a null hit both records the message and gives the result. mLine still
    // names the HIT line.
    return *hit != nullptr || Fail("the hit does not read");
}

// Reads one state with its animation and moves it into `def` at END. `record` and `projectile`
// remember the latest RECORD and PROJECTILE, which the lines after them modify. Links to other
// states go to `refs`, since their targets may not exist yet.
bool Parser::ParseState(SourceDefinition* def, const std::string& name,
                        std::vector<StateRef>* refs) {
    auto state = std::make_unique<SpriteState>();
    // The number equals the position the state takes at END, because no other state can be added
    // in between.
    state->mNumber = static_cast<uint16_t>(def->states.size());
    state->mAnimation = std::make_unique<Animation>();
    Animation* animation = state->mAnimation.get();
    FrameHolder* record = nullptr;
    ProjectileInfo* projectile = nullptr;
    std::vector<std::string> w;
    while (NextLine(&w)) {
        const std::string& key = w[0];
        long a = 0;
        long b = 0;
        long c = 0;
        if (key == "END") {
            // The counts are taken from the finished lists, so they cannot drift from what was
            // read.
            animation->mNumFrames = static_cast<uint16_t>(animation->mFrameHolders.size());
            state->mNumTransitions = static_cast<uint16_t>(state->mTransitionMotions.size());
            def->stateNames.push_back(name);
            def->states.push_back(std::move(state));
            return true;
        } else if (key == "NEXT") {
            if (w.size() < 2)
                return Fail("NEXT needs a state");
            // Only the name is stored here; ParseDefinition looks it up after all states are
            // known.
            refs->push_back(StateRef{state.get(), -1, w[1], mLine});
        } else if (key == "TAG") {
            for (size_t i = 1; i < w.size(); ++i) {
                state->mTags.push_back(DJB2Hash(w[i].c_str(), 5381u));
            }
        } else if (key == "JUGGLE" || key == "NEUTRALONCE") {
            if (w.size() < 2)
                return Fail(key + " needs a name");
            const uint32_t hash = DJB2Hash(w[1].c_str(), 5381u);
            key == "JUGGLE" ? state->SetJuggleLimitHash(hash)
                            : state->SetNeutralStateOnceHash(hash);
        } else if (key == "ASSIST") {
            if (!Int(w, 1, &a) || a < 0 || a > 3)
                return Fail("ASSIST needs 0..3");
            state->mAssistPermission = static_cast<uint8_t>(a);
        } else if (key == "TRANSITION") {
            if (w.size() < 3)
                return Fail("TRANSITION needs a target and a motion");
            auto motion = std::make_unique<ZMotion>();
            std::string problem;
            bool degraded = false;
            if (!motion->TryConstructMotion(Rest(2).c_str(), &problem, &degraded)) {
                return Fail("the motion does not read: " + problem);
            }
            // The game reads a motion with an unreadable item as one that matches every input.
            if (degraded) {
                return Fail("the motion \"" + Rest(2) +
                            "\" would match every input (each item starts with a direction, "
                            "such as X+P)");
            }
            // The index is the size before the motion is appended, so this must come before the
            // push below: the first TRANSITION gets 0.
            refs->push_back(StateRef{
                state.get(), static_cast<int>(state->mTransitionMotions.size()), w[1], mLine});
            state->mTransitionMotions.push_back(std::move(motion));
            // The state itself stands in as target until the name is resolved. This keeps the
            // targets as long as the motions, so the resolved pointer can be written by index.
            state->mTransitionTargets.push_back(state.get());
        } else if (key == "ANIMOPS") {
            // These ops belong to the animation and not to a record, so the line is accepted
            // before the first RECORD.
            if (!Ops(Rest(1), &animation->mSlotOps, false))
                return false;
        } else if (key == "RECORD") {
            FrameHolderPtr holder = FrameHolder::NewFrameHolder();
            // A dash skips the frame but still allows a duration, as in "RECORD - 5".
            if (w.size() > 1 && w[1] != "-") {
                const int frame = IndexOf(mCharacter->frameNames, w[1]);
                if (frame < 0)
                    return Fail("no frame named " + w[1]);
                // Points into the character's list, which owns the frame. Frames are held by
                // unique_ptr, so adding more does not move them.
                holder->mFrame = (*mCharacter->frames)[static_cast<size_t>(frame)].get();
            }
            if (w.size() > 2) {
                if (!Int(w, 2, &a) || a < 0 || a > 65535)
                    return Fail("bad duration");
                holder->mDuration = static_cast<uint16_t>(a);
                // The flag tells a given duration, 0 included, from one left out.
                holder->mFlags |= FrameHolder::kHasDuration;
            }
            // The raw pointer must be taken before the holder is moved into the list.
            record = holder.get();
            // A new record starts a new projectile list; without the reset PROJOPS could still
            // reach the previous record's projectile.
            projectile = nullptr;
            animation->mFrameHolders.push_back(std::move(holder));
        } else if (record == nullptr) {
            // The keywords tested below all change the current record, so this one test covers
            // them. An unknown word before the first RECORD ends here as well.
            return Fail(key + " needs a RECORD before it");
        } else if (key == "LAYER") {
            if (!Int(w, 1, &a, 0, 255))
                return false;
            record->mLayer = static_cast<uint8_t>(a);
            record->mFlags |= FrameHolder::kHasLayer;
        } else if (key == "NOCOLLIDE") {
            // Clears just this bit and leaves the other flags of the record alone.
            record->mFlags &= static_cast<uint8_t>(~FrameHolder::kCollides);
        } else if (key == "FLAG") {
            bool known = false;
            for (const FlagName& flag : kFlagNames) {
                if (w.size() > 1 && w[1] == flag.name) {
                    (flag.second ? record->mFlags2 : record->mFlags) |= flag.flag;
                    known = true;
                }
            }
            if (!known)
                return Fail("unknown record flag");
        } else if (key == "OPS") {
            if (!Ops(Rest(1), &record->mSlotOps, false))
                return false;
        } else if (key == "SOUND" || key == "HIT" || key == "PROJECTILE") {
            // Made on first need and then shared by the record's SOUND, HIT and PROJECTILE lines,
            // so records without them carry no extra data.
            if (!record->mExtra) {
                record->mExtra = std::make_unique<FrameHolder::ExtraData>();
            }
            FrameHolder::ExtraData* extra = record->mExtra.get();
            if (key == "SOUND") {
                if (w.size() < 2)
                    return Fail("SOUND needs an event name");
                extra->mSoundHashes.push_back(DJB2Hash(w[1].c_str(), 5381u));
            } else if (key == "HIT") {
                if (!Hit(&extra->mHit))
                    return false;
            } else {
                if (!Int(w, 1, &a, 0, 65535) || !Int(w, 2, &b) || !Int(w, 3, &c))
                    return false;
                auto next = std::make_unique<ProjectileInfo>();
                next->mChildIndex = static_cast<uint16_t>(a);
                next->mOffset = int_point_struct{static_cast<int32_t>(b), static_cast<int32_t>(c)};
                next->mSpawnFlag = w.size() > 4 && w[4] == "SPAWN";
                // Taken before the move below leaves `next` empty; it becomes the tail of the
                // list.
                ProjectileInfo* added = next.get();
                // Builds a singly linked list in file order: the first projectile hangs on the
                // extra data and each later one on its predecessor's mNext. Appending through the
                // tail avoids walking the list.
                if (projectile == nullptr) {
                    extra->mProjectile = std::move(next);
                } else {
                    projectile->mNext = std::move(next);
                }
                projectile = added;
            }
        } else if (key == "PROJOPS") {
            if (projectile == nullptr)
                return Fail("PROJOPS needs a PROJECTILE before it");
            if (!Ops(Rest(1), &projectile->mSlotOps, false))
                return false;
        } else {
            return Fail("unknown state keyword " + key);
        }
    }
    return Fail("END missing after STATE");
}

}  // namespace

bool CharacterSource::Parse(const std::string& path, SourceCharacter* out, std::string* error) {
    // Opened in binary so that line offsets in the text equal byte positions in the file, which
    // Hit relies on when it seeks.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The path is passed along with the text because the parser uses it in messages, to find
    // pictures and to reopen the file for hits.
    Parser parser(path, text.str());
    return parser.Run(out, error);
}
