/*
 * Runs a built tool through the shell, reading standard output from a pipe and standard error from
 * a temporary file. That file is read after pclose, which waits for the command to end, so the
 * text is complete.
 */
#include "tests/tools/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

#include "tests/common/TempDir.h"

namespace {

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one
        // and reopens: it's becomes 'it'\''s'.
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // Standard error goes to a file, so a tool filling both streams cannot block on either.
    const TempDir errorDir;
    const std::string errorFile = errorDir.file("stderr.txt");
    std::string command = Quoted(std::string(VT_BINARY_DIR) + "/bin/" + tool);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    command += " 2>" + Quoted(errorFile);
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;) {
        result.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    // The status is the shell's; without a normal exit there is no code to report.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = errorDir.read("stderr.txt");
    return result;
}
