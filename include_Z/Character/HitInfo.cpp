/*
 * Builds hit records from two sources: ParseNewHit reads the text form line by line up to [END],
 * and ReadFromFile reads the binary form that WriteToFile produces. Both fill the same plain
 * fields, flag bits and four optional slot-op chains, which the hit owns and DeepCopy clones. A
 * hit stores its stun as a level, not as points. The points per level sit in one table shared by
 * all hits, which LoadDizzyLevelInfo fills and DizzyLevelToStunValue looks up, so the table must
 * be loaded before stun values are asked for.
 */
#include "include_Z/Character/HitInfo.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/impl/ChainChecksum.h"
#include "include_Z/Character/impl/TextMatch.h"
#include "platformd/log/RefusalLog.h"
#include "system/BufferedReader.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "system/Error.h"
#include "system/LineByLineReader.h"
#include "system/RecordFields.h"
#include "system/StringTokenizer.h"
#include "system/StringUtil.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

// All zero until LoadDizzyLevelInfo runs. Entry 0 stays 0, as the loader refuses level 0.
std::array<int32_t, HitInfo::kNumDizzyLevels> HitInfo::_stunValuesPerDizzyLevel{};

namespace {

// Presence bits of the record's first flag byte; its bits 5..7 carry flag bits 0..2.
constexpr uint8_t kHasAir = 0x01;
constexpr uint8_t kHasGround = 0x02;
constexpr uint8_t kHasUnblk = 0x04;
constexpr uint8_t kHasOnHitCreate = 0x08;
constexpr uint8_t kHasProjectileType = 0x10;

struct Word {
    const char* text;
    uint8_t value;
};
// Matched as prefixes in this order, first match wins, so a new word that begins with an existing
// one must stand before it.
constexpr Word kReactions[] = {
    {"MISS", HitInfo::kReactMiss},     {"HIT", HitInfo::kReactHit},
    {"BLOCK", HitInfo::kReactBlock},   {"THROW", HitInfo::kReactThrow},
    {"REPORT", HitInfo::kReactReport},
};
// Compared as whole words, unlike the reactions and flags, so order does not matter here.
constexpr Word kHitTypes[] = {
    {"NONE", HitInfo::kTypeNone},
    {"LOWHIT", HitInfo::kTypeLow},
    {"HIGHHIT", HitInfo::kTypeHigh},
    {"MIDHIT", HitInfo::kTypeMid},
    {"THROWHIT", HitInfo::kTypeThrow},
    {"ALWAYSHIT", HitInfo::kTypeAlways},
    {"PROJECTILEHIT", HitInfo::kTypeProjectile},
};
// Several spellings may share a flag; the first four all set kFlagCannotKill.
constexpr Word kFlagWords[] = {
    {"CANNOTKILL", HitInfo::kFlagCannotKill},
    {"NOKILL", HitInfo::kFlagCannotKill},
    {"CANTKILL", HitInfo::kFlagCannotKill},
    {"CAN'TKILL", HitInfo::kFlagCannotKill},
    {"SETVICTIMASATTACKER", HitInfo::kFlagSetVictimAsAttacker},
    {"NOCOUNTERS", HitInfo::kFlagNoCounters},
    {"FORCEIPSCHECK", HitInfo::kFlagForceIpsCheck},
    {"NOCROSSUP", HitInfo::kFlagNoCrossUp},
    {"NOWHIFFSPARK", HitInfo::kFlagNoWhiffSpark},
    {"USEEXTENTFORHURTBOX", HitInfo::kFlagUseExtentForHurtbox},
};

using TextMatch::SkipBlanks;
using TextMatch::StartsWith;

// Blanks may precede the marker, and whatever follows it on the line is ignored.
bool IsEnd(const char* line) {
    return StartsWith(SkipBlanks(line), "[END]");
}

std::unique_ptr<SlotOpChain> CopyOf(const std::unique_ptr<SlotOpChain>& chain) {
    return chain ? chain->DeepCopy() : nullptr;
}

// Writes nothing for a missing chain; the presence bit in the flag byte tells the reader to skip
// it.
void WriteChain(BufferedWriter& writer, const std::unique_ptr<SlotOpChain>& chain) {
    if (chain) {
        chain->WriteToFile(writer);
    }
}

// A chain read when its presence bit is set, none otherwise; false when it was malformed.
bool ReadChain(ChunkReader& reader, bool present, std::unique_ptr<SlotOpChain>* chain) {
    chain->reset();
    if (!present) {
        return true;
    }
    *chain = std::make_unique<SlotOpChain>();
    return (*chain)->ReadFromFile(reader);
}

// The value of a "%d" line in the field's width: 0 when it does not begin with a number.
template <typename Field>
void ReadInt(const char* value, Field* field) {
    // A key without a value leaves the field as it was, while a value that is no number sets it to
    // 0.
    if (*value == '\0') {
        return;
    }
    // Only the leading number counts, so "12x" gives 12. The result is then narrowed without a
    // range check; in an unsigned one-byte field 300 would become 44.
    int number = 0;
    if (std::sscanf(value, "%d", &number) != 1) {
        number = 0;
    }
    *field = static_cast<Field>(number);
}

// Conditions split at '+', each appended when it compiles; none without a value.
std::unique_ptr<SlotOpChain> ConditionChain(const char* value) {
    // A piece that does not compile is skipped and the others are kept in order. When none
    // compiles the result is null, the same as having no condition.
    std::unique_ptr<SlotOpChain> chain;
    StringTokenizer pieces(value, "+");
    while (pieces.HasMoreTokens()) {
        auto condition = std::make_unique<SlotOpChain>();
        if (!condition->LoadBooleanFromText(pieces.NextToken())) {
            continue;
        }
        SlotOpChain::AppendTo(&chain, std::move(condition));
    }
    return chain;
}

// The trace text must hold exactly one %s, which receives the word as written and not the reaction
// found.
uint8_t Reaction(const char* word, const char* trace) {
    const int reaction = HitInfo::HitReactionFromText(word);
    ZOutputFunc(trace, word);
    return static_cast<uint8_t>(reaction);
}

}  // namespace

