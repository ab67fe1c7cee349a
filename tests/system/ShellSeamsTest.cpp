/*
 * Checks that code reaching the game through the two hook interfaces uses an installed driver and
 * falls back without one. One in-memory class implements both interfaces, and scoped Installation
 * objects put it in place for the length of a block. The line reader and the key-config save are
 * called with no driver argument, so their results show whether the driver was reached.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "system/ButtonConfigSaveData.h"
#include "system/LineByLineReader.h"
#include "system/ShellDataHooks.h"
#include "system/ShellSystemHooks.h"
#include "tests/morvane/TestPackage.h"

namespace {

// A driver stand-in that serves game files from memory and reports a saved key set.
class MemoryFiles final : public ShellDataHooks, public ShellSystemHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        // An unknown path gives a null file, which new_line_by_line_reader passes on as a null
        // reader.
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    bool ResetKeys() override { return true; }

    std::map<std::string, std::string> files;
};

}  // namespace

TEST(ShellSeams, WithoutADriverCallersTakeTheirNotStartedFallbacks) {
    // Null installations stand for a game not started, whatever a test environment installed.
    const ShellDataHooks::Installation noData(nullptr);
    const ShellSystemHooks::Installation noSystem(nullptr);
    EXPECT_EQ(new_line_by_line_reader("data/anything.txt"), nullptr);
    EXPECT_FALSE(ButtonConfigSaveData().InitializeSaveData());
    EXPECT_EQ(ShellDataHooks::Get().SceneGameOptions(), nullptr);
}

TEST(ShellSeams, UtilitiesReachTheInstalledDriverUntilItsInstallationEnds) {
    // Declared outside the block so that it outlives both installations, which hold its address.
    MemoryFiles driver;
    driver.files["data/lines.txt"] = "first\r\nsecond # note\n";
    {
        const ShellDataHooks::Installation data(&driver);
        const ShellSystemHooks::Installation system(&driver);
        const auto reader = new_line_by_line_reader("data/lines.txt");
        ASSERT_NE(reader, nullptr);
        EXPECT_STREQ(read_line(reader), "first");
        // The text is cut at '#' but the blank before it stays.
        EXPECT_STREQ(read_line(reader), "second ");
        EXPECT_EQ(new_line_by_line_reader("data/missing.txt"), nullptr);
        EXPECT_TRUE(ButtonConfigSaveData().InitializeSaveData());
    }
    EXPECT_EQ(new_line_by_line_reader("data/lines.txt"), nullptr);
}
