/*
 * Checks how a signed seed file fills a progression store. SignedSeed writes and signs the file
 * and loads the key into the shared thePermissionMgr, so each test calls it before reading a seed.
 * An accepted file is read pair by pair and saved once, even if no pair was usable; a refused or
 * missing one leads to no save.
 */
#include "system/ProgressionInit.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "system/LogManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/TempDir.h"
#include "tests/system/InstallTree.h"
#include "tests/system/MapSeedStore.h"
#include "tests/system/WorkingDirectory.h"

namespace {

// Writes `text` as a seed file, signs it with a fixture key and hands the key to the checker.
std::string SignedSeed(const TempDir& dir, InstallTree* tree, const std::string& text) {
    const std::string path = dir.write("content/ProgressionInit.txt", text);
    // The signature covers the bytes on disk, so the file is written and named to the tree before
    // Sign, and the checker takes the signatures last.
    tree->SetSeedFile(path);
    tree->Sign();
    thePermissionMgr.InitHashes(tree->Signatures());
    return path;
}

TEST(ProgressionInit, SeedsOnlyKeysThatAreStillEmpty) {
    TempDir dir;
    InstallTree tree(dir.path());
    // An existing empty value counts as unset, so Blank is filled while Kept stays 3. The tab
    // shows that other white space may precede a value.
    const std::string path = SignedSeed(dir, &tree, "Fresh = 1\nKept = 9\nBlank =\t2\n");
    MapSeedStore store;
    store.values["Kept"] = "3";
    store.values["Blank"] = "";
    EXPECT_TRUE(InitializeProgressionUnlocks(path, &store));
    EXPECT_EQ(store.values["Fresh"], "1");
    EXPECT_EQ(store.values["Kept"], "3");
    EXPECT_EQ(store.values["Blank"], "2");
    EXPECT_EQ(store.saves, 1);
}

TEST(ProgressionInit, ReadingStopsAtTheFirstMalformedPair) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> applied;
    };
    // The equals sign needs white space before it but not after: "A =1" is read, while "B= 2" ends
    // the reading, so C is never reached. Pairs read before the bad one stay applied.
    const Case cases[] = {
        {"A = 1\nB = 2\n", {{"A", "1"}, {"B", "2"}}},
        {"A = 1\nB= 2\nC = 3\n", {{"A", "1"}}},
        {"A =1 B = 2", {{"A", "1"}, {"B", "2"}}},
        {"A 1\nB = 2\n", {}},
        {"A = 1\nB =", {{"A", "1"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        InstallTree tree(dir.path());
        MapSeedStore store;
        EXPECT_TRUE(InitializeProgressionUnlocks(SignedSeed(dir, &tree, c.text), &store)) << c.text;
        EXPECT_EQ(store.values, c.applied) << c.text;
        EXPECT_EQ(store.saves, 1) << c.text;
    }
}

TEST(ProgressionInit, BadSignatureChangesNothingAndSavesNothing) {
    TempDir dir;
    InstallTree tree(dir.path());
    const std::string path = SignedSeed(dir, &tree, "A = 1\n");
    // Changed after signing, so the signature no longer fits the content.
    dir.write("content/ProgressionInit.txt", "A = 2\n");
    MapSeedStore store;
    TempDir logDir;
    {
        // The log is written to the working directory, so the test moves into a folder of its own
        // while logging is on.
        WorkingDirectory cwd(logDir.path());
        ASSERT_TRUE(cwd.Changed());
        gLogManager.SetEnabled(true);
        EXPECT_FALSE(InitializeProgressionUnlocks(path, &store));
        gLogManager.SetEnabled(false);
    }
    EXPECT_TRUE(store.values.empty());
    EXPECT_EQ(store.saves, 0);
    // The run log names the file and why it was skipped.
    const std::string log = logDir.read("vantorelle.log");
    EXPECT_NE(log.find(path + " failed its signature check"), std::string::npos) << log;
}

TEST(ProgressionInit, MissingFileIsNotApplied) {
    TempDir dir;
    InstallTree tree(dir.path());
    SignedSeed(dir, &tree, "A = 1\n");
    MapSeedStore store;
    EXPECT_FALSE(InitializeProgressionUnlocks(dir.file("elsewhere/ProgressionInit.txt"), &store));
    EXPECT_EQ(store.saves, 0);
}

}  // namespace
