// gfspack: packs a folder of files into one .gfs data package.
//   gfspack [--align N] [--align-pattern GLOB=N]... <folder> <package.gfs>
// Entry names are the files' paths relative to the folder, with '/' separators.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/gfs/GfsPacker.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: gfspack [--align N] [--align-pattern GLOB=N]... <folder> <package.gfs>\n"
                 "  --align N               alignment of every entry (default 1)\n"
                 "  --align-pattern GLOB=N  alignment of entries matching GLOB; later ones win\n");
    return 2;
}

bool ParseAlignment(const std::string& text, int* alignment) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > (1L << 30)) {
        return false;
    }
    *alignment = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int defaultAlignment = 1;
    std::vector<std::pair<std::string, int>> rules;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--align" && i + 1 < argc) {
            if (!ParseAlignment(argv[++i], &defaultAlignment)) {
                return Usage();
            }
        } else if (arg == "--align-pattern" && i + 1 < argc) {
            const std::string rule = argv[++i];
            const size_t equals = rule.rfind('=');
            int alignment = 0;
            if (equals == std::string::npos || equals == 0 ||
                !ParseAlignment(rule.substr(equals + 1), &alignment)) {
                return Usage();
            }
            rules.emplace_back(rule.substr(0, equals), alignment);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return Usage();
    }
    GfsPacker packer(defaultAlignment);
    std::string error;
    for (const auto& rule : rules) {
        packer.AddAlignmentRule(rule.first, rule.second, &error);
    }
    if (!packer.AddFolder(positional[0], positional[1], &error) ||
        !packer.Write(positional[1], &error)) {
        std::fprintf(stderr, "gfspack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
