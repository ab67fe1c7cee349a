// locmerge: joins the per-area localisation files of one locale into the game's table.
//   locmerge <output.json> <area.json>...

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/ToolCommandLine.h"
#include "tools/locmerge/LocaleMerger.h"

namespace {

const char kUsage[] =
    "usage: locmerge <output.json> <area.json>...\n"
    "Joins the localisation files of one locale (one JSON object of key: text per screen area)\n"
    "into the single table the game reads, keys sorted. A file that is not a JSON object of\n"
    "texts, or a key given by two files, is an error naming the file and the key; nothing is\n"
    "written then.\n"
    "  -h, --help  show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("locmerge", kUsage);
    // Asked before the count of arguments, because a lone --help gives argc 2 and would otherwise
    // be refused.
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    // The program name, the output and one area file make three.
    if (argc < 3) {
        return command.BadArguments("expects an output file and at least one area file");
    }
    LocaleMerger merger;
    for (int i = 2; i < argc; ++i) {
        std::string problem;
        if (!merger.AddFile(argv[i], &problem)) {
            return command.Fail(problem);
        }
    }
    // Opened only after all area files are accepted: truncating empties an existing output, which
    // must survive a failed merge.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << merger.Table();
    // Flushing pushes buffered text out so a write error shows now. A stream that failed to open
    // is still in its failed state here, so this one test covers both.
    if (!out.flush()) {
        return command.Fail(std::string(argv[1]) + ": cannot be written");
    }
    return 0;
}