HitInfo::HitInfo() = default;

HitInfo::~HitInfo() = default;

// The plain fields go through RecordFields; the projectile type, the flags and the chains are
// copied by hand. A new member outside the field list must be added here and in Checksum,
// WriteToFile and ReadFromFile.
std::unique_ptr<HitInfo> HitInfo::DeepCopy() const {
    auto copy = std::make_unique<HitInfo>();
    RecordFields::Copy(*this, copy.get());
    copy->mOnHitProjectileType = mOnHitProjectileType;
    copy->mFlags = mFlags;
    copy->AIR = CopyOf(AIR);
    copy->GROUND = CopyOf(GROUND);
    copy->mUnblkChain = CopyOf(mUnblkChain);
    copy->mOnHitCreateChain = CopyOf(mOnHitCreateChain);
    return copy;
}

// Chains are folded in a fixed order, each after a multiplication by 33, so the same chain under
// AIR or under GROUND generally gives different sums.
uint32_t HitInfo::Checksum() const {
    uint32_t hash = RecordFields::ChecksumOf(*this);
    hash = hash * 33u + mFlags;
    hash = hash * 33u + mOnHitProjectileType;
    for (const auto* chain : {&AIR, &GROUND, &mUnblkChain, &mOnHitCreateChain}) {
        hash = hash * 33u + ChainChecksum(chain->get());
    }
    return hash;
}

