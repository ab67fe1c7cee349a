/*
 * Checks a hit record in its two forms, the binary one written and read back through RecordFile
 * and the text one parsed from a temporary file, along with the word and number lookups the text
 * form uses. The helpers compile slot-op chains from short texts, and the tests put those chains
 * into records, write them, and compare bytes, fields or checksums. The dizzy table is static
 * state of HitInfo, so its test loads a fresh text before each group of lookups. Bad binary input
 * makes a read return false, while certain bad words in the text form end the process, which is
 * why those cases run as exit tests.
 */
#include "include_Z/Character/HitInfo.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "system/BufferedReader.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/RecordFields.h"
#include "tests/include_Z/Character/InstallDirFile.h"
#include "tests/include_Z/Character/RecordFile.h"

namespace {

// A text that fails to compile is recorded as a test failure but does not stop the test, so the
// caller still gets a non-null chain to work with.
std::unique_ptr<SlotOpChain> Assignment(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    EXPECT_TRUE(SlotOpCompiler::CompileAssignment(text, op.get()).Ok());
    return op;
}

std::unique_ptr<SlotOpChain> Condition(const char* text) {
    auto op = std::make_unique<SlotOpChain>();
    EXPECT_TRUE(SlotOpCompiler::CompileCondition(text, op.get()).Ok());
    return op;
}

// The text goes straight into the reader's buffer, so the table can be loaded without a file on
// disk. What it sets stays in HitInfo's static table until the next load.
void LoadDizzy(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    HitInfo::LoadDizzyLevelInfo(reader);
}

// The temporary file is declared before the reader, so it is destroyed after it, and the returned
// record is complete before either goes away.
std::unique_ptr<HitInfo> ParseText(const std::string& text) {
    const InstallDirFile file(text);
    BufferedReader reader(file.path());
    return HitInfo::ParseNewHit(reader);
}

std::string Write(const RecordFile& file, const HitInfo& hit) {
    return file.Write([&](BufferedWriter& w) { hit.WriteToFile(w); });
}

}  // namespace

TEST(HitInfo, DefaultRecordIsTwentyNineBytes) {
    const HitInfo hit;
    EXPECT_EQ(hit.PAUSE, 7);
    EXPECT_EQ(hit.TYPE, HitInfo::kTypeMid);
    EXPECT_EQ(hit.ONAIRHIT, 1);
    EXPECT_EQ(hit.ONAIRBLOCK, 2);
    EXPECT_EQ(hit.ONGROUNDHIT, 1);
    EXPECT_EQ(hit.ONGROUNDBLOCK, 2);
    EXPECT_EQ(hit.mOnHitProjectileType, 0xFFFE);
    EXPECT_EQ(hit.AIR, nullptr);
    RecordFile file;
    const std::string bytes = Write(file, hit);
    // With no chain and no projectile type the record is just its fixed part. Byte 16 holds PAUSE,
    // and bytes 27 and 28 are the presence-and-flag bytes, both zero because nothing optional is
    // set.
    ASSERT_EQ(bytes.size(), 29u);
    EXPECT_EQ(bytes[16], 7);
    EXPECT_EQ(bytes[27], 0);
    EXPECT_EQ(bytes[28], 0);
}

TEST(HitInfo, FlagsSpreadOverTwoBytes) {
    RecordFile file;
    HitInfo hit;
    hit.mFlags = 0xFF;
    const std::string bytes = Write(file, hit);
    ASSERT_EQ(bytes.size(), 29u);
    // The eight flag bits are stored five bits up, across the two bytes: 0xFF << 5 = 0x1FE0, so
    // the low byte is 0xE0 and the high byte 0x1F. The five low bits stay free to tell which
    // optional parts follow.
    EXPECT_EQ(static_cast<uint8_t>(bytes[27]), 0xE0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 0x1F);
    HitInfo back;
    EXPECT_TRUE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back.mFlags, 0xFF);
    // Bits 5..7 of the second byte are ignored.
    std::string extra = bytes;
    extra[28] = '\xFF';
    EXPECT_TRUE(back.ReadFromFile(*file.Reader(extra)));
    EXPECT_EQ(back.mFlags, 0xFF);
}

