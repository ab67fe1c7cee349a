/*
 * Runs CompileTextFile on small frame lists and compares what it writes byte for byte, line ends
 * included. Compile() puts a list into a temporary folder as "list.txt"; each frame line then
 * yields a "_colors.frm" file, and the whole list yields one "test.ani". The result is 0 on
 * success, -2 when a frame file cannot be written, and -1 when the list cannot be read or
 * "test.ani" cannot be opened.
 */
#include "include_Z/Scene/FrameListCompiler.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "system/DirHelper.h"
#include "system/GamePaths.h"
#include "tests/common/TempDir.h"

namespace {

// Game paths are found under the install directory.
const std::string& Base() {
    return GamePaths::GetBaseDirPath();
}

std::string Folder(const TempDir& dir) {
    return dir.path() + "/";
}

int Compile(const TempDir& dir, const std::string& source) {
    dir.write("list.txt", source);
    return CompileTextFile(Folder(dir).c_str(), "list.txt");
}

}  // namespace

TEST(FrameListCompiler, EmptySourceWritesEmptySections) {
    TempDir dir(Base());
    EXPECT_EQ(0, Compile(dir, ""));
    EXPECT_EQ("Frames:\r\n[end]\r\n\r\nOrder:\r\n[end]\r\n", dir.read("test.ani"));
}

TEST(FrameListCompiler, FrameLineItems) {
    // Point names match in either case and come out in a fixed order, so FEET before Head in the
    // source still gives Head first. "hipsX" counts as Hips, and the word "ref" before the centre
    // is skipped.
    const struct {
        const char* line;
        const char* frm;
    } cases[] = {
        {"f - (100, 200)", "Center: 100 200\r\nPoints:\r\n[end]\r\nHitbox:\r\n[end]\r\n"},
        {"f -12 7", "Center: -12 7\r\nPoints:\r\n[end]\r\nHitbox:\r\n[end]\r\n"},
        {"f (1,2) FEET (5 6) Head(3,4)",
         "Center: 1 2\r\nPoints:\r\nHead 3 4\r\nFeet 5 6\r\n[end]\r\nHitbox:\r\n[end]\r\n"},
        {"f ref 9 8 shoulder 1 2 hipsX 3 4 knees 5 6",
         "Center: 9 8\r\nPoints:\r\nShoulder 1 2\r\nHips 3 4\r\nKnees 5 6\r\n[end]\r\nHitbox:\r\n"
         "[end]\r\n"},
        // An unreadable number is 0; a missing y too.
        {"f 1x2 zz", "Center: 1 0\r\nPoints:\r\n[end]\r\nHitbox:\r\n[end]\r\n"},
        {"f 4", "Center: 4 0\r\nPoints:\r\n[end]\r\nHitbox:\r\n[end]\r\n"},
    };
    for (const auto& c : cases) {
        // Every case writes "f_colors.frm", so a fresh folder keeps one case from passing on the
        // file of another.
        const TempDir dir(Base());
        ASSERT_EQ(0, Compile(dir, std::string(c.line) + "\n")) << c.line;
        EXPECT_EQ(c.frm, dir.read("f_colors.frm")) << c.line;
    }
}

TEST(FrameListCompiler, AnimationStepsWhereTheCentreMoves) {
    TempDir dir(Base());
    ASSERT_EQ(0, Compile(dir,
                         "a - (10, 20) [3]\n"
                         "\n"
                         "b (10, 20)\n"
                         "c (13, 16) [1]\n"
                         "d (9, 18) [x]\n"));
    // From b to c the centre goes from (10, 20) to (13, 16): x grows by 3 and gives "XPos += 3/2",
    // while y drops by 4 and gives "YPos += 4/2", so the y sign is reversed. a and b share a
    // centre, so no step stands between them. Only [3] gives a Repeats line; [1] and the
    // unreadable [x] give none.
    EXPECT_EQ(
        "Frames:\r\n"
        "  frames/a_colors\r\n"
        "  frames/b_colors\r\n"
        "  frames/c_colors\r\n"
        "  frames/d_colors\r\n"
        "[end]\r\n\r\nOrder:\r\n"
        "  Frame:\r\n    Number: 1\r\n    Repeats: 3\r\n  [end]\r\n"
        "  Frame:\r\n    Number: 2\r\n  [end]\r\n"
        "  Frame:\r\n    Skipped = 1\r\n    XPos += 3/2\r\n    YPos += 4/2\r\n  [end]\r\n"
        "  Frame:\r\n    Number: 3\r\n  [end]\r\n"
        "  Frame:\r\n    Skipped = 1\r\n    XPos -= 4/2\r\n    YPos -= 2/2\r\n  [end]\r\n"
        "  Frame:\r\n    Number: 4\r\n  [end]\r\n"
        "[end]\r\n",
        dir.read("test.ani"));
    EXPECT_EQ("Center: 9 18\r\nPoints:\r\n[end]\r\nHitbox:\r\n[end]\r\n", dir.read("d_colors.frm"));
}

TEST(FrameListCompiler, Failures) {
    TempDir dir(Base());
    EXPECT_EQ(-1, CompileTextFile(Folder(dir).c_str(), "missing.txt"));

    // A frame name with a separator would write outside the folder.
    TempDir outer(Base());
    // Nested in outer, so that "../escape" would land where the stat below looks.
    const TempDir inner(outer.path());
    EXPECT_EQ(-2, Compile(inner, "../escape 1 2\n"));
    EXPECT_EQ(-2, Compile(inner, "sub\\escape 1 2\n"));
    struct stat info {};
    EXPECT_NE(0, stat(outer.file("escape_colors.frm").c_str(), &info));

    // A ".frm" that cannot be opened, and a "test.ani" that cannot.
    TempDir blocked(Base());
    // A directory holding the output's name makes opening it for writing fail.
    ASSERT_EQ(0, mkdir(blocked.file("f_colors.frm").c_str(), 0700));
    EXPECT_EQ(-2, Compile(blocked, "f 1 2\n"));
    ASSERT_EQ(0, mkdir(blocked.file("test.ani").c_str(), 0700));
    // The frame is g, since f is still blocked and would give -2 before "test.ani" mattered.
    EXPECT_EQ(-1, Compile(blocked, "g 1 2\n"));
}

TEST(FrameListCompiler, FoldersOutsideTheInstallDirectoryAndRelativeFolders) {
    // An absolute folder anywhere on disk is used as it is.
    const TempDir outside;
    EXPECT_EQ(0, Compile(outside, "a 1 2\n"));
    struct stat info {};
    EXPECT_EQ(0, stat(outside.file("a_colors.frm").c_str(), &info));
    EXPECT_EQ(0, stat(outside.file("test.ani").c_str(), &info));

    // A relative folder is found under the working directory, whose text has no final "/".
    const TempDir work;
    work.write("frames/list.txt", "b 3 4\n");
    const std::string saved = gCWD;
    gCWD = work.path();
    // EXPECT rather than ASSERT: a failure must not return before gCWD, a global, is restored.
    EXPECT_EQ(0, CompileTextFile("frames/", "list.txt"));
    gCWD = saved;
    EXPECT_EQ(0, stat(work.file("frames/b_colors.frm").c_str(), &info));
}
