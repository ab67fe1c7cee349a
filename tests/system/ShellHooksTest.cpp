/*
 * Checks that utilities reach game files and key settings through the installed ShellHooks driver,
 * and that they fall back to null or false without one.
 */
#include "system/ShellHooks.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "system/ButtonConfigSaveData.h"
#include "system/LineByLineReader.h"
#include "tests/morvane/TestPackage.h"

namespace {

// A driver stand-in that serves game files from memory.
class MemoryFiles final : public ShellHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        // An unknown path gives a null pointer, which the reader factory below passes on as a null
        // reader.
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    bool ResetKeys() override { return true; }

    std::map<std::string, std::string> files;
};

}  // namespace

TEST(ShellHooks, WithoutADriverCallersTakeTheirNotStartedFallbacks) {
    // Clears the driver first, so the test does not depend on what ran before it.
    ShellHooks::Install(nullptr);
    EXPECT_EQ(new_line_by_line_reader("data/anything.txt"), nullptr);
    EXPECT_FALSE(ButtonConfigSaveData().InitializeSaveData());
    EXPECT_EQ(ShellHooks::Get().SceneGameOptions(), nullptr);
}

TEST(ShellHooks, UtilitiesReachTheInstalledDriverUntilItIsRemoved) {
    MemoryFiles driver;
    driver.files["data/lines.txt"] = "first\r\nsecond # note\n";
    ShellHooks::Install(&driver);
    const auto reader = new_line_by_line_reader("data/lines.txt");
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(read_line(reader), "first");
    // The reader cuts the line at the # but keeps the space before it.
    EXPECT_STREQ(read_line(reader), "second ");
    EXPECT_EQ(new_line_by_line_reader("data/missing.txt"), nullptr);
    EXPECT_TRUE(ButtonConfigSaveData().InitializeSaveData());

    // The driver is a local object, so it is removed before it goes out of scope.
    ShellHooks::Install(nullptr);
    EXPECT_EQ(new_line_by_line_reader("data/lines.txt"), nullptr);
}
