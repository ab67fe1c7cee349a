// datalint: checks that every reference of the built data packages resolves and loads.
//   datalint <folder of .gfs packages> [--seed <ProgressionInit.txt>]

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/datalint/DataLint.h"

namespace {

// Turns a folder of packages into a list of problems on stderr and an exit status. main indexes
// the packages, hands over the optional seed text and then runs the check once; the index has to
// be filled first because the check resolves names against it. Failures that stop the run go
// through the command-line helper, while problems found in the data are printed here.
const char kUsage[] =
    "usage: datalint <folder of .gfs packages> [--seed <ProgressionInit.txt>]\n"
    "Checks the data packages the game mounts: every file the character list, the stage list,\n"
    "the stage files and the UI scenes name must be an entry of a package, with the exact case;\n"
    "character files must load with the game's reader and UI scenes with the UI runtime, and\n"
    "every localisation key a scene shows must be in localization/en_loc.json. Prints one line\n"
    "per problem, naming the file and what it refers to, and exits 1 when there is any.\n"
    "  --seed <file>  also check a progression seed file: every pair must read, and every key\n"
    "                 must be a stage of temp/worlds.ini or <character>_Pal<n> of a listed\n"
    "                 character with at least n palettes\n"
    "  -h, --help  show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("datalint", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    // The option counts only after the folder and with one file behind it: that makes argc 4,
    // while a forgotten file name leaves argc at 3 and ends in the usage error below.
    const bool seeded = argc == 4 && std::string(argv[2]) == "--seed";
    if (argc != 2 && !seeded) {
        return command.BadArguments("expects the folder of the packages");
    }
    DataLint lint;
    std::string error;
    if (!lint.AddPackages(argv[1], &error)) {
        return command.Fail(error);
    }
    if (seeded) {
        if (!ToolCommandLine::CheckReadableFile(argv[3], &error)) {
            return command.Fail(error);
        }
        // Binary mode passes the text on byte for byte, with its line endings untranslated.
        std::ifstream in(argv[3], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        lint.SetProgressionSeed(argv[3], text.str());
    }
    const std::vector<std::string> problems = lint.Check();
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "datalint: %s\n", problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}
