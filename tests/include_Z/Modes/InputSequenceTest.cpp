/*
 * Checks the input sequence file format and the capture that cuts such a sequence out of a match
 * record. Sequences are written and read back through real files, and damaged copies of a good
 * file must be refused with an empty result. The capture works in two presses: the first marks the
 * start in the growing record, the second ends the range and writes its active part. A capture
 * that found too few inputs has to be reset before it can start again.
 */
#include "include_Z/Modes/InputSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/InputSequenceCapture.h"
#include "tests/common/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A button of -1 leaves the buttons alone, so only the direction is set.
ZInput Active(int dir, int button = -1) {
    ZInput input(dir, false);
    if (button >= 0) {
        input.SetButton(button, ZInput::kPressed);
    }
    return input;
}

}  // namespace

TEST(InputSequence, WritesAndReadsBothVersions) {
    TempDir dir;
    const std::vector<ZInput> inputs = {Active(2, ZInput::kShort), Active(8), Active(0)};
    ASSERT_TRUE(InputSequence::Write(dir.file("a.seq"), inputs));
    std::vector<uint8_t> bytes = Bytes(dir.read("a.seq"));
    // Five header bytes, one for the version and four for the count with its low byte first, are
    // followed by 18 bytes per input: 5 + 3 * 18 = 59.
    ASSERT_EQ(bytes.size(), 5u + 3 * 18);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 3);
    std::vector<ZInput> back;
    ASSERT_EQ(InputSequence::Read(bytes.data(), bytes.size(), &back),
              InputSequence::ReadResult::kOk);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_TRUE(back[i].StrictEquals(&inputs[i])) << i;
    }

    // Version 0: every record carries 14 buttons, start and select included.
    std::vector<uint8_t> v0 = {0, 1, 0, 0, 0, 6, 10, 10, 0, 0, 0};
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        v0.push_back(b == ZInput::kStart ? ZInput::kPressed : ZInput::kUp);
    }
    ASSERT_EQ(InputSequence::Read(v0.data(), v0.size(), &back), InputSequence::ReadResult::kOk);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].GetDir(), 6);
    EXPECT_EQ(back[0].GetButton(ZInput::kStart), ZInput::kPressed);
}

TEST(InputSequence, RefusesBadFilesWithAnEmptyQueue) {
    TempDir dir;
    ASSERT_TRUE(InputSequence::Write(dir.file("a.seq"), {Active(0), Active(1)}));
    const std::vector<uint8_t> good = Bytes(dir.read("a.seq"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        InputSequence::ReadResult expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, InputSequence::ReadResult::kNoData});
    std::vector<uint8_t> v2 = good;
    v2[0] = 2;
    cases.push_back({"version 2", v2, InputSequence::ReadResult::kBadVersion});
    std::vector<uint8_t> negative = good;
    // Byte 4 is the highest byte of the count, so 0x80 sets the sign bit and makes the count
    // negative.
    negative[4] = 0x80;
    cases.push_back({"negative count", negative, InputSequence::ReadResult::kBadCount});
    std::vector<uint8_t> more = good;
    // The count claims three records while the bytes hold two; the reader has to compare the count
    // with the size before it reads records.
    more[1] = 3;
    cases.push_back({"count past the bytes", more, InputSequence::ReadResult::kBadCount});
    // A valid version followed by only one of the four count bytes.
    cases.push_back({"no count", {1, 2}, InputSequence::ReadResult::kTruncated});
    for (const Case& c : cases) {
        // Starts with three entries, so an empty result proves that Read cleared the old contents
        // and did not just leave the vector alone.
        std::vector<ZInput> out(3);
        EXPECT_EQ(InputSequence::Read(c.bytes.data(), c.bytes.size(), &out), c.expected) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

// The capture writes the first through the last active frame of the marked range, the last one
// included, and nothing when fewer than two frames are active.
TEST(InputSequenceCapture, CutsTheActiveFramesOutOfTheRecord) {
    struct Case {
        std::vector<int> dirs;  // player 1's direction per frame after the start mark
        InputSequenceCapture::Result result;
        std::vector<int> written;
    };
    // Direction 8 without buttons counts as inactive. In the first case the active frames are the
    // third and the fifth, so 0, 8, 2 is written: the idle frame between them stays, the idle ones
    // around them go. One active frame is too few, two are enough.
    const Case cases[] = {
        {{8, 8, 0, 8, 2, 8, 8}, InputSequenceCapture::Result::kWritten, {0, 8, 2}},
        {{8, 8, 8}, InputSequenceCapture::Result::kNoInputs, {}},
        {{8, 6, 8}, InputSequenceCapture::Result::kNoInputs, {}},
        {{4, 4}, InputSequenceCapture::Result::kWritten, {4, 4}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("new_sequence.seq");
        // The record already holds one frame at the first press. It lies before the mark, so it
        // must not show up in the written sequence.
        std::vector<TwoInputsPlus> record(1);
        InputSequenceCapture capture;
        EXPECT_EQ(capture.Press(record, false, path), InputSequenceCapture::Result::kStarted);
        for (int d : c.dirs) {
            record.emplace_back();
            record.back().p1 = ZInput(d, false);
        }
        EXPECT_EQ(capture.Press(record, false, path), c.result);
        const std::vector<uint8_t> bytes = Bytes(dir.read("new_sequence.seq"));
        std::vector<ZInput> back;
        // The result is not checked because the cases without inputs write no sequence; there the
        // queue simply has to stay empty.
        InputSequence::Read(bytes.data(), bytes.size(), &back);
        ASSERT_EQ(back.size(), c.written.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].GetDir(), c.written[i]);
        }
        if (c.result == InputSequenceCapture::Result::kNoInputs) {
            // Both marks stay: nothing happens until recording restarts.
            EXPECT_EQ(capture.Press(record, false, path), InputSequenceCapture::Result::kIgnored);
            capture.Reset();
            EXPECT_EQ(capture.Press(record, false, path), InputSequenceCapture::Result::kStarted);
        }
    }
}

TEST(InputSequenceCapture, WaitsWhilePlayingBackAndReportsAFailedWrite) {
    std::vector<TwoInputsPlus> record(3);
    record[1].p1 = ZInput(0, false);
    record[2].p1 = ZInput(0, false);
    InputSequenceCapture capture;
    // Marking the start on an empty record puts all three frames of the later record inside the
    // range. Two of them are active, enough to be written, so playback alone must hold the capture
    // back here.
    capture.Press(std::vector<TwoInputsPlus>(), false, "unused");
    EXPECT_EQ(capture.Press(record, true, "unused"), InputSequenceCapture::Result::kWaiting);
    InputSequenceCapture failing;
    failing.Press(std::vector<TwoInputsPlus>(), false, "unused");
    TempDir dir;
    // The range is valid and the folder does not exist, so the result must name the failed write
    // and not a lack of inputs.
    EXPECT_EQ(failing.Press(record, false, dir.file("no/such/folder.seq")),
              InputSequenceCapture::Result::kWriteFailed);
}