TEST(HitInfo, FullRecordRoundTrips) {
    RecordFile file;
    HitInfo hit;
    hit.SOUNDHASH = DJB2Hash("Punch", 5381u);
    hit.MINSCALE = 0.25f;
    // 300 does not fit in one byte, and DAMAGE and PAUSE below are negative, so width and sign
    // both have to survive the round trip.
    hit.HITSTUN = 300;
    hit.mOnHitProjectileType = 5;
    hit.DAMAGE = -1200;
    hit.CHIP = 30;
    hit.PAUSE = -1;
    hit.SPARK = 9;
    hit.TYPE = HitInfo::kTypeThrow | HitInfo::kTypeAlways;
    hit.ONAIRHIT = 4;
    hit.ONAIRBLOCK = 0;
    hit.ONGROUNDHIT = 3;
    hit.ONGROUNDBLOCK = 1;
    hit.STUNDAMAGE = 2;
    hit.mFlags = HitInfo::kFlagUnblk | HitInfo::kFlagNoCrossUp;
    hit.AIR = Assignment("S0 += 1");
    hit.GROUND = Assignment("S1 = 3");
    hit.GROUND->Append(Assignment("FLAG2 = 1"));
    hit.mUnblkChain = Condition("ONGROUND");
    hit.mOnHitCreateChain = Condition("E.LIFEBAR>0");
    hit.METER = 1.5f;
    const std::string bytes = Write(file, hit);

    HitInfo back;
    // The target already holds a different AIR chain. If reading kept it or appended to it, the
    // byte comparison at the end of the round trip would fail.
    back.AIR = Assignment("S2 = 1");
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back.SOUNDHASH, hit.SOUNDHASH);
    EXPECT_EQ(back.MINSCALE, 0.25f);
    EXPECT_EQ(back.HITSTUN, 300);
    EXPECT_EQ(back.mOnHitProjectileType, 5);
    EXPECT_EQ(back.DAMAGE, -1200);
    EXPECT_EQ(back.PAUSE, -1);
    EXPECT_EQ(back.TYPE, 20);
    EXPECT_EQ(back.ONAIRHIT, 4);
    EXPECT_EQ(back.ONGROUNDBLOCK, 1);
    EXPECT_EQ(back.STUNDAMAGE, 2);
    EXPECT_EQ(back.mFlags, hit.mFlags);
    EXPECT_EQ(back.METER, 1.5f);
    ASSERT_NE(back.GROUND, nullptr);
    EXPECT_EQ(back.GROUND->CountOperations(), 2);
    // Writing the record again covers what has no check of its own above: CHIP, SPARK, ONAIRBLOCK,
    // ONGROUNDHIT and the AIR, mUnblkChain and mOnHitCreateChain chains.
    EXPECT_EQ(Write(file, back), bytes);

    const std::unique_ptr<HitInfo> copy = hit.DeepCopy();
    // Dropping a chain from the source must leave the copy's bytes unchanged, which holds because
    // the copy owns its own chains.
    hit.GROUND.reset();
    EXPECT_EQ(Write(file, *copy), bytes);
    EXPECT_NE(copy->AIR.get(), hit.AIR.get());
}

TEST(HitInfo, ProjectileTypeIsWrittenOnlyWhenSet) {
    RecordFile file;
    HitInfo hit;
    hit.mOnHitProjectileType = 12;
    const std::string bytes = Write(file, hit);
    // A set projectile type adds two bytes to the 29 fixed ones and is announced by bit 0x10 of
    // byte 27.
    ASSERT_EQ(bytes.size(), 31u);
    EXPECT_EQ(bytes[27], 0x10);
    HitInfo noType;
    noType.mOnHitProjectileType = 12;
    // With both presence bytes zeroed and the trailing value cut off, the read succeeds and puts
    // the type back to 0xFFFE; the 12 set beforehand must not remain.
    EXPECT_TRUE(noType.ReadFromFile(*file.Reader(bytes.substr(0, 27) + std::string(2, '\0'))));
    EXPECT_EQ(noType.mOnHitProjectileType, 0xFFFE);
}

