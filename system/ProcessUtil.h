#pragma once
// Starting a new instance of this program, for the switch between the release and the beta build:
// the new instance gets the current command line with words added or removed and runs side by
// side with the old one, which shuts down after the current frame. The command is run by the
// command interpreter on a detached thread, with the program path and every argument word quoted,
// so nothing in them is interpreted. There are no process handles on this platform: launching
// gives a null handle and the handle operations do nothing. Main thread only, except the launch
// thread, which only runs its own copy of the command.

#include <string>

namespace ProcessUtil {

using ProcessHandle = void*;

// The program's command line as one text (arguments joined with single blanks), stored at
// start-up for a relaunch.
extern std::string mCurrentCommandLineArgs;

// Starts a new instance with mCurrentCommandLineArgs + " " + `argsToAdd`, every occurrence of
// `argsToRemove` erased (also inside longer words). Returns a null handle.
ProcessHandle LaunchQZProcess(const std::string& argsToAdd, const std::string& argsToRemove);
// LaunchQZProcess, then asks this instance to quit after the current frame.
void RelaunchQZProcess(const std::string& argsToAdd, const std::string& argsToRemove);
void WaitForProcessToComplete(ProcessHandle handle);
void CleanupProcess(ProcessHandle handle);
// False; `code` is left alone.
bool GetExitCode(ProcessHandle handle, int& code);

// The argument text of a new instance (see LaunchQZProcess).
std::string MakeLaunchArgs(const std::string& current, const std::string& argsToAdd,
                           const std::string& argsToRemove);

// What LaunchQZProcess calls to start the program; tests replace it to observe a relaunch
// without starting anything. Null restores LaunchLinuxApp. The game never changes it.
using AppLauncher = void* (*)(const std::string& path, const std::string& args);
void SetAppLauncher(AppLauncher launcher);

}  // namespace ProcessUtil

// The running executable's full path ("/proc/self/exe"); "" when it cannot be read.
std::string GetLinuxAppPath();
// Runs the program at `path` with the blank-separated words of `args` as its arguments, on a
// detached thread that waits for it. Always null.
void* LaunchLinuxApp(const std::string& path, const std::string& args);
// system(command), blocking until the command ends; its result.
int LaunchCommand(std::string command);
void WaitForLinuxAppToTerminate(void* handle);

// `word` quoted for the POSIX command interpreter: taken literally, whatever it holds.
std::string QuoteShellWord(const std::string& word);
// The command text LaunchLinuxApp runs: the quoted path, then each non-empty blank-separated word
// of `args`, quoted.
std::string MakeLaunchCommand(const std::string& path, const std::string& args);
