#include "system/LineByLineReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"

namespace {

std::vector<std::string> AllLines(const std::shared_ptr<line_by_line_reader>& reader) {
    std::vector<std::string> lines;
    while (const char* line = read_line(reader)) {
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace

TEST(LineByLineReader, LinesLoseBreaksCarriageReturnsAndComments) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb#c\n\nd", {"a", "b", "", "d"}},
        {"x\n", {"x"}},
        {"#all comment\n", {""}},
        {"tail\r", {"tail\r"}},
        {"\r\n\r\n", {"", ""}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto reader = new_line_by_line_reader(dir.write("lines.txt", c.text));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(AllLines(reader), c.lines) << c.text;
        EXPECT_EQ(read_line(reader), nullptr);
    }
}

TEST(LineByLineReader, EmptyFileEndsAtOnce) {
    TempDir dir;
    const auto reader = new_line_by_line_reader(dir.write("empty.txt", ""));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(read_line(reader), nullptr);
}

TEST(LineByLineReader, MissingFileGivesNoReader) {
    TempDir dir;
    EXPECT_EQ(new_line_by_line_reader(dir.file("absent.ini")), nullptr);
    EXPECT_EQ(read_line(nullptr), nullptr);
}
