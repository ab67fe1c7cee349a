/*
 * Pins down when lines reach vantorelle.log. A local LogManager shows the off and on states, while
 * the refusal test uses the shared gLogManager and theRefusalLog, whose state outlives a single
 * test. Both run in a fresh working directory, where the file appears.
 */
#include "system/LogManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platformd/log/RefusalLog.h"
#include "tests/common/TempDir.h"
#include "tests/system/WorkingDirectory.h"

namespace {

TEST(LogManager, WritesNothingUntilSwitchedOn) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    LogManager log;

    log.Log("dropped");
    EXPECT_FALSE(std::filesystem::exists(dir.file("vantorelle.log")));

    log.SetEnabled(true);
    log.Log("kept %d", 2);
    EXPECT_EQ(dir.read("vantorelle.log"), "kept 2\n");
}

// A refusal reaches the run log without "-log", once per cause, beside the lines that do need it.
TEST(LogManager, RefusalsAreWrittenWithoutTheSwitch) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    ASSERT_FALSE(gLogManager.IsEnabled());
    // An earlier note of this cause in the same process would make the first Note below a repeat,
    // which adds no line.
    theRefusalLog.Reset();
    LogManager::ReceiveRefusals();

    gLogManager.Log("dropped");
    theRefusalLog.Note("a test packet from a stranger", "sender %d", 7);
    // Same cause, other sender: the count rises to 2, but sender 8 is not written.
    theRefusalLog.Note("a test packet from a stranger", "sender %d", 8);
    EXPECT_EQ(dir.read("vantorelle.log"),
              "vantorelle: refused: a test packet from a stranger: sender 7 (logged once; later "
              "ones are counted)\n");
    EXPECT_EQ(theRefusalLog.Count("a test packet from a stranger"), 2u);
}

}  // namespace
