/*
 * Checks how match frames are recorded and how the record becomes a numbered replay. The tests
 * start a recorder, feed it frames from 1 upwards, then look at the records in memory or save them
 * to a temporary folder. A successful save writes the replay with a text file beside it and uses
 * the record up; a failed or refused save keeps the record. Start has to come before Record, since
 * frames given earlier are turned away.
 */
#include "include_Z/Modes/InputRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "include_Z/Modes/ReplayFile.h"
#include "include_Z/Modes/ReplayNumbering.h"
#include "tests/common/TempDir.h"

namespace {

ZInput Dir(int dir) {
    return ZInput(dir, false);
}

const std::string kSideText = "World Dock\nRNG0 11\nRNG1 22\n";

// Parses the saved bytes in the replay form. A parse error is reported by an EXPECT, which does
// not stop the test, so callers also check the number of records returned.
std::vector<TwoInputsPlus> ReadBack(const std::string& bytes) {
    std::vector<TwoInputsPlus> records;
    EXPECT_EQ(ReplayFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               ReplayFile::Form::kReplay, &records),
              ReplayFile::ReadResult::kOk);
    return records;
}

}  // namespace

// A re-simulated frame after a rollback replaces what was recorded for it; frames beyond the
// next one and beyond the capacity are not recorded.
TEST(InputRecorder, RecordsByMatchFrame) {
    InputRecorder recorder;
    EXPECT_FALSE(recorder.Record(1, Dir(0), Dir(0), 1, 1)) << "not started";
    recorder.Start();
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_TRUE(recorder.Record(frame, Dir(frame), Dir(8), frame, -frame));
    }
    // Frame n sits at index n - 1, so recording frame 2 again changes Records()[1]: direction 2
    // becomes 6 and the sound seed -2 becomes 51. Frames 3 and 4 stay as they were.
    EXPECT_TRUE(recorder.Record(2, Dir(6), Dir(2), 50, 51));
    // After four frames only frame 5 could extend the record. Frame 7 would leave a gap and frame
    // 0 lies before the first, so both are refused.
    EXPECT_FALSE(recorder.Record(7, Dir(0), Dir(0), 0, 0));
    EXPECT_FALSE(recorder.Record(0, Dir(0), Dir(0), 0, 0));
    ASSERT_EQ(recorder.Records().size(), 4u);
    EXPECT_EQ(recorder.Records()[1].p1.GetDir(), 6);
    EXPECT_EQ(recorder.Records()[1].soundSeed, 51);
    EXPECT_EQ(recorder.Records()[2].p1.GetDir(), 3);

    recorder.Start();
    // Runs two frames past the capacity; the extra ones must neither grow the record nor push out
    // earlier frames' slots.
    for (int frame = 1; frame <= static_cast<int>(InputRecorder::kCapacity) + 2; ++frame) {
        recorder.Record(frame, Dir(8), Dir(8), 0, 0);
    }
    EXPECT_EQ(recorder.Records().size(), InputRecorder::kCapacity);
}

TEST(InputRecorder, SavesToTheNextNumberWithoutOverwriting) {
    struct Case {
        std::set<int> present;
        const char* saved;
        const char* banner;
    };
    // The new number is the highest present plus one, so gaps are not filled: 1, 2, 3 and 7 lead
    // to 8. The banner gives the count of files, 4 in that case, not the highest number.
    const Case cases[] = {
        {{1, 2, 3, 4}, "round_0005.rnd", "Found 4 Replays\n"},
        {{1, 2, 3, 7}, "round_0008.rnd", "Found 4 Replays\n"},
        {{}, "round_0001.rnd", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string folder = dir.path() + "/";
        for (int n : c.present) {
            dir.write(ReplayNumbering::ReplayName(n), "keep");
        }
        InputRecorder recorder;
        EXPECT_EQ(recorder.InitNumber(folder), c.banner);
        recorder.Start();
        recorder.Record(1, Dir(0), Dir(4), 5, 6);
        std::string banner;
        ASSERT_EQ(recorder.SaveToNextReplay(folder, kSideText, {}, &banner),
                  InputRecorder::SaveResult::kSaved)
            << c.saved;
        EXPECT_EQ(ReadBack(dir.read(c.saved)).size(), 1u) << c.saved;
        for (int n : c.present) {
            EXPECT_EQ(dir.read(ReplayNumbering::ReplayName(n)), "keep");
        }
        std::string side = c.saved;
        // Swaps the three letters of the extension, so round_0005.rnd leads to round_0005.ini, the
        // text file saved under the same number.
        side.replace(side.size() - 3, 3, "ini");
        EXPECT_NE(dir.read(side).find("RNG0 11\nRNG1 22\n"), std::string::npos);
        // The match's record is saved once.
        EXPECT_EQ(recorder.SaveToNextReplay(folder, kSideText, {}, &banner),
                  InputRecorder::SaveResult::kNothingToSave);
    }
}

TEST(InputRecorder, NeverOverwritesAReplayThatAppearedOrTheLastNumber) {
    TempDir dir;
    const std::string folder = dir.path() + "/";
    InputRecorder recorder;
    recorder.InitNumber(folder);
    EXPECT_EQ(recorder.NextNumber(), 1);
    // The file appears after InitNumber chose 1, so the save has to notice it and move on to 2,
    // which leaves 3 as the next number.
    dir.write("round_0001.rnd", "other");
    recorder.Start();
    recorder.Record(1, Dir(0), Dir(0), 0, 0);
    std::string banner;
    ASSERT_EQ(recorder.SaveToNextReplay(folder, kSideText, {}, &banner),
              InputRecorder::SaveResult::kSaved);
    EXPECT_EQ(dir.read("round_0001.rnd"), "other");
    EXPECT_EQ(banner, "Saved Replay 2!\n");
    EXPECT_EQ(recorder.NextNumber(), 3);

    TempDir full;
    full.write("round_9999.rnd", "last");
    // InitNumber is not called here, so the save itself has to find that 9999 is taken.
    InputRecorder refused;
    refused.Start();
    refused.Record(1, Dir(0), Dir(0), 0, 0);
    EXPECT_EQ(refused.SaveToNextReplay(full.path() + "/", kSideText, {}, &banner),
              InputRecorder::SaveResult::kNumbersUsedUp);
    EXPECT_EQ(banner, ReplayNumbering::UsedUpMessage());
    EXPECT_EQ(full.read("round_9999.rnd"), "last");
    EXPECT_EQ(refused.Records().size(), 1u) << "kept";
}

TEST(InputRecorder, AFailedWriteKeepsTheRecord) {
    TempDir dir;
    InputRecorder recorder;
    recorder.Start();
    recorder.Record(1, Dir(0), Dir(0), 0, 0);
    std::string banner;
    // The folder "missing" does not exist, so the write fails. The same record must then still be
    // there for the second save, which succeeds and empties it.
    EXPECT_EQ(
        recorder.SaveToFile(dir.path() + "/missing/", "CRASH_REPLAY.rnd", kSideText, {}, &banner),
        InputRecorder::SaveResult::kWriteFailed);
    EXPECT_TRUE(recorder.OkToSave());
    EXPECT_EQ(recorder.SaveToFile(dir.path() + "/", "CRASH_REPLAY.rnd", kSideText, {}, &banner),
              InputRecorder::SaveResult::kSaved);
    EXPECT_NE(dir.read("CRASH_REPLAY.ini").find("World Dock\n"), std::string::npos);
    EXPECT_TRUE(recorder.Records().empty());
}
