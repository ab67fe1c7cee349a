// datalint: checks that every reference of the built data packages resolves and loads.
//   datalint <folder of .gfs packages>

#include <cstdio>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/datalint/DataLint.h"

namespace {

const char kUsage[] =
    "usage: datalint <folder of .gfs packages>\n"
    "Checks the data packages the game mounts: every file the character list, the stage list,\n"
    "the stage files and the UI scenes name must be an entry of a package, with the exact case;\n"
    "character files must load with the game's reader and UI scenes with the UI runtime, and\n"
    "every localisation key a scene shows must be in localization/en_loc.json. Prints one line\n"
    "per problem, naming the file and what it refers to, and exits 1 when there is any.\n"
    "  -h, --help  show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("datalint", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    if (argc != 2) {
        return command.BadArguments("expects the folder of the packages");
    }
    DataLint lint;
    std::string error;
    if (!lint.AddPackages(argv[1], &error)) {
        return command.Fail(error);
    }
    const std::vector<std::string> problems = lint.Check();
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "datalint: %s\n", problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}
