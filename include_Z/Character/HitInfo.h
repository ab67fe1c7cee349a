#pragma once
// The hit an animation frame carries: damage, chip, stun, pause, spark and sound, the hit type,
// the victim's reaction per situation, the dizzy level, meter gain, a floor for damage scaling,
// slot-op chains run on or tested against the victim, an on-hit projectile and eight flags.
// Pure data, owned by its frame; fight objects borrow it. Also owns the process-wide dizzy table
// (stun value per dizzy level), filled once at start-up before any fight, and the line-oriented
// text form of a hit, whose data errors end the process. Main thread only.

#include <array>
#include <cstdint>
#include <memory>

class BufferedReader;
class BufferedWriter;
class ChunkReader;
class SlotOpChain;
struct line_by_line_reader;

class HitInfo final {
public:
    // Hit-type bits (TYPE).
    static constexpr uint8_t kTypeNone = 0;
    static constexpr uint8_t kTypeHigh = 1;
    static constexpr uint8_t kTypeLow = 2;
    static constexpr uint8_t kTypeMid = 3;
    static constexpr uint8_t kTypeThrow = 4;
    static constexpr uint8_t kTypeAlways = 16;
    static constexpr uint8_t kTypeProjectile = 32;
    // Reactions (ONAIRHIT .. ONGROUNDBLOCK).
    static constexpr uint8_t kReactMiss = 0;
    static constexpr uint8_t kReactHit = 1;
    static constexpr uint8_t kReactBlock = 2;
    static constexpr uint8_t kReactThrow = 3;
    static constexpr uint8_t kReactReport = 4;
    // Flag bits.
    static constexpr uint8_t kFlagCannotKill = 0x01;  // the hit cannot knock out a point
    static constexpr uint8_t kFlagUnblk = 0x02;       // condition chain makes it unblockable
    static constexpr uint8_t kFlagSetVictimAsAttacker = 0x04;  // attacker's attacker link = victim
    static constexpr uint8_t kFlagNoCounters = 0x08;           // sets the victim's NOCOUNTERS
    static constexpr uint8_t kFlagForceIpsCheck = 0x10;        // joins the juggle-limit check
    static constexpr uint8_t kFlagNoCrossUp = 0x20;            // whiffs when it would cross up
    static constexpr uint8_t kFlagNoWhiffSpark = 0x40;         // no spark on a whiff
    static constexpr uint8_t kFlagUseExtentForHurtbox = 0x80;  // collision box may stand in
    static constexpr uint16_t kNoProjectile = 0xFFFE;
    static constexpr int kFixedRecordSize = 29;
    static constexpr int kNumDizzyLevels = 8;

    HitInfo();
    ~HitInfo();
    HitInfo(const HitInfo&) = delete;
    HitInfo& operator=(const HitInfo&) = delete;

    std::unique_ptr<HitInfo> DeepCopy() const;

    // The fixed fields in file order with their sizes; the two presence-and-flag bytes that
    // follow them are derived from the chains and mFlags.
    template <class V>
    void Fields(V& v) {
        v(HITSTUN, 2);
        v(MINSCALE, 4);
        v(TYPE, 1);
        v(DAMAGE, 2);
        v(CHIP, 2);
        v(STUNDAMAGE, 1);
        v(METER, 4);
        v(PAUSE, 2);
        v(SPARK, 1);
        v(SOUNDHASH, 4);
        v(ONAIRHIT, 1);
        v(ONAIRBLOCK, 1);
        v(ONGROUNDHIT, 1);
        v(ONGROUNDBLOCK, 1);
    }
    // Checksum of the fixed fields, the flags and every chain.
    uint32_t Checksum() const;

    // Binary record. ReadFromFile fills every field and returns false when the stream ran short
    // or a chain record is malformed.
    void WriteToFile(BufferedWriter& writer) const;
    bool ReadFromFile(ChunkReader& reader);

    // 'L' 1, 'M' 2, 'H' 3 by the first character; 0 otherwise and for null.
    static int DizzyTypeToLevelNum(const char* text);
    // The table entry for levels 0..7; 0 for any other level.
    static int DizzyLevelToStunValue(int level);
    // Zeroes the table and fills levels 1..3 from lines such as "M 40". A line that names no
    // level or whose value is no whole number from 0 to kMaxDizzyStun is logged with the file's
    // `name` and its line number, and sets nothing.
    static constexpr int kMaxDizzyStun = 10000;
    static void LoadDizzyLevelInfo(const std::shared_ptr<line_by_line_reader>& reader,
                                   const char* name = "temp/dizzy_values.ini");
    // The reaction a word begins with (MISS, HIT, BLOCK, THROW, REPORT); any other word ends the
    // process with "Invalid on-contact action".
    static int HitReactionFromText(const char* word);
    // The same; -1 for any other word.
    static int TryHitReactionFromText(const char* word);
    // Assignments, one per line, up to "[END]"; null when none compiled.
    static std::unique_ptr<SlotOpChain> ReadSlotOps(BufferedReader& reader);
    // A hit in the text form, up to "[END]"; data errors end the process.
    static std::unique_ptr<HitInfo> ParseNewHit(BufferedReader& reader);

    uint32_t SOUNDHASH = 0;
    float MINSCALE = 0.0f;
    uint16_t HITSTUN = 0;
    uint16_t mOnHitProjectileType = kNoProjectile;
    int16_t DAMAGE = 0;
    int16_t CHIP = 0;
    int16_t PAUSE = 7;
    uint8_t SPARK = 0;
    uint8_t TYPE = kTypeMid;
    uint8_t ONAIRHIT = kReactHit;
    uint8_t ONAIRBLOCK = kReactBlock;
    uint8_t ONGROUNDHIT = kReactHit;
    uint8_t ONGROUNDBLOCK = kReactBlock;
    uint8_t STUNDAMAGE = 0;
    uint8_t mFlags = 0;
    std::unique_ptr<SlotOpChain> AIR;
    std::unique_ptr<SlotOpChain> GROUND;
    // The UNBLK (flag set) or THACO (flag clear) condition chain.
    std::unique_ptr<SlotOpChain> mUnblkChain;
    std::unique_ptr<SlotOpChain> mOnHitCreateChain;
    float METER = 0.0f;

    static std::array<int32_t, kNumDizzyLevels> _stunValuesPerDizzyLevel;
};
