#include "tests/tools/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace {

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = Quoted(std::string(VT_BINARY_DIR) + "/bin/" + tool);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    command += " 2>/dev/null";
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
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
