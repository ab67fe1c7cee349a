/*
 * Checks how the line reader cuts a packaged text into lines, and what comes back for an empty or
 * absent file. MountText packs and mounts the text, and the name it returns opens the reader,
 * which read_line then drains until it gives null.
 */
#include "system/LineByLineReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "system/GameStateFiles.h"
#include "tests/common/TempDir.h"
#include "tools/gfs/GfsPacker.h"

namespace {

// Game files live in packages: mounts one package holding `text` as "temp/lines.txt", in place of
// whatever was mounted before.
std::string MountText(const TempDir& dir, const std::string& text) {
    GfsPacker packer;
    packer.AddBytes("temp/lines.txt", text);
    std::string error;
    const std::string package = dir.file("lines.gfs");
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(packer.Write(package, &error)) << error;
    GameState::ForgetMountedPackages();
    mv::gfs::add_package(GameState::packages(), mv::file_input_file(package, "rb"), {});
    return "temp/lines.txt";
}

std::vector<std::string> AllLines(const std::shared_ptr<line_by_line_reader>& reader) {
    std::vector<std::string> lines;
    // Only null ends the loop; a blank line is a non-null empty string and is kept.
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
    // "b#c" is cut to "b", a final break adds no extra line, and "\r" goes only before "\n", so
    // "tail\r" keeps its own.
    const Case cases[] = {
        {"a\r\nb#c\n\nd", {"a", "b", "", "d"}},
        {"x\n", {"x"}},
        {"#all comment\n", {""}},
        {"tail\r", {"tail\r"}},
        {"\r\n\r\n", {"", ""}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto reader = new_line_by_line_reader(MountText(dir, c.text));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(AllLines(reader), c.lines) << c.text;
        EXPECT_EQ(read_line(reader), nullptr);
    }
}

TEST(LineByLineReader, EmptyFileEndsAtOnce) {
    TempDir dir;
    const auto reader = new_line_by_line_reader(MountText(dir, ""));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(read_line(reader), nullptr);
}

TEST(LineByLineReader, MissingFileGivesNoReader) {
    TempDir dir;
    // Something is mounted, so the lookup fails on the name alone.
    MountText(dir, "present");
    EXPECT_EQ(new_line_by_line_reader("temp/absent.ini"), nullptr);
    EXPECT_EQ(read_line(nullptr), nullptr);
}
