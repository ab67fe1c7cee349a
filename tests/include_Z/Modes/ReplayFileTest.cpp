/*
 * Pins the replay format byte by byte and checks that reading undoes writing. The layout is a
 * 7-byte header (two tag bytes, a version byte, a four-byte count), then 16 bytes per record, then
 * a text log that reading passes over. The tests write into a temporary folder or build the bytes
 * by hand, then give Read the raw bytes, some of them damaged or in the other byte order.
 */
#include "include_Z/Modes/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

std::vector<TwoInputsPlus> SampleRecords() {
    // The values are picked to show conversion mistakes: a negative seed, a seed with four
    // different bytes, and pressed, held and released buttons spread over both sides.
    std::vector<TwoInputsPlus> records(3);
    records[0].p1 = ZInput(ZInput::kDirDownForward, false);
    records[0].p1.SetButton(ZInput::kFierce, ZInput::kPressed);
    records[0].p2.SetButton(ZInput::k3K, ZInput::kHeld);
    records[0].slotOpSeed = -5;
    records[0].soundSeed = 0x12345678;
    records[1].p2 = ZInput(ZInput::kDirUpBack, false);
    records[1].p2.SetButton(ZInput::kJab, ZInput::kReleased);
    records[2].slotOpSeed = 99;
    return records;
}

// A plain char may be signed, which would turn 0xFB into -5; as uint8_t the bytes compare with the
// hex values directly.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

TEST(ReplayFile, WritesTheLayoutAndReadsItBack) {
    TempDir dir;
    const std::vector<TwoInputsPlus> records = SampleRecords();
    ASSERT_TRUE(ReplayFile::Write(dir.file("r.rnd"), records, {"first", "second"}));
    const std::vector<uint8_t> bytes = Bytes(dir.read("r.rnd"));
    ASSERT_EQ(ReplayFile::kRecordBytes, 16u);
    // This has to stop the test, since the indexing below would run past a shorter buffer.
    ASSERT_GE(bytes.size(), ReplayFile::kHeaderBytes + 3 * ReplayFile::kRecordBytes);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 7);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x31, 0x30, 0x02, 3, 0, 0, 0}));
    // Seeds little-endian right after the two 4-byte inputs of the first record.
    EXPECT_EQ(bytes[7 + 8], 0xFB);
    // The slot seed -5 is 0xFFFFFFFB, so 0xFB comes first; 0x12345678 likewise starts with 0x78.
    EXPECT_EQ(bytes[7 + 12], 0x78);
    const std::string tail(bytes.begin() + 7 + 3 * 16, bytes.end());
    EXPECT_EQ(tail, "\n\nGGPO log:\n\nfirst\nsecond\n");

    std::vector<TwoInputsPlus> back;
    ASSERT_EQ(ReplayFile::Read(bytes.data(), bytes.size(), ReplayFile::Form::kReplay, &back),
              ReplayFile::ReadResult::kOk);
    ASSERT_EQ(back.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(back[i].p1.StrictEquals(&records[i].p1)) << i;
        EXPECT_TRUE(back[i].p2.StrictEquals(&records[i].p2)) << i;
        EXPECT_EQ(back[i].slotOpSeed, records[i].slotOpSeed);
        EXPECT_EQ(back[i].soundSeed, records[i].soundSeed);
    }
}

// A replay from another player: counts are checked against the bytes before anything is read.
TEST(ReplayFile, RefusesDamagedFiles) {
    TempDir dir;
    // The log stays empty so that the bytes after the records cannot pass for a fourth one. The
    // heading alone is 13 bytes, short of 16, but with the two log lines of the test above it
    // would be 26.
    ASSERT_TRUE(ReplayFile::Write(dir.file("r.rnd"), SampleRecords(), {}));
    const std::vector<uint8_t> good = Bytes(dir.read("r.rnd"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ReplayFile::ReadResult expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, ReplayFile::ReadResult::kNoData});
    std::vector<uint8_t> version = good;
    version[2] = 1;
    cases.push_back({"version", version, ReplayFile::ReadResult::kBadVersion});
    std::vector<uint8_t> huge = good;
    // The count is -1 if read as signed, and if read as unsigned its product with 16 does not fit
    // in 32 bits.
    huge[3] = huge[4] = huge[5] = huge[6] = 0xFF;
    cases.push_back({"count far beyond the file", huge, ReplayFile::ReadResult::kBadCount});
    std::vector<uint8_t> oneMore = good;
    oneMore[3] = 4;
    cases.push_back({"one record more", oneMore, ReplayFile::ReadResult::kBadCount});
    // Five bytes still hold the tag and version but only two of the four count bytes.
    cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 5),
                     ReplayFile::ReadResult::kTruncated});
    for (const Case& c : cases) {
        // Starts with two records so that the check below proves a refusal empties the output.
        std::vector<TwoInputsPlus> out(2);
        EXPECT_EQ(ReplayFile::Read(c.bytes.data(), c.bytes.size(), ReplayFile::Form::kReplay, &out),
                  c.expected)
            << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

// A replay written on a machine of the other byte order: the tag shows it and the counts and
// seeds are swapped back.
TEST(ReplayFile, ReadsTheOtherByteOrder) {
    // Swapped tag bytes and a count with its high byte first. Without swapping, the count would be
    // 0x01000000 and the file would be refused.
    std::vector<uint8_t> bytes = {0x30, 0x31, 0x02, 0, 0, 0, 1};
    const uint8_t record[16] = {8, 0xFF, 0xFF, 0xFF, 8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 9, 0, 0, 1, 2};
    bytes.insert(bytes.end(), record, record + 16);
    std::vector<TwoInputsPlus> out;
    ASSERT_EQ(ReplayFile::Read(bytes.data(), bytes.size(), ReplayFile::Form::kReplay, &out),
              ReplayFile::ReadResult::kOk);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].slotOpSeed, 9);
    EXPECT_EQ(out[0].soundSeed, 0x0102);
}
