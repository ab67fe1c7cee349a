#include "system/LogStream.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/WorkingDirectory.h"

namespace {

TEST(LogStream, FirstLineRotatesThePreviousLog) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    dir.write("vantorelle.log", "one\ntwo\nthree\n");
    dir.write("vantorelle-prev.log", "older run\n");

    LogStream stream("");
    stream.Log("new %d", 1);
    stream.Log("%s", "second");

    EXPECT_EQ(dir.read("vantorelle-prev.log"), "one\ntwo\nthree\n");
    EXPECT_EQ(dir.read("vantorelle.log"), "new 1\nsecond\n");
}

TEST(LogStream, WithoutPreviousLogKeepsAnOldPrevLog) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    dir.write("vantorelle-prev.log", "older run\n");

    LogStream stream("");
    stream.Log("line");

    EXPECT_EQ(dir.read("vantorelle-prev.log"), "older run\n");
    EXPECT_EQ(dir.read("vantorelle.log"), "line\n");
}

TEST(LogStream, CutsLinesAt1023Characters) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    const std::string longLine(2000, 'x');

    LogStream stream("");
    stream.Log("%s", longLine.c_str());

    EXPECT_EQ(dir.read("vantorelle.log"), std::string(1023, 'x') + "\n");
}

TEST(LogStream, PercentSignsInArgumentsArePrintedLiterally) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());

    LogStream stream("");
    stream.Log("Mounting pkg %s", "/games/100%s/dev");

    EXPECT_EQ(dir.read("vantorelle.log"), "Mounting pkg /games/100%s/dev\n");
}

}  // namespace
