/*
 * Handles help requests, input file checks and error endings for command-line tools. The checks
 * return a result and a reason and print nothing, while the ending methods print and hand back an
 * exit code for the caller to return.
 */
#include "tools/ToolCommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

ToolCommandLine::ToolCommandLine(const char* tool, const char* usage)
    : mTool(tool), mUsage(usage) {}

bool ToolCommandLine::AsksForHelp(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            return true;
        }
    }
    return false;
}

bool ToolCommandLine::CheckReadableFile(const std::string& path, std::string* problem) {
    // This form reports a failure through `error` instead of throwing.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        *problem = "cannot open " + path + ": " + error.message();
        return false;
    }
    // Needed before fopen, which on Linux can open a directory for reading without an error.
    if (!std::filesystem::is_regular_file(status)) {
        *problem = "cannot open " + path + ": not a regular file";
        return false;
    }
    // Opened only to prove that reading is permitted, then closed at once.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *problem = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

int ToolCommandLine::Help() const {
    std::fputs(mUsage, stdout);
    return 0;
}

int ToolCommandLine::Fail(const std::string& problem) const {
    std::fprintf(stderr, "%s: %s\n", mTool.c_str(), problem.c_str());
    return 1;
}

int ToolCommandLine::BadArguments(const std::string& problem) const {
    return Fail(problem + " (see " + mTool + " --help)");
}
