/*
 * Checks how the game builds a command line and starts a program with it, up to relaunching
 * itself. The pure string steps are compared with exact results; the launches run a small shell
 * script that writes its arguments back through a file or a fifo. The relaunch test puts
 * RecordLaunch in place of the real launcher, so no second process starts. That launcher, the
 * current arguments and the shutdown flag are static state, which the test sets before use.
 */
#include "system/ProcessUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/GameState.h"
#include "tests/common/TempDir.h"

namespace {

struct Launch {
    int count = 0;
    std::string path;
    std::string args;
};
// Global because the launcher is a plain function pointer and cannot carry state of its own.
Launch gLaunch;

void* RecordLaunch(const std::string& path, const std::string& args) {
    ++gLaunch.count;
    gLaunch.path = path;
    gLaunch.args = args;
    return nullptr;
}

// A script that prints each of its arguments after the first on a line of its own into the file
// the first names.
std::string WriteArgumentPrinter(const TempDir& dir, const std::string& name) {
    // The script keeps the first argument before the shift, so the loop sees only the words after
    // it.
    const std::string path = dir.write(name,
                                       "#!/bin/sh\nout=\"$1\"\nshift\nfor a in \"$@\"; do printf "
                                       "'%s\\n' \"$a\"; done > \"$out\"\n");
    chmod(path.c_str(), 0700);
    return path;
}

TEST(ProcessUtil, LaunchArgumentsAddAndEraseWords) {
    struct Case {
        const char* current;
        const char* add;
        const char* remove;
        const char* expected;
    };
    // The added text follows a space even when it is empty, hence the trailing spaces. Removal
    // works on text, not on whole words: "-log -betafoo" loses "-beta" and keeps "foo".
    const Case cases[] = {
        {"-log -fs", "-beta", "", "-log -fs -beta"},
        {"-beta -log", "", "-beta", " -log "},
        {"-log -betafoo", "", "-beta", "-log foo "},
        {"-beta -beta", "", "-beta", "  "},
        // Erasing joins "-be" and "ta" into a new occurrence, which goes too.
        {"-be-betata", "", "-beta", " "},
        {"", "", "", " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessUtil::MakeLaunchArgs(c.current, c.add, c.remove), c.expected) << c.current;
    }
}

TEST(ProcessUtil, EveryWordOfTheCommandIsQuoted) {
    EXPECT_EQ(QuoteShellWord(""), "''");
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // is written, and it is opened again.
    EXPECT_EQ(QuoteShellWord("it's"), "'it'\\''s'");
    EXPECT_EQ(MakeLaunchCommand("/opt/my game/vantorelle", " -log  $(reboot) "),
              "'/opt/my game/vantorelle' '-log' '$(reboot)'");
    EXPECT_EQ(MakeLaunchCommand("/g", ""), "'/g'");
}

TEST(ProcessUtil, ShellHandsEveryWordOverLiterally) {
    TempDir dir;
    const std::string program = WriteArgumentPrinter(dir, "odd 'dir\"/print args.sh");
    // The argument string is split at spaces, so no word here may contain one.
    const std::string words[] = {"-log", "it's", "\"quoted\"", "$HOME", "`id`",  "a;b|c&d",
                                 "*",    "\\n",  "'",          "''",    "-c=x>y"};
    std::string args = dir.file("out.txt");
    std::string expected;
    for (const std::string& word : words) {
        args += " " + word;
        expected += word + "\n";
    }
    // The output file is read straight afterwards, so LaunchCommand must return only when the
    // script has ended.
    EXPECT_EQ(LaunchCommand(MakeLaunchCommand(program, args)), 0);
    EXPECT_EQ(dir.read("out.txt"), expected);
}

TEST(ProcessUtil, LaunchRunsTheProgramOnItsOwnThread) {
    TempDir dir;
    const std::string program = WriteArgumentPrinter(dir, "print.sh");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the launch, so the reader never misses the script's writing.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The null result is expected even though the program starts; the proof of the launch is what
    // arrives in the fifo.
    EXPECT_EQ(LaunchLinuxApp(program, fifo + " -beta -log"), nullptr);

    std::string received;
    for (;;) {
        char buffer[256];
        const ssize_t count = read(reader, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, static_cast<size_t>(count));
            continue;
        }
        // A read of zero bytes also happens before the script has opened the fifo, so it counts as
        // the end only once something has arrived.
        if (count == 0 && !received.empty()) {
            break;  // the script closed its end
        }
        pollfd ready{reader, POLLIN, 0};
        // Not a timing check: only keeps a broken launch from hanging the test run.
        ASSERT_GT(poll(&ready, 1, 20000), 0) << "the launched program never wrote";
    }
    close(reader);
    EXPECT_EQ(received, "-beta\n-log\n");
}

TEST(ProcessUtil, RelaunchStartsTheSameProgramAndQuits) {
    gLaunch = Launch();
    ProcessUtil::SetAppLauncher(&RecordLaunch);
    ProcessUtil::mCurrentCommandLineArgs = "-log -fs";
    GameState::ShutdownRequest = false;

    ProcessUtil::RelaunchQZProcess("-beta", "");
    EXPECT_EQ(gLaunch.count, 1);
    EXPECT_EQ(gLaunch.path, GetLinuxAppPath());
    EXPECT_EQ(gLaunch.args, "-log -fs -beta");
    EXPECT_TRUE(GameState::ShutdownRequest);

    GameState::ShutdownRequest = false;
    // The missing "-beta" shows that the relaunch left the stored arguments alone. Taking "-fs"
    // out of "-log -fs " leaves two spaces.
    EXPECT_EQ(ProcessUtil::LaunchQZProcess("", "-fs"), nullptr);
    EXPECT_EQ(gLaunch.args, "-log  ");
    EXPECT_FALSE(GameState::ShutdownRequest);

    // Static state outlives this test, so it is cleared for those that follow.
    ProcessUtil::SetAppLauncher(nullptr);
    ProcessUtil::mCurrentCommandLineArgs.clear();
}

TEST(ProcessUtil, AppPathIsTheRunningExecutable) {
    const std::string path = GetLinuxAppPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("system_driver_tests"), std::string::npos) << path;
    // An arbitrary value, which must survive the failed call.
    int code = 7;
    EXPECT_FALSE(ProcessUtil::GetExitCode(nullptr, code));
    EXPECT_EQ(code, 7);
}

}  // namespace
