/*
 * Loads files through AsyncIO from a package built in a temporary directory and checks what its
 * lookups and reads return. Each test mounts the package first, then adds paths and asks for their
 * bytes by the same path.
 */
#include "system/AsyncIO.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/InstallTree.h"

namespace {

class MountedArt {
public:
    MountedArt() : tree(dir.path()) {
        // Put first so that the entry under test does not start the package; a load that ignored
        // the offset would return this text.
        tree.Put("characters-art", "temp/quellasin.art", "leading entry");
        tree.Put("characters-art", "temp/rokh.art", "rokh sprite art");
        tree.Write();
        tree.Mount();
    }

    // Must be declared before tree, whose constructor takes its path.
    TempDir dir;
    InstallTree tree;
};

// The size comes from the caller and is not checked against the file; a path with no memory gives
// an empty string.
std::string Loaded(const AsyncIO& io, const std::string& path, size_t size) {
    const unsigned char* bytes = io.GetMemoryForFile(path);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

TEST(AsyncIO, LoadsAPackageEntryFromItsOffsetInsideThePackage) {
    MountedArt art;
    AsyncIO io;
    io.AddAndPrepFile("temp/rokh.art");
    EXPECT_EQ(Loaded(io, "temp/rokh.art", 15), "rokh sprite art");
    char head[4] = {};
    EXPECT_TRUE(io.Read(0, "temp/rokh.art", head, 4));
    EXPECT_EQ(std::string(head, 4), "rokh");
    // The entry is 15 bytes long, so asking for 16 fails.
    EXPECT_FALSE(io.Read(0, "temp/rokh.art", head, 16));
    EXPECT_TRUE(AsyncIO::HasEntiretyOfFilesInMemory());
    EXPECT_TRUE(io.WaitAll());
}

TEST(AsyncIO, SamePathInAnyCaseIsLoadedOnce) {
    MountedArt art;
    AsyncIO io;
    io.AddAndPrepFile("temp/rokh.art");
    const unsigned char* first = io.GetMemoryForFile("temp/rokh.art");
    io.AddAndPrepFile("temp/rokh.art");
    io.AddAndPrepFile("TEMP/ROKH.ART");
    // An unchanged pointer shows that the repeated adds neither reloaded nor moved the bytes.
    EXPECT_EQ(io.GetMemoryForFile("temp/rokh.art"), first);
    EXPECT_EQ(io.GetMemoryForFile("Temp/Rokh.art"), first);
}

TEST(AsyncIO, CloseFilesDropsEverything) {
    MountedArt art;
    AsyncIO io;
    io.AddAndPrepFile("temp/rokh.art");
    io.CloseFiles();
    EXPECT_EQ(io.GetMemoryForFile("temp/rokh.art"), nullptr);
    char byte = 0;
    EXPECT_FALSE(io.Read(0, "temp/rokh.art", &byte, 1));
}

TEST(AsyncIO, AFileFoundNowhereGetsNoEntry) {
    MountedArt art;
    AsyncIO io;
    io.AddAndPrepFile("temp/nobody.art");
    EXPECT_EQ(io.GetMemoryForFile("temp/nobody.art"), nullptr);
    char byte = 0;
    // Even a read of zero bytes fails when the path has no entry.
    EXPECT_FALSE(io.Read(0, "temp/nobody.art", &byte, 0));
}

}  // namespace
