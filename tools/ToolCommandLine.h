#pragma once
// The command-line manners every tool under tools/ shares: -h or --help prints the tool's usage,
// which documents its input, to standard output and exits 0; a wrong argument or a file the tool
// cannot use ends it with one line on standard error ("tool: problem") and exit code 1.

#include <string>

class ToolCommandLine final {
public:
    // `tool` prefixes every error line; `usage` is the whole help text, ending in a line break.
    ToolCommandLine(const char* tool, const char* usage);

    // True when any argument is -h or --help (a file of that name is reached as ./-h).
    static bool AsksForHelp(int argc, const char* const* argv);
    // False, with the reason in `problem`, unless `path` names a regular file this process can
    // open for reading.
    static bool CheckReadableFile(const std::string& path, std::string* problem);

    // Prints the usage to standard output; returns the exit code 0.
    int Help() const;
    // Writes "tool: problem" to standard error; returns the exit code 1.
    int Fail(const std::string& problem) const;
    // A wrong command line: the problem and where the usage is; returns the exit code 1.
    int BadArguments(const std::string& problem) const;

private:
    std::string mTool;
    const char* mUsage;
};
