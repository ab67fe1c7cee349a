// Runs the real game executable on the X display through its whole life: start-up mounting the
// build's signed sample packages, the frame loop, and SIGINT ending it through the normal
// shutdown with exit code 0.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/GameProcess.h"

namespace {

// Blocks on file-change notifications in `dir` until its run log contains `text`; false when
// nothing changes for `timeoutMs`.
bool WaitForLogLine(const TempDir& dir, const std::string& text, int timeoutMs) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.path().c_str(), IN_MODIFY | IN_CREATE) < 0) {
        return false;
    }
    bool found = false;
    while (!(found = dir.read("vantorelle.log").find(text) != std::string::npos)) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) {
            break;
        }
        char events[4096];
        if (read(watch, events, sizeof events) <= 0) {
            break;
        }
    }
    close(watch);
    return found;
}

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
}

}  // namespace
