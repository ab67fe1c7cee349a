#include "ui/runtime/DodovFileSystem.h"

#include <string>

#include <gtest/gtest.h>

#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "system/GameStateFiles.h"
#include "tests/common/TempDir.h"
#include "tools/gfs/GfsPacker.h"

namespace {

// One package mounted for the test holding temp/UI/Win/Main.gbs, dropped again at the end.
class MountedScene {
public:
    explicit MountedScene(const std::string& bytes) {
        GameState::ForgetMountedPackages();
        GfsPacker packer;
        packer.AddBytes("temp/UI/Win/Main.gbs", bytes);
        std::string error;
        const std::string path = mDir.file("ui.gfs");
        EXPECT_TRUE(packer.Write(path, &error)) << error;
        mv::gfs::add_package(GameState::packages(), mv::file_input_file(path, "rb"),
                             mv::gfs::open_callback());
    }
    ~MountedScene() { GameState::ForgetMountedPackages(); }

private:
    TempDir mDir;
};

TEST(DodovFileSystem, ReadsSceneFilesUnderTheUiFolderInOrder) {
    const std::string bytes = "0123456789abcdefghij";
    MountedScene mounted(bytes);
    DodovFileSystem files;
    void* handle = files.Open("Main.gbs", static_cast<Dodov::AccessFlag>(3));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(files.Size(handle), 20u);
    unsigned char half[10];
    ASSERT_EQ(files.Read(handle, half, 10), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(half), 10), "0123456789");
    files.Seek(handle, 0, Dodov::SEEK_FROM_START);  // reads go on where they stopped
    ASSERT_EQ(files.Read(handle, half, 10), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(half), 10), "abcdefghij");
    EXPECT_EQ(files.Read(handle, half, 10), 0u);
    EXPECT_EQ(files.Write(handle, half, 10), 0u);
    files.Close(handle);
    files.Close(nullptr);
    EXPECT_EQ(files.Open("Missing.gbs", Dodov::ACCESS_READ), nullptr);
    EXPECT_EQ(files.Open("temp/UI/Win/Main.gbs", Dodov::ACCESS_READ), nullptr);
}

}  // namespace
