// gbsbuild: builds a UI scene file (".gbs") from its JSON source and checks it by loading it back
// with the UI runtime.
//   gbsbuild [--fonts <folder>] <source.json> [<more.json>...] <output.gbs>

#include <string>
#include <vector>

#include "tools/ToolCommandLine.h"
#include "tools/gbsbuild/SceneBuilder.h"

namespace {

const char kUsage[] =
    "usage: gbsbuild [--fonts <folder>] <source.json> [<more.json>...] <output.gbs>\n"
    "Builds a UI scene file from its JSON source: fonts with their glyphs, texture and sound\n"
    "tables, messages, and views with their controls and key-frame animations (the format is\n"
    "described in tools/gbsbuild/README.md). The result is loaded back with the UI runtime before\n"
    "it is written; errors name the source file and the element, as in\n"
    "menu.json: views[0] \"Main\" > controls[2] \"Title\" > font: names no font of the scene\n"
    "Further sources add their fonts, tables and views to the first one's scene; an entry that\n"
    "clashes with an earlier one (same id or view name, different content) is an error.\n"
    "  --fonts <folder>  where a font's \"baked\" name finds <name>.json (default: .)\n"
    "  -h, --help  show this help\n";

}  // namespace

// Sorts the arguments into options and paths, checks that the sources can be read and leaves the
// building to SceneBuilder.
int main(int argc, char** argv) {
    const ToolCommandLine command("gbsbuild", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    std::vector<std::string> positional;
    std::string fontFolder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fonts") {
            if (i + 1 >= argc) {
                return command.BadArguments("--fonts needs a folder");
            }
            // The folder is consumed here so that the loop does not take it as a path. If --fonts
            // is repeated, the last one counts.
            fontFolder = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return command.BadArguments("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2) {
        return command.BadArguments("expects a source file and an output file");
    }
    // The last path is the output and those before it are the sources, kept in the order given
    // because later ones add to the first one's scene. For a.json b.json ui.gbs the sources are
    // a.json and b.json.
    const std::string output = positional.back();
    positional.pop_back();
    std::string problem;
    for (const std::string& source : positional) {
        // Every source is tested before the build starts, so a mistyped second path is reported
        // before any work is done.
        if (!ToolCommandLine::CheckReadableFile(source, &problem)) {
            return command.Fail(problem);
        }
    }
    if (!SceneBuilder::BuildFiles(positional, output, &problem, fontFolder)) {
        return command.Fail(problem);
    }
    return 0;
}
