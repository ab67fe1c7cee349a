/*
 * Checks the path helpers on plain strings: trimming and converting slashes, joining parts,
 * splitting off file names, and telling whether a path lies under the install directory. Only that
 * last check depends on the running program's own location.
 */
#include "system/Path.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GamePaths.h"

namespace {

// One call takes off one slash of either kind, so "a//" keeps its first; a lone "/" stays, or the
// root would become an empty path.
TEST(Path, TrimTrailingSlashesRemovesOnlyOne) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a//", "a/"}, {"/", "/"}, {"a\\", "a"}, {"ab", "ab"}, {"", ""}};
    for (const auto& c : cases) {
        std::string text = c.first;
        Path::TrimTrailingSlashes(&text);
        EXPECT_EQ(text, c.second) << c.first;
    }
}

TEST(Path, CombineJoinsWithSlashes) {
    EXPECT_EQ(Path::Combine({}), "");
    EXPECT_EQ(Path::Combine({"only"}), "only");
    EXPECT_EQ(Path::Combine({"/u", "SaveData", "42"}), "/u/SaveData/42");
}

TEST(Path, FileNameParts) {
    EXPECT_EQ(Path::GetFileName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(Path::GetFileName("c.txt"), "c.txt");
    EXPECT_EQ(Path::GetFileName("a/b/"), "");
    // Only the last dot of the file name counts: the one in the folder "b.c" is ignored, and
    // "d.tar.gz" loses just ".gz".
    EXPECT_EQ(Path::GetFileNameNoExtension("a/b.c/d.tar.gz"), "d.tar");
    EXPECT_EQ(Path::GetFileNameNoExtension("a/noext"), "noext");
}

TEST(Path, ConvertSlashes) {
    std::string text = "a\\b\\c";
    Path::ConvertSlashes(&text);
    EXPECT_EQ(text, "a/b/c");
}

TEST(Path, RootedMeansInsideTheInstallDirectoryInAnyCase) {
    std::string install = GamePaths::GetBaseDirPath();
    std::string upper = install;
    // The unsigned char parameter matters because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_TRUE(Path::IsRooted(install + "/data01"));
    EXPECT_TRUE(Path::IsRooted(upper + "/data01"));
    // A sibling whose name extends the install directory's counts too.
    EXPECT_TRUE(Path::IsRooted(install + "y"));
    EXPECT_FALSE(Path::IsRooted("relative/path"));
}

}  // namespace
