// Runs the real game executable from an install directory without data packages: start-up must
// reach package mounting and end there with the missing-package fatal error.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string standardError;
};

// Runs `program` with `argument` in `workDir` with SDL's dummy drivers and no display.
RunResult RunGame(const std::string& program, const std::string& argument,
                  const std::string& workDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(workDir.c_str()) != 0) {
            _exit(120);
        }
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (workDir + "/userdata").c_str(), 1);
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    close(pipeFds[1]);
    RunResult result;
    char buffer[512];
    ssize_t count = 0;
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.standardError.append(buffer, static_cast<size_t>(count));
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

TEST(VantorelleProcess, MissingDataPackagesEndStartUpWithExitCode1) {
    const std::string built = std::string(VT_BINARY_DIR) + "/bin/vantorelle";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    TempDir install;
    const std::string game = install.file("vantorelle");
    std::filesystem::copy_file(built, game);

    const RunResult run = RunGame(game, "-log", install.path());

    EXPECT_EQ(run.exitCode, 1);
    const std::string expected = "Package " + install.path() + "/data01/dev.gfs not found.";
    EXPECT_NE(run.standardError.find(expected), std::string::npos) << run.standardError;
    // "-log" took effect before mounting, so the run log records how far start-up came.
    const std::string log = install.read("vantorelle.log");
    EXPECT_NE(log.find("Processed Command Line Arguements"), std::string::npos) << log;
    EXPECT_NE(log.find("Mounting Game Data Packages"), std::string::npos) << log;
    EXPECT_EQ(log.find("Initializing Renderer"), std::string::npos) << log;
}

}  // namespace
