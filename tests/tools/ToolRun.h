#pragma once
// Runs a command-line tool from the build's bin folder and collects what it writes.

#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs build/bin/<tool> with the arguments (each passed as one word).
ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args);