TEST(HitInfo, ShortOrMalformedRecordsAreRefused) {
    RecordFile file;
    HitInfo hit;
    hit.AIR = Assignment("S0 = G3");
    hit.mOnHitProjectileType = 3;
    const std::string bytes = Write(file, hit);
    // Each proper prefix is tried, so the cut falls once at each byte of the fixed part, the AIR
    // chain and the projectile type. A short record must give false wherever it ends.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        HitInfo partial;
        EXPECT_FALSE(partial.ReadFromFile(*file.Reader(bytes.substr(0, cut)))) << cut;
    }
    std::string badGlobal = bytes;
    // The AIR chain starts right after the 29 fixed bytes. Its slot number was 3, from G3, and 40
    // must make the whole read fail.
    badGlobal[29 + 5] = 40;  // the AIR chain's global slot number
    HitInfo refused;
    EXPECT_FALSE(refused.ReadFromFile(*file.Reader(badGlobal)));
    // A record read over an older one keeps none of the older chains it did not reach.
    HitInfo reused;
    reused.GROUND = Assignment("S1 = 2");
    reused.mOnHitCreateChain = Condition("ONGROUND");
    // Twenty bytes end inside the fixed part, before the presence bytes are reached, and still the
    // old chains must be gone. The later read with the bad slot number fails inside the AIR chain
    // instead and must clear GROUND as well.
    EXPECT_FALSE(reused.ReadFromFile(*file.Reader(bytes.substr(0, 20))));
    EXPECT_EQ(reused.GROUND, nullptr);
    EXPECT_EQ(reused.mOnHitCreateChain, nullptr);
    reused.GROUND = Assignment("S1 = 2");
    EXPECT_FALSE(reused.ReadFromFile(*file.Reader(badGlobal)));
    EXPECT_EQ(reused.GROUND, nullptr);
}

TEST(HitInfo, DizzyTable) {
    LoadDizzy("L 10\nm 40\nM 35\nH\nX 9\n# H 99\nheavy 70 extra\n");
    // Level letters match in either case and a later line wins, so M goes from 40 to 35. The
    // unknown X line and the # line set nothing, and the text after 70 is ignored.
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(1), 10);
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(2), 35);
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(3), 70);
    LoadDizzy("L abc\nM 20");
    // A new load replaces the whole table: H is absent from this text, so level 3 falls from 70 to
    // 0. A value that is not a number leaves its level at 0.
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(1), 0);
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(2), 20);
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(3), 0);
    // Values the fight cannot use set nothing.
    LoadDizzy("L 20abc\nM -5\nH 99999999999\n");
    // A number with letters behind it, a negative one and one too large for a 32-bit int each
    // leave 0, rather than 20, -5 or a wrapped value.
    for (int level : {1, 2, 3}) {
        EXPECT_EQ(HitInfo::DizzyLevelToStunValue(level), 0) << level;
    }
    for (int level : {0, 4, 7, 8, -1}) {
        EXPECT_EQ(HitInfo::DizzyLevelToStunValue(level), 0) << level;
    }
    LoadDizzy("");
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(2), 0);
    HitInfo::LoadDizzyLevelInfo(nullptr);
    EXPECT_EQ(HitInfo::DizzyLevelToStunValue(2), 0);

    EXPECT_EQ(HitInfo::DizzyTypeToLevelNum("heavy"), 3);
    EXPECT_EQ(HitInfo::DizzyTypeToLevelNum("Light"), 1);
    EXPECT_EQ(HitInfo::DizzyTypeToLevelNum("m"), 2);
    EXPECT_EQ(HitInfo::DizzyTypeToLevelNum(""), 0);
    EXPECT_EQ(HitInfo::DizzyTypeToLevelNum(nullptr), 0);
}

