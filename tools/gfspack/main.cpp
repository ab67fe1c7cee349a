// gfspack: packs a folder of files into one .gfs data package.
//   gfspack [--align N] [--align-pattern GLOB=N]... <folder>... <package.gfs>
// Entry names are the files' paths relative to their folder, with '/' separators.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/ToolCommandLine.h"
#include "tools/gfs/GfsPacker.h"

namespace {

// The upper limit of 1073741824 is the 1L << 30 in ParseAlignment; the two must change together.
const char kUsage[] =
    "usage: gfspack [--align N] [--align-pattern GLOB=N]... <folder>... <package.gfs>\n"
    "Packs every regular file under each <folder>, subfolders included, into one .gfs data\n"
    "package. An entry's name is the file's path relative to <folder> with '/' separators\n"
    "(ui/title.dds); a name found in two folders is an error. The package itself is left out\n"
    "when it lies inside a <folder>.\n"
    "  --align N               start every entry's data at a multiple of N bytes\n"
    "                          (1 to 1073741824, default 1)\n"
    "  --align-pattern GLOB=N  alignment N for the entries whose name matches the shell\n"
    "                          pattern GLOB, as in 'music/*.wav=32'; later patterns win\n"
    "  -h, --help              show this help\n";

// Accepts a whole decimal number from 1 to 2^30 and leaves *alignment alone otherwise. `end` must
// reach the closing 0, so "32k" fails at the k. A number too big for long comes back from strtol
// as LONG_MAX and fails the upper limit, which also keeps the cast to int exact.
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
    const ToolCommandLine command("gfspack", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    int defaultAlignment = 1;
    std::vector<std::pair<std::string, int>> rules;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Both options take the next argument, so this test has to come before either branch steps
        // `i` past the end of the list.
        if ((arg == "--align" || arg == "--align-pattern") && i + 1 == argc) {
            return command.BadArguments(arg + " needs a value");
        }
        if (arg == "--align") {
            if (!ParseAlignment(argv[++i], &defaultAlignment)) {
                return command.BadArguments(std::string("bad alignment ") + argv[i]);
            }
        } else if (arg == "--align-pattern") {
            const std::string rule = argv[++i];
            // The last '=' splits the rule, so a pattern may contain one itself: "a=b*=16" gives
            // the pattern "a=b*" and alignment 16. A rule without '=' or with nothing before it is
            // refused.
            const size_t equals = rule.rfind('=');
            int alignment = 0;
            if (equals == std::string::npos || equals == 0 ||
                !ParseAlignment(rule.substr(equals + 1), &alignment)) {
                return command.BadArguments("bad alignment pattern " + rule);
            }
            // Rules keep their command-line order, which decides the winner when several patterns
            // match a name.
            rules.emplace_back(rule.substr(0, equals), alignment);
        } else if (!arg.empty() && arg[0] == '-') {
            return command.BadArguments("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2) {
        return command.BadArguments("expects one or more folders and a package file");
    }
    const std::string& package = positional.back();
    GfsPacker packer(defaultAlignment);
    std::string error;
    for (const auto& rule : rules) {
        // The result is not checked: AddAlignmentRule refuses an alignment below 1, and
        // ParseAlignment has already turned those away.
        packer.AddAlignmentRule(rule.first, rule.second, &error);
    }
    // Stops one short because the last positional argument is the package.
    for (size_t i = 0; i + 1 < positional.size(); ++i) {
        if (!packer.AddFolder(positional[i], package, &error)) {
            return command.Fail(error);
        }
    }
    if (!packer.Write(package, &error)) {
        return command.Fail(error);
    }
    return 0;
}
