// Runs the real game executable on the X display through its whole life: start-up mounting the
// build's signed sample packages, the frame loop, and SIGINT ending it through the normal
// shutdown with exit code 0.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/GameProcess.h"
#include "tests/system/RunLogWait.h"

namespace {

TEST(VantorelleProcess, InterruptEndsARunningGameThroughTheNormalShutdown) {
    TempDir install;
    // The packages the build laid out beside the executable, checked with its compiled-in key.
    std::filesystem::copy(std::string(VT_BINARY_DIR) + "/bin/data01", install.file("data01"));
    GameProcess game(install.path(), "-log", true);
    ASSERT_TRUE(game.Started());

    ASSERT_TRUE(WaitForLogLine(install, "Game Initializated!", 30000))
        << install.read("vantorelle.log");
    game.Interrupt();

    std::string standardError;
    EXPECT_EQ(game.Wait(&standardError), 0) << standardError;
    const std::string log = install.read("vantorelle.log");
    EXPECT_NE(log.find("Initialized Renderer"), std::string::npos) << log;
    // Every shader of the game compiled and linked on the way.
    EXPECT_EQ(log.find("Shader error"), std::string::npos) << log;
    for (const char* package : {"dev", "ui", "ui-win", "characters-ruvur", "sprites"}) {
        const std::string line = "Mounting pkg " + install.file("data01/") + package + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
    EXPECT_NE(log.find("We have the art gallery!"), std::string::npos) << log;
    EXPECT_NE(log.find("Largest music file: "), std::string::npos) << log;
    // The text table of the default locale loaded from the packages.
    EXPECT_NE(log.find("\nLoading L10N: en!\nL10N Load Complete!"), std::string::npos) << log;
}

}  // namespace