void HitInfo::WriteToFile(BufferedWriter& writer) const {
    RecordFields::Write(&writer, *this);
    // The first byte holds five presence bits and flag bits 0 to 2 on top; the second holds flag
    // bits 3 to 7. With mFlags 0x0D and only an AIR chain the bytes are 0xA1 and 0x01, and reading
    // gives (0x01 << 3) | (0xA1 >> 5) = 0x0D again.
    const uint8_t flags[2] = {
        static_cast<uint8_t>((AIR ? kHasAir : 0) | (GROUND ? kHasGround : 0) |
                             (mUnblkChain ? kHasUnblk : 0) |
                             (mOnHitCreateChain ? kHasOnHitCreate : 0) |
                             (mOnHitProjectileType != kNoProjectile ? kHasProjectileType : 0) |
                             ((mFlags & 0x07) << 5)),
        static_cast<uint8_t>(mFlags >> 3)};
    writer.Write(flags, 2);
    // The chains carry no tags, so this order must match ReadFromFile.
    WriteChain(writer, AIR);
    WriteChain(writer, GROUND);
    WriteChain(writer, mUnblkChain);
    WriteChain(writer, mOnHitCreateChain);
    if (mOnHitProjectileType != kNoProjectile) {
        writer.Write(&mOnHitProjectileType, 2);
    }
}

bool HitInfo::ReadFromFile(ChunkReader& reader) {
    uint8_t flags[2] = {};
    // When the plain fields fail, the flag bytes are not read and stay 0, so no chain or
    // projectile type is expected either.
    bool whole = RecordFields::Read(&reader, this) && reader.Read(flags, 2) == 2;
    mFlags = static_cast<uint8_t>((flags[1] << 3) | (flags[0] >> 5));
    // Every chain is replaced: one the stream did not reach becomes none, never the old one.
    whole = ReadChain(reader, whole && (flags[0] & kHasAir), &AIR) && whole;
    // After a failure the presence argument is false, so ReadChain only clears the old chain,
    // reads nothing and returns true; the trailing "&& whole" keeps the earlier failure from being
    // lost.
    whole = ReadChain(reader, whole && (flags[0] & kHasGround), &GROUND) && whole;
    whole = ReadChain(reader, whole && (flags[0] & kHasUnblk), &mUnblkChain) && whole;
    whole = ReadChain(reader, whole && (flags[0] & kHasOnHitCreate), &mOnHitCreateChain) && whole;
    // Reset first, so a hit without the presence bit ends with no projectile type even when the
    // object held one before.
    mOnHitProjectileType = kNoProjectile;
    if (whole && (flags[0] & kHasProjectileType)) {
        whole = reader.Read(&mOnHitProjectileType, 2) == 2;
    }
    return whole;
}

// Only the first letter counts, in either case: "Medium" and "m" both give 2. Null, empty or other
// text gives 0, the level without stun.
int HitInfo::DizzyTypeToLevelNum(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
        case 'L':
            return 1;
        case 'M':
            return 2;
        case 'H':
            return 3;
        default:
            return 0;
    }
}

int HitInfo::DizzyLevelToStunValue(int level) {
    return (level >= 0 && level < kNumDizzyLevels) ? _stunValuesPerDizzyLevel[level] : 0;
}

// Starts from zeroes, so a level the file does not name gives no stun. Refused lines are noted and
// skipped without ending the load; if a level appears twice, the last valid line wins.
void HitInfo::LoadDizzyLevelInfo(const std::shared_ptr<line_by_line_reader>& reader,
                                 const char* name) {
    _stunValuesPerDizzyLevel.fill(0);
    int lineNumber = 0;
    while (const char* line = read_line(reader)) {
        // Blank lines are counted too, so the number in a refusal note matches the file.
        ++lineNumber;
        StringTokenizer tokens(line, nullptr);
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        const std::string type = tokens.NextToken();
        const int level = DizzyTypeToLevelNum(type.c_str());
        if (level == 0 || !tokens.HasMoreTokens()) {
            theRefusalLog.Note("a dizzy line naming no level and value", "%s line %d: \"%s\"", name,
                               lineNumber, type.c_str());
            continue;
        }
        const std::string text = tokens.NextToken();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // otherwise refuse a good value.
        errno = 0;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Refuses text without digits, trailing characters as in "50x", overflow and values
        // outside 0 to kMaxDizzyStun. The range is checked on the long, before the cast to 32
        // bits.
        if (end == text.c_str() || *end != '\0' || errno != 0 || value < 0 ||
            value > kMaxDizzyStun) {
            theRefusalLog.Note("a dizzy stun value outside its range",
                               "%s line %d: %s is no stun value from 0 to %d; level %s adds none",
                               name, lineNumber, text.c_str(), kMaxDizzyStun, type.c_str());
            continue;
        }
        _stunValuesPerDizzyLevel[level] = static_cast<int32_t>(value);
    }
}

