#pragma once
// The test process's side of a multi-process road test: the forked game processes, each with a
// control pipe (the test's words in) and a report pipe (the game's events out). The games
// themselves run tests/system/OnlineGame.h.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/PipeIo.h"

struct GameChild {
    pid_t pid = -1;
    int control = -1;
    int reports = -1;
};

class GameChildren final {
public:
    // Forks `count` game processes; `run(g, control, reports)` is game g's body and its answer
    // the process's exit status. A child holds only its own pipe ends.
    ::testing::AssertionResult Start(
        int count, const std::function<int(int g, int control, int reports)>& run) {
        // A game gone early must fail the test's read, not kill the test with its write.
        signal(SIGPIPE, SIG_IGN);
        mGames.assign(static_cast<size_t>(count), GameChild{});
        for (int g = 0; g < count; ++g) {
            int control[2];
            int reports[2];
            if (pipe(control) != 0 || pipe(reports) != 0) {
                return ::testing::AssertionFailure() << "no pipes for game " << g;
            }
            GameChild& game = mGames[static_cast<size_t>(g)];
            game.pid = fork();
            if (game.pid < 0) {
                return ::testing::AssertionFailure() << "game " << g << " was not forked";
            }
            if (game.pid == 0) {
                close(control[1]);
                close(reports[0]);
                for (int other = 0; other < g; ++other) {
                    close(mGames[static_cast<size_t>(other)].control);
                    close(mGames[static_cast<size_t>(other)].reports);
                }
                _exit(run(g, control[0], reports[1]));
            }
            close(control[0]);
            close(reports[1]);
            game.control = control[1];
            game.reports = reports[0];
        }
        return ::testing::AssertionSuccess();
    }
    // Every game still running is told `exitWord` and must exit cleanly.
    void Stop(char exitWord) {
        for (GameChild& game : mGames) {
            if (game.pid > 0) {
                pipeio::WriteAll(game.control, &exitWord, 1);
                close(game.control);
                int status = -1;
                EXPECT_EQ(waitpid(game.pid, &status, 0), game.pid);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                close(game.reports);
                game.pid = -1;
            }
        }
    }
    GameChild& operator[](int g) { return mGames.at(static_cast<size_t>(g)); }

private:
    std::vector<GameChild> mGames;
};