TEST(HitInfo, ReactionWordsAreTakenByTheirBeginning) {
    struct Case {
        const char* word;
        int reaction;
    };
    const Case cases[] = {{"block", 2},  {"Throwing", 3}, {"HITS", 1}, {"miss", 0},
                          {"REPORT", 4}, {"GUARD", -1},   {"", -1},    {"HI", -1}};
    // Case does not matter and extra letters after the keyword are accepted, so HITS gives 1, but
    // a word shorter than its keyword, such as HI, gives -1.
    for (const Case& c : cases) {
        EXPECT_EQ(HitInfo::TryHitReactionFromText(c.word), c.reaction) << c.word;
    }
    // This variant has no error value to return: a word that the Try form answers with -1 prints a
    // message and ends the process with status 255.
    EXPECT_EQ(HitInfo::HitReactionFromText("block"), 2);
    EXPECT_EXIT(HitInfo::HitReactionFromText("GUARD"), ::testing::ExitedWithCode(255),
                "Invalid on-contact action: GUARD");
}

TEST(HitInfo, TextFormFillsTheRecord) {
    const std::unique_ptr<HitInfo> hit = ParseText(
        "  DAMAGE 120\n"
        "HITSTUN abc\n"
        "PAUSE -1\n"
        "CHIP\n"
        "MINSCALE 1/2\n"
        "METER 3\n"
        "TYPE lowhit\n"
        "STUNDAMAGE heavy\n"
        "SOUNDHASH \"Punch\"\n"
        "SPARK 4\n"
        "ONAIRHIT block\n"
        "onGroundBlock Throw\n"
        "THAC0 GOTHIT>0\n"
        "ONHITCREATE E.LIFEBAR>0+ONGROUND+S(1)>2\n"
        "NOKILL\n"
        "NOWHIFFSPARK\n"
        "AIR\n"
        "  S0 += 1\n"
        "  DEBUG1 = 3\n"
        "  FLAG2 = 1\n"
        "  [end]\n"
        "GROUND\n"
        "S1 = 2\n"
        "[END]\n"
        "UNKNOWNWORD 5\n"
        "[END]\n"
        "DAMAGE 999\n");
    // The record's own [END] stops the parse, so the later DAMAGE 999 is not read. The [end] and
    // [END] lines inside AIR and GROUND close just those blocks.
    EXPECT_EQ(hit->DAMAGE, 120);
    EXPECT_EQ(hit->HITSTUN, 0);
    EXPECT_EQ(hit->PAUSE, -1);
    EXPECT_EQ(hit->CHIP, 0);
    EXPECT_EQ(hit->MINSCALE, 0.5f);
    EXPECT_EQ(hit->METER, 3.0f);
    EXPECT_EQ(hit->TYPE, HitInfo::kTypeLow);
    EXPECT_EQ(hit->STUNDAMAGE, 3);
    EXPECT_EQ(hit->SOUNDHASH, DJB2Hash("Punch", 5381u));
    EXPECT_EQ(hit->SPARK, 4);
    EXPECT_EQ(hit->ONAIRHIT, 2);
    EXPECT_EQ(hit->ONGROUNDBLOCK, 3);
    // The THAC0 condition fills mUnblkChain without raising the flag; a bare UNBLK line, tried
    // further down, does the reverse.
    EXPECT_EQ(hit->mFlags & HitInfo::kFlagUnblk, 0);
    ASSERT_NE(hit->mUnblkChain, nullptr);
    EXPECT_EQ(hit->mUnblkChain->CountOperations(), 1);
    ASSERT_NE(hit->mOnHitCreateChain, nullptr);
    EXPECT_EQ(hit->mOnHitCreateChain->CountOperations(), 2);
    // Comparing the whole value also shows that the unknown word, like the THAC0 line, adds no
    // flag bit.
    EXPECT_EQ(hit->mFlags, HitInfo::kFlagCannotKill | HitInfo::kFlagNoWhiffSpark);
    ASSERT_NE(hit->AIR, nullptr);
    // The block has three lines but counts two operations, so a line can add none without ending
    // the block or losing the lines after it.
    EXPECT_EQ(hit->AIR->CountOperations(), 2);
    ASSERT_NE(hit->GROUND, nullptr);
    EXPECT_EQ(hit->GROUND->CountOperations(), 1);
    EXPECT_EQ(hit->mOnHitProjectileType, 0xFFFE);

    // There is no [END] here, so the end of the file closes the record. Keywords without a value
    // give 0 for numbers and no chain for conditions.
    const std::unique_ptr<HitInfo> other = ParseText("MINSCALE\nUNBLK\nONHITCREATE\nMETER\n");
    EXPECT_EQ(other->MINSCALE, 0.0f);
    EXPECT_EQ(other->METER, 0.0f);
    EXPECT_EQ(other->mFlags, HitInfo::kFlagUnblk);
    EXPECT_EQ(other->mUnblkChain, nullptr);
    EXPECT_EQ(other->mOnHitCreateChain, nullptr);

    const InstallDirFile opsFile("S0 = 1\nbad op\n\nS1 += S0\n[END]\nS2 = 1\n");
    BufferedReader reader(opsFile.path());
    const std::unique_ptr<SlotOpChain> ops = HitInfo::ReadSlotOps(reader);
    ASSERT_NE(ops, nullptr);
    // The line that does not compile and the blank line are passed over, and S2 lies behind [END],
    // which leaves the S0 and S1 assignments.
    EXPECT_EQ(ops->CountOperations(), 2);
    const InstallDirFile emptyFile("[END]\n");
    BufferedReader empty(emptyFile.path());
    // A block without operations gives a null pointer, not an empty chain, so callers must test
    // for null.
    EXPECT_EQ(HitInfo::ReadSlotOps(empty), nullptr);
}

