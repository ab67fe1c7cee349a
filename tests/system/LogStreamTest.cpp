/*
 * Drives one LogStream per test and reads back the files it leaves: the rotation made by the first
 * line, the length limit and the formatting of arguments.
 */
#include "system/LogStream.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/WorkingDirectory.h"

namespace {

// The run log lives in the working directory: each test gets a fresh one.
class LogStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mCwd.Changed()); }

    // Members are built in this order: mCwd takes its path from mDir, so mDir has to come first.
    TempDir mDir;
    WorkingDirectory mCwd{mDir.path()};
    LogStream mStream{""};
};

TEST_F(LogStreamTest, FirstLineRotatesThePreviousLog) {
    mDir.write("vantorelle.log", "one\ntwo\nthree\n");
    mDir.write("vantorelle-prev.log", "older run\n");
    mStream.Log("new %d", 1);
    // Only the first line rotates; a second rotation here would leave "new 1" in
    // vantorelle-prev.log.
    mStream.Log("%s", "second");
    EXPECT_EQ(mDir.read("vantorelle-prev.log"), "one\ntwo\nthree\n");
    EXPECT_EQ(mDir.read("vantorelle.log"), "new 1\nsecond\n");
}

TEST_F(LogStreamTest, WithoutPreviousLogKeepsAnOldPrevLog) {
    mDir.write("vantorelle-prev.log", "older run\n");
    mStream.Log("line");
    EXPECT_EQ(mDir.read("vantorelle-prev.log"), "older run\n");
    EXPECT_EQ(mDir.read("vantorelle.log"), "line\n");
}

TEST_F(LogStreamTest, CutsLinesAt1023Characters) {
    const std::string longLine(2000, 'x');
    mStream.Log("%s", longLine.c_str());
    // The newline comes on top of the 1023 characters, so 1024 are read back.
    EXPECT_EQ(mDir.read("vantorelle.log"), std::string(1023, 'x') + "\n");
}

TEST_F(LogStreamTest, PercentSignsInArgumentsArePrintedLiterally) {
    // If the finished text were used as a format again, the %s inside the path would be taken for
    // a conversion.
    mStream.Log("Mounting pkg %s", "/games/100%s/dev");
    EXPECT_EQ(mDir.read("vantorelle.log"), "Mounting pkg /games/100%s/dev\n");
}

}  // namespace
