/*
 * Checks how BufferedReader hands out a text file line by line: breaks are kept, '#' comments are
 * dropped, and nullptr marks the end. The files are written below the game's base directory and
 * read through the same ReadLine loop. An absent file, an empty one and a reader without a path
 * all behave alike.
 */
#include "system/BufferedReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GamePaths.h"
#include "tests/common/TempDir.h"

namespace {

std::vector<std::string> AllLines(BufferedReader* reader) {
    std::vector<std::string> lines;
    while (const char* line = reader->ReadLine()) {
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

TEST(BufferedReader, LinesKeepTheirBreaksAndLoseComments) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A comment swallows its own line break: "a#b\n" gives "a", and "#c\n" gives no line at all,
    // whereas a bare "\n" still counts as one. "\r\n" is passed on unchanged.
    const Case cases[] = {
        {"a#b\n#c\nd", {"a", "d"}}, {"one\r\ntwo\n", {"one\r\n", "two\n"}},
        {"last", {"last"}},         {"\n\nx\n", {"\n", "\n", "x\n"}},
        {"#only\n#comments", {}},
    };
    const TempDir dir(GamePaths::GetBaseDirPath());
    for (const Case& c : cases) {
        BufferedReader reader(dir.write("lines.txt", c.text));
        ASSERT_TRUE(reader.FileExists());
        EXPECT_EQ(AllLines(&reader), c.lines) << c.text;
    }
}

TEST(BufferedReader, LongLinesComeInPiecesOf1024) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    // 1024 + 976 + 1 = 2001 bytes without a break until the end, so the second piece holds the
    // remaining 977.
    const std::string text = std::string(1024, 'a') + std::string(976, 'b') + "\n";
    BufferedReader reader(dir.write("long.txt", text));
    const std::vector<std::string> lines = AllLines(&reader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1024, 'a'));
    EXPECT_EQ(lines[1], std::string(976, 'b') + "\n");
}

TEST(BufferedReader, MissingOrEmptyFileIsAbsent) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    const std::string paths[] = {dir.write("empty.txt", ""),
                                 GamePaths::GetBaseDirPath() + "/no-such-file.txt"};
    for (const std::string& path : paths) {
        BufferedReader reader(path);
        EXPECT_FALSE(reader.FileExists()) << path;
        EXPECT_EQ(reader.ReadLine(), nullptr);
    }
    BufferedReader none;
    EXPECT_FALSE(none.FileExists());
    EXPECT_EQ(none.ReadLine(), nullptr);
}

TEST(BufferedReader, PositionMovesBackButNeverBelowZero) {
    const TempDir dir(GamePaths::GetBaseDirPath());
    BufferedReader reader(dir.write("pos.txt", "ab\ncd\n"));
    EXPECT_EQ(std::string(reader.ReadLine()), "ab\n");
    EXPECT_EQ(reader.GetPosition(), 3);
    // A negative position is ignored, not clamped to 0: the reader stays at 3, just after "ab\n".
    reader.SetPosition(-1);
    EXPECT_EQ(reader.GetPosition(), 3);
    reader.SetPosition(1);
    EXPECT_EQ(std::string(reader.ReadLine()), "b\n");
    // The file has 6 bytes, so from 100 there is nothing left to read.
    reader.SetPosition(100);
    EXPECT_EQ(reader.ReadLine(), nullptr);
}