TEST(HitInfo, TextFormDataErrorsEndTheProcess) {
    // The files are made here, not in the dying child, so their destructors remove them.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"TYPE\n", "Invalid hit type! \"\""},
        {"TYPE MEDIUM\n", "Invalid hit type! \"MEDIUM\""},
        {"ONAIRHIT\n", "Invalid on-contact action: "},
        {"PALETTEEFFECT Flash\n", "NO PALETTE EFFECTS ALLOWED IN HITS!"},
    };
    for (const auto& c : cases) {
        const InstallDirFile file(c.text);
        // The parse runs in a child process and has to end it with status 255; a ParseNewHit that
        // returned normally would fail the case. The message is matched as a regular expression
        // against the child's error output.
        EXPECT_EXIT(
            {
                BufferedReader reader(file.path());
                HitInfo::ParseNewHit(reader);
            },
            ::testing::ExitedWithCode(255), c.message)
            << c.text;
    }
}

TEST(HitInfo, FieldListCoversTheFixedRecordAndTheChecksum) {
    HitInfo hit;
    // The listed fields plus the two presence-and-flag bytes make the fixed record.
    EXPECT_EQ(RecordFields::SizeOf(hit) + 2, static_cast<uint32_t>(HitInfo::kFixedRecordSize));
    // The chain is set before the first checksum so that the last two changes below have something
    // to alter and to remove.
    hit.GROUND = Assignment("S1 = 3");
    hit.METER = 2.0f;
    const uint32_t before = hit.Checksum();
    // Equal checksums for a deep copy mean that the chains count by their content, not by their
    // addresses.
    EXPECT_EQ(hit.DeepCopy()->Checksum(), before);

    struct Change {
        const char* what;
        void (*apply)(HitInfo*);
    };
    const Change changes[] = {
        {"last fixed field", [](HitInfo* h) { h->ONGROUNDBLOCK = 0; }},
        {"first fixed field", [](HitInfo* h) { h->HITSTUN = 1; }},
        {"flag", [](HitInfo* h) { h->mFlags = HitInfo::kFlagNoCounters; }},
        {"chain operand", [](HitInfo* h) { h->GROUND = Assignment("S1 = 4"); }},
        {"chain dropped", [](HitInfo* h) { h->GROUND.reset(); }},
    };
    // Each change goes onto a fresh copy and is compared with the same starting checksum, so one
    // change cannot hide another.
    for (const Change& change : changes) {
        std::unique_ptr<HitInfo> copy = hit.DeepCopy();
        change.apply(copy.get());
        EXPECT_NE(copy->Checksum(), before) << change.what;
    }
}
