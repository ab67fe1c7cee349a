// Runs the real game executable from install directories whose data packages are missing or
// damaged: start-up must reach package mounting and end there with the fatal error.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

TEST(VantorelleProcess, OneFlippedByteInTheUiPackageEndsStartUpWithExitCode1) {
    TempDir install;
    std::filesystem::copy(std::string(VT_BINARY_DIR) + "/bin/data01", install.file("data01"));
    {
        std::fstream ui(install.file("data01/ui.gfs"),
                        std::ios::in | std::ios::out | std::ios::binary);
        ui.seekg(-1, std::ios::end);
        const char last = static_cast<char>(ui.get());
        ui.seekp(-1, std::ios::end);
        ui.put(static_cast<char>(last ^ 0x20));
    }
    GameProcess game(install.path(), "-log", false);
    ASSERT_TRUE(game.Started());

    std::string standardError;
    EXPECT_EQ(game.Wait(&standardError), 1);
    const std::string expected = "Package " + install.path() + "/data01/ui.gfs not verfied.";
    EXPECT_NE(standardError.find(expected), std::string::npos) << standardError;
    const std::string log = install.read("vantorelle.log");
    EXPECT_NE(log.find("Mounting pkg " + install.path() + "/data01/dev\n"), std::string::npos)
        << log;
}

TEST(VantorelleProcess, NoDisplayEndsStartUpAtOnceWithExitCode1) {
    // SDL prefers a kernel display device to its offscreen driver; with one the window is shown.
    std::error_code error;
    for (const auto& device : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (device.path().filename().string().rfind("card", 0) == 0) {
            GTEST_SKIP() << "this machine has a display device, " << device.path();
        }
    }
    struct Case {
        const char* what;
        const char* display;
    };
    // No X server listens on display 65000: display numbers are handed out from 0 upwards.
    const Case cases[] = {{"no display at all", nullptr}, {"an unreachable display", ":65000"}};
    for (const Case& c : cases) {
        // No data packages either: a game that went on past the display check would end at
        // mounting them instead of running unseen.
        TempDir install;
        GameProcess game(install.path(), "-log", GameProcess::Video::None, c.display);
        ASSERT_TRUE(game.Started());

        std::string standardError;
        EXPECT_EQ(game.Wait(&standardError), 1) << c.what;
        EXPECT_NE(standardError.find("No display: the game window cannot be shown"),
                  std::string::npos)
            << c.what << "\n"
            << standardError;
        EXPECT_NE(standardError.find("bash scripts/run.sh"), std::string::npos) << standardError;
        EXPECT_EQ(standardError.find("not found"), std::string::npos) << standardError;
    }
}

}  // namespace