// The word only has to begin with a reaction name. Gives -1 for null or no match, for callers that
// handle unknown words themselves.
int HitInfo::TryHitReactionFromText(const char* word) {
    if (word == nullptr) {
        return -1;
    }
    for (const Word& reaction : kReactions) {
        if (StartsWith(word, reaction.text)) {
            return reaction.value;
        }
    }
    return -1;
}

// The strict form of the lookup: an unknown or null word is reported through ZExitFunc.
int HitInfo::HitReactionFromText(const char* word) {
    const int reaction = TryHitReactionFromText(word);
    if (reaction < 0) {
        ZExitFunc(-1, "Invalid on-contact action: %s\n", word != nullptr ? word : "");
    }
    return reaction;
}

// Consumes lines up to and including the block's own [END], or to the end of the input. Lines that
// do not compile are skipped, and a block without a valid op gives null.
std::unique_ptr<SlotOpChain> HitInfo::ReadSlotOps(BufferedReader& reader) {
    std::unique_ptr<SlotOpChain> chain;
    while (const char* line = reader.ReadLine()) {
        if (IsEnd(line)) {
            break;
        }
        auto op = std::make_unique<SlotOpChain>();
        if (!op->LoadArithmeticFromText(SkipBlanks(line))) {
            continue;
        }
        ZOutputFunc("Read in a slot op:  ");
        SlotOpChain::AppendTo(&chain, std::move(op));
    }
    return chain;
}

