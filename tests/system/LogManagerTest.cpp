#include "system/LogManager.h"

#include <filesystem>

#include <gtest/gtest.h>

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

}  // namespace
