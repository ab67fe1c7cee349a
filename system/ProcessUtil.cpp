#include "system/ProcessUtil.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "system/SystemHelper.h"
#include "system/ZOutput.h"

namespace ProcessUtil {

std::string mCurrentCommandLineArgs;

namespace {
AppLauncher gLauncher = &LaunchLinuxApp;
}  // namespace

void SetAppLauncher(AppLauncher launcher) {
    gLauncher = launcher != nullptr ? launcher : &LaunchLinuxApp;
}

std::string MakeLaunchArgs(const std::string& current, const std::string& argsToAdd,
                           const std::string& argsToRemove) {
    std::string args = current + " " + argsToAdd;
    if (!argsToRemove.empty()) {
        // From the start again after each erase: erasing can join the text around it into a new
        // occurrence. Each pass shortens the text, so the loop ends.
        for (size_t found = args.find(argsToRemove); found != std::string::npos;
             found = args.find(argsToRemove)) {
            args.erase(found, argsToRemove.size());
        }
    }
    return args;
}

ProcessHandle LaunchQZProcess(const std::string& argsToAdd, const std::string& argsToRemove) {
    gLauncher(GetLinuxAppPath(), MakeLaunchArgs(mCurrentCommandLineArgs, argsToAdd, argsToRemove));
    return nullptr;
}

void RelaunchQZProcess(const std::string& argsToAdd, const std::string& argsToRemove) {
    LaunchQZProcess(argsToAdd, argsToRemove);
    theSystemHelper.QuitGame();
}

void WaitForProcessToComplete(ProcessHandle) {}
void CleanupProcess(ProcessHandle) {}
bool GetExitCode(ProcessHandle, int&) {
    return false;
}

}  // namespace ProcessUtil

std::string GetLinuxAppPath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string QuoteShellWord(const std::string& word) {
    // Inside single quotes nothing is special except the quote itself, which is closed, given
    // escaped and reopened.
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string MakeLaunchCommand(const std::string& path, const std::string& args) {
    std::string command = QuoteShellWord(path);
    size_t start = 0;
    while (start <= args.size()) {
        size_t end = args.find(' ', start);
        if (end == std::string::npos) {
            end = args.size();
        }
        if (end > start) {
            command += ' ';
            command += QuoteShellWord(args.substr(start, end - start));
        }
        start = end + 1;
    }
    return command;
}

void* LaunchLinuxApp(const std::string& path, const std::string& args) {
    try {
        std::thread([command = MakeLaunchCommand(path, args)] { LaunchCommand(command); }).detach();
    } catch (const std::system_error& error) {
        // The relaunch is lost, but this instance still quits as asked.
        ZOutputFunc("LaunchLinuxApp: no thread for the launch: %s\n", error.what());
    }
    return nullptr;
}

int LaunchCommand(std::string command) {
    return std::system(command.c_str());
}

void WaitForLinuxAppToTerminate(void*) {}
