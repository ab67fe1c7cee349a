// Runs the real game executable from an install directory without data packages: start-up must
// reach package mounting and end there with the missing-package fatal error.

#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/GameProcess.h"

namespace {

TEST(VantorelleProcess, MissingDataPackagesEndStartUpWithExitCode1) {
    TempDir install;
    GameProcess game(install.path(), "-log", false);
    ASSERT_TRUE(game.Started());

    std::string standardError;
    EXPECT_EQ(game.Wait(&standardError), 1);

    const std::string expected = "Package " + install.path() + "/data01/dev.gfs not found.";
    EXPECT_NE(standardError.find(expected), std::string::npos) << standardError;
    // "-log" took effect before mounting, so the run log records how far start-up came.
    const std::string log = install.read("vantorelle.log");
    EXPECT_NE(log.find("Processed Command Line Arguements"), std::string::npos) << log;
    EXPECT_NE(log.find("Mounting Game Data Packages"), std::string::npos) << log;
    EXPECT_EQ(log.find("Initializing Renderer"), std::string::npos) << log;
}

}  // namespace
