/*
 * Builds small install trees in temporary directories and checks how VFS turns relative names into
 * real paths. Initialize sets the install directory, and KickoffContentEnum adds the package
 * folders that their manifests admit, ordered by content version. Lookup, opening, sizing, listing
 * and seeding go through that order, so a package of a higher version hides an install file of the
 * same name. Each test has its own VFS, but the seed test also loads its signatures into the
 * global permission manager.
 */
#include "system/VFS.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/PermissionMgr.h"
#include "tests/common/TempDir.h"
#include "tests/system/InstallTree.h"
#include "tests/system/MapSeedStore.h"

namespace {

// The content directories in search order, where an earlier one wins.
std::vector<std::string> Paths(const VFS& vfs) {
    std::vector<std::string> paths;
    for (const VFS::Package& dir : vfs.ContentDirs()) {
        paths.push_back(dir.path);
    }
    return paths;
}

TEST(VFS, WithoutPackagesFolderOnlyTheInstallDirectoryIsSearched) {
    TempDir install;
    VFS vfs;
    vfs.Initialize(install.path());
    vfs.KickoffContentEnum();
    ASSERT_EQ(Paths(vfs), std::vector<std::string>{install.path()});
    EXPECT_EQ(vfs.ContentDirs()[0].content_version, 1);
    // A name found nowhere comes back as it was given. Once the file is written the same VFS finds
    // it without a new enumeration, so existence is tested at each lookup.
    EXPECT_EQ(vfs.GetRealPath("fullscreen.txt"), "fullscreen.txt");
    install.write("fullscreen.txt", "");
    EXPECT_EQ(vfs.GetRealPath("fullscreen.txt"), install.file("fullscreen.txt"));
}

TEST(VFS, ManifestsDecideWhichContentDirectoriesJoin) {
    struct Case {
        const char* manifest;
        bool added;
        bool tooNew;
    };
    // The first number is the content version. The second may be 0 or 1; a 2, or none at all,
    // makes the package too new. A third number of 0 keeps the package out without a notice, while
    // leaving it out, as in "5 0", lets it in. A version too large for 32 bits also counts as too
    // new.
    const Case cases[] = {
        {"5 1 1", true, false},
        {"5 1 0", false, false},
        {"5 2 1", false, true},
        {"5", false, true},
        {"", false, true},
        {"5 0", true, false},
        {"9999999999 1 1", false, true},
    };
    for (const Case& c : cases) {
        TempDir install;
        install.write("Packages/extra/pkg.txt", c.manifest);
        install.write("Packages/extra/loose.txt", "extra");
        install.write("loose.txt", "install");
        VFS vfs;
        vfs.Initialize(install.path());
        vfs.KickoffContentEnum();
        // Both folders hold loose.txt, so the path shows whether the package joined: its version 5
        // goes ahead of the install directory's 1.
        const std::string expected =
            c.added ? install.file("Packages/extra/loose.txt") : install.file("loose.txt");
        EXPECT_EQ(vfs.ContentDirs().size(), c.added ? 2u : 1u) << c.manifest;
        EXPECT_EQ(vfs.GetRealPath("loose.txt"), expected) << c.manifest;
        EXPECT_EQ(vfs.LastNotice(), c.tooNew ? "dlc_too_new_msg_text" : "") << c.manifest;
    }
}

TEST(VFS, HigherContentVersionsComeFirst) {
    TempDir install;
    install.write("Packages/low/pkg.txt", "0 1 1");
    install.write("Packages/high/pkg.txt", "7 1 1");
    // A folder without a manifest and a plain file are both passed over.
    install.write("Packages/nomanifest/loose.txt", "");
    install.write("Packages/plainfile", "not a folder");
    VFS vfs;
    vfs.Initialize(install.path());
    vfs.KickoffContentEnum();
    // The install directory counts as version 1, so it sits between 7 and 0, and a package of
    // version 0 only fills in names missing from it.
    const std::vector<std::string> expected = {install.file("Packages/high"), install.path(),
                                               install.file("Packages/low")};
    EXPECT_EQ(Paths(vfs), expected);
    EXPECT_EQ(vfs.GetCurrentContentVersion(), 9);
}

TEST(VFS, OnlyRelativePathsInsideTheDirectoriesAreSearched) {
    TempDir outside;
    outside.write("secret.txt", "outside");
    // The install directory lies inside the outer one, so "../secret.txt" names a file that does
    // exist, and getting it back unresolved means it was refused, not missing.
    outside.write("install/fullscreen.txt", "");
    const std::string root = outside.file("install");
    VFS vfs;
    vfs.Initialize(root);
    // Absolute paths and paths that climb out with ".." come back unchanged, whether or not the
    // file exists. "/fullscreen.txt" is not retried under the root, though a file of that name is
    // there. "./fullscreen.txt" stays inside and is joined to the root as written, without tidying
    // the "./".
    const struct {
        std::string path;
        std::string resolved;
    } cases[] = {
        {root + "/fullscreen.txt", root + "/fullscreen.txt"},
        {root + "/missing.txt", root + "/missing.txt"},
        {root, root},
        {"../secret.txt", "../secret.txt"},
        {"sub/../../secret.txt", "sub/../../secret.txt"},
        {"..\\secret.txt", "..\\secret.txt"},
        {outside.file("secret.txt"), outside.file("secret.txt")},
        {"/fullscreen.txt", "/fullscreen.txt"},
        {"./fullscreen.txt", root + "/./fullscreen.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vfs.GetRealPath(c.path), c.resolved) << c.path;
    }
}

TEST(VFS, OpensAndMeasuresThroughTheContentDirectories) {
    TempDir install;
    install.write("Packages/mod/pkg.txt", "3 1 1");
    install.write("Packages/mod/config.txt", "from the mod");
    VFS vfs;
    vfs.Initialize(install.path());
    vfs.KickoffContentEnum();
    FILE* file = vfs.FOpen("config.txt", "rb");
    ASSERT_NE(file, nullptr);
    char text[32] = {};
    // "from the mod" is 12 bytes; reading at most 31 into the zeroed buffer leaves a terminator
    // for the string comparison.
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 12u);
    std::fclose(file);
    EXPECT_STREQ(text, "from the mod");
    EXPECT_EQ(vfs.GetFileSize("config.txt"), 12);
    // A missing file measures 0, the same as an empty one, so only FOpen's null tells them apart.
    EXPECT_EQ(vfs.GetFileSize("absent.txt"), 0);
    EXPECT_EQ(vfs.FOpen("absent.txt", "rb"), nullptr);
}

TEST(VFS, ListDirListsEachFileNameOnceHigherVersionsFirst) {
    TempDir install;
    install.write("Packages/mod/pkg.txt", "3 1 1");
    install.write("Packages/mod/songs/b.wav", "");
    install.write("Packages/mod/songs/a.wav", "");
    install.write("songs/a.wav", "");
    install.write("songs/c.wav", "");
    install.write("songs/readme.txt", "");
    // This makes sub.wav a folder, which must not be listed although its name has the right
    // ending.
    install.write("songs/sub.wav/x", "");
    VFS vfs;
    vfs.Initialize(install.path());
    vfs.KickoffContentEnum();
    std::vector<std::string> listed;
    vfs.ListDir("songs", ".wav", &listed);
    ASSERT_EQ(listed.size(), 3u);
    // The package's version 3 puts its two files ahead of the install directory's. a.wav is in
    // both and is listed once, in the package's place, leaving c.wav last.
    EXPECT_EQ(listed[2], "songs/c.wav");
    // The order within one directory is not fixed, so the first two names are looked for in either
    // place.
    EXPECT_NE(std::find(listed.begin(), listed.begin() + 2, "songs/a.wav"), listed.begin() + 2);
    EXPECT_NE(std::find(listed.begin(), listed.begin() + 2, "songs/b.wav"), listed.begin() + 2);
}

TEST(VFS, AppliesOnlyTheFirstSeedFileThatVerifies) {
    TempDir install;
    InstallTree tree(install.path());
    install.write("Packages/newest/pkg.txt", "9 1 1");
    // This has the highest version and is tried first, but it is not the file that gets signed, so
    // it must be skipped and the search go on.
    install.write("Packages/newest/ProgressionInit.txt", "Key = forged\n");
    install.write("Packages/middle/pkg.txt", "5 1 1");
    const std::string good = install.write("Packages/middle/ProgressionInit.txt", "Key = good\n");
    // The same text as the signed file, at a lower version; the single save counted below shows
    // that seeding stops after the first file accepted.
    install.write("ProgressionInit.txt", "Key = good\n");
    tree.SetSeedFile(good);
    tree.Sign();
    thePermissionMgr.InitHashes(tree.Signatures());

    VFS vfs;
    vfs.Initialize(install.path());
    vfs.KickoffContentEnum();
    MapSeedStore store;
    EXPECT_TRUE(vfs.HandleProgressInitFiles(&store));
    EXPECT_EQ(store.values["Key"], "good");
    EXPECT_EQ(store.saves, 1);
}

}  // namespace