// The result is never null: the end of the input closes the hit just as [END] does, and keys that
// did not appear keep the defaults of a new HitInfo.
std::unique_ptr<HitInfo> HitInfo::ParseNewHit(BufferedReader& reader) {
    auto hit = std::make_unique<HitInfo>();
    while (const char* raw = reader.ReadLine()) {
        if (IsEnd(raw)) {
            break;
        }
        // A copy, because ReadSlotOps below reads further lines from the same reader while the
        // later tests still look at this text.
        const std::string line = SkipBlanks(raw);
        const char* text = line.c_str();
        StringTokenizer tokens(text, nullptr);
        // The first token is the key and is dropped. The tests below match the key as a prefix of
        // the whole line, and only the second token serves as the value.
        tokens.NextToken();
        const std::string value = tokens.NextToken();
        const char* v = value.c_str();
        const bool hasValue = !value.empty();

        // The tests are separate ifs, not an else chain, so a new key that begins with an existing
        // one would trigger both. ReadSlotOps takes the nested [END] with it, so the loop above
        // sees only the one that closes the hit. A second AIR block replaces the first.
        if (StartsWith(text, "AIR")) {
            hit->AIR = ReadSlotOps(reader);
        }
        if (StartsWith(text, "GROUND")) {
            hit->GROUND = ReadSlotOps(reader);
        }
        // Both keys write the same chain, and the flag records which was used: UNBLK sets it,
        // THACO clears it. If both appear, the later line decides flag and chain together. THAC0
        // with a zero is accepted as well.
        const bool unblk = StartsWith(text, "UNBLK");
        if (unblk || StartsWith(text, "THACO") || StartsWith(text, "THAC0")) {
            hit->mFlags = unblk ? (hit->mFlags | kFlagUnblk) : (hit->mFlags & ~kFlagUnblk);
            hit->mUnblkChain = hasValue ? ConditionChain(v) : nullptr;
        }
        if (StartsWith(text, "ONHITCREATE")) {
            hit->mOnHitCreateChain = hasValue ? ConditionChain(v) : nullptr;
        }
        if (StartsWith(text, "HITSTUN")) {
            ReadInt(v, &hit->HITSTUN);
        }
        if (StartsWith(text, "MINSCALE")) {
            hit->MINSCALE = StringUtil::ToFloat(v);
        }
        if (StartsWith(text, "TYPE")) {
            bool known = false;
            for (const Word& type : kHitTypes) {
                if (TextMatch::Equals(v, type.text)) {
                    hit->TYPE = type.value;
                    known = true;
                }
            }
            // An unknown or missing type is reported as an error and not quietly left at the
            // default.
            if (!known) {
                ZExitFunc(-1, "Invalid hit type! \"%s\"\n", v);
            }
            ZOutputFunc("Type set to %s\n", v);
        }
        if (StartsWith(text, "DAMAGE")) {
            ReadInt(v, &hit->DAMAGE);
        }
        if (StartsWith(text, "CHIP")) {
            ReadInt(v, &hit->CHIP);
        }
        // Stores a level from 0 to 3, not points: "High" gives 3, while a number such as "50"
        // gives 0 because it begins with none of the level letters.
        if (StartsWith(text, "STUNDAMAGE") || StartsWith(text, "STUN") ||
            StartsWith(text, "DIZZY")) {
            hit->STUNDAMAGE = static_cast<uint8_t>(DizzyTypeToLevelNum(v));
        }
        // Without a value the meter keeps its default; the empty text is not converted.
        if (StartsWith(text, "METER") && hasValue) {
            hit->METER = StringUtil::ToFloat(v);
        }
        if (StartsWith(text, "PAUSE")) {
            ReadInt(v, &hit->PAUSE);
        }
        if (StartsWith(text, "SOUNDHASH")) {
            // The line is split at the quotes, so a name may contain blanks: the part before the
            // first quote is dropped and the next one is hashed. Without a quoted name SOUNDHASH
            // stays unchanged.
            StringTokenizer quoted(text, "\"");
            quoted.NextToken();
            if (quoted.HasMoreTokens()) {
                hit->SOUNDHASH = DJB2Hash(quoted.NextToken(), 5381u);
            }
        }
        if (StartsWith(text, "SPARK")) {
            ReadInt(v, &hit->SPARK);
        }
        // The four on-contact keys require a known reaction; an empty or unknown word ends up in
        // ZExitFunc through Reaction.
        if (StartsWith(text, "ONAIRHIT")) {
            hit->ONAIRHIT = Reaction(v, "Air onHit = %s\n");
        }
        if (StartsWith(text, "ONAIRBLOCK")) {
            hit->ONAIRBLOCK = Reaction(v, "Air onBlock = %s\n");
        }
        if (StartsWith(text, "ONGROUNDHIT")) {
            hit->ONGROUNDHIT = Reaction(v, "Ground onHit = %s\n");
        }
        if (StartsWith(text, "ONGROUNDBLOCK")) {
            hit->ONGROUNDBLOCK = Reaction(v, "Ground onBlock = %s\n");
        }
        if (StartsWith(text, "PALETTEEFFECT")) {
            ZExitFunc(-1, "NO PALETTE EFFECTS ALLOWED IN HITS!");
        }
        // Flag words stand alone on their line without a value. They only set bits, so repeating
        // one changes nothing and no line here can clear one.
        for (const Word& flag : kFlagWords) {
            if (StartsWith(text, flag.text)) {
                hit->mFlags |= flag.value;
            }
        }
    }
    return hit;
}
