#include "ui/runtime/DodovFileSystem.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"

namespace {

// The game's file binding, serving files from memory for the length of a test.
class MemoryFiles final : public ShellDataHooks {
public:
    MemoryFiles() = default;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

TEST(DodovFileSystem, ReadsSceneFilesUnderTheUiFolderInOrder) {
    MemoryFiles game;
    game.files["temp/UI/Win/Main.gbs"] = "0123456789abcdefghij";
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
