// fontbake: rasterises a scalable font into UI font pages and a glyph description.
//   fontbake [--size N] [--page N] [--chars RANGES] [--text FILE]... [--image-page FILE]
//            <font.ttf> <name> <folder>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ToolCommandLine.h"
#include "tools/fontbake/FontBaker.h"

namespace {

const char kUsage[] =
    "usage: fontbake [--size N] [--page N] [--chars RANGES] [--text FILE]... [--image-page FILE]\n"
    "                <font.ttf> <name> <folder>\n"
    "Rasterises the font with FreeType at N pixels (--size, default 24) and packs the glyph\n"
    "pictures onto square pages of N pixels (--page, default 256). Writes <folder>/<name>_<k>.dds\n"
    "for every page k (A8R8G8B8: white, coverage in alpha) and <folder>/<name>.json, the font\n"
    "in the UI scene builder's form (size, pageWidth, pageHeight, ascent, pages, glyphs), which a\n"
    "scene source takes with \"baked\": \"<name>\". RANGES lists code points as first-last or\n"
    "single codes, comma separated (default 32-126); --text adds every character of a UTF-8\n"
    "text file (repeatable); codes the font lacks are left out. --image-page adds the image glyph\n"
    "list that picgen --glyph-page writes as the font's last page (its picture, of the --page\n"
    "size, is picgen's; copy it to <name>_<last page>.dds). <name>\n"
    "is letters, digits and '_' (at most 63).\n"
    "  -h, --help  show this help\n";

// The name becomes part of file names, so separators, dots and spaces are kept out. Explicit
// ranges are used so that the answer does not depend on the locale.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 63) {
        return false;
    }
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Five digits at most keep the value at or below 99999, so stoi cannot throw. Signs are refused as
// non-digits, and the permitted sizes are left for Bake to check.
bool Number(const std::string& text, int* out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return false;
    }
    *out = std::stoi(text);
    return true;
}

}  // namespace

// Settles all arguments before reading the text files, and bakes and adds the image page in memory
// before WriteFiles runs, so an error in any input leaves no output behind.
int main(int argc, char** argv) {
    const ToolCommandLine command("fontbake", kUsage);
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    FontBakeOptions options;
    std::vector<std::string> positional;
    std::vector<std::string> texts;
    std::string imagePage;
    // Options and positional arguments may be mixed in any order. An option takes the next
    // argument as its value even when that begins with a dash.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--image-page") {
            if (i + 1 >= argc) {
                return command.BadArguments(arg + " needs a value");
            }
            // A repeated --image-page replaces the earlier one, whereas --text collects its files.
            imagePage = argv[++i];
        } else if (arg == "--text") {
            if (i + 1 >= argc) {
                return command.BadArguments(arg + " needs a value");
            }
            texts.push_back(argv[++i]);
        } else if (arg == "--size" || arg == "--page" || arg == "--chars") {
            if (i + 1 >= argc) {
                return command.BadArguments(arg + " needs a value");
            }
            const std::string value = argv[++i];
            // Each parser writes straight into the options, and only on success. ParseRanges
            // replaces the whole list, so --chars drops the default 32-126 instead of adding to
            // it.
            const bool ok = arg == "--size"   ? Number(value, &options.pixelSize)
                            : arg == "--page" ? Number(value, &options.pageSize)
                                              : FontBaker::ParseRanges(value, &options.ranges);
            if (!ok) {
                return command.BadArguments("bad value for " + arg + ": " + value);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here; it counts as a positional argument.
            return command.BadArguments("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    // From here on index 0 is the font file, 1 the name and 2 the folder.
    if (positional.size() != 3) {
        return command.BadArguments("expects a font file, a name and an output folder");
    }
    if (!PlainName(positional[1])) {
        return command.BadArguments("the name must be letters, digits and '_': " + positional[1]);
    }
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(positional[0], &problem)) {
        return command.Fail(problem);
    }
    // After --chars, which replaces the ranges, wherever the options stood.
    for (const std::string& path : texts) {
        if (!ToolCommandLine::CheckReadableFile(path, &problem)) {
            return command.Fail(problem);
        }
        // Binary mode keeps the bytes as they are in the file, so no line-end translation happens
        // before the UTF-8 check.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        // An empty file leaves the text empty, and AddTextCodes accepts that: no code is added,
        // but the ranges are still sorted and joined.
        text << in.rdbuf();
        if (!FontBaker::AddTextCodes(text.str(), &options.ranges)) {
            return command.Fail(path + ": is not UTF-8 text");
        }
    }
    options.fontPath = positional[0];
    BakedFont font;
    if (!FontBaker::Bake(options, &font, &problem)) {
        return command.Fail(problem);
    }
    // Has to follow Bake, which sets the page size the list is checked against and the number of
    // pages that come before it.
    if (!imagePage.empty()) {
        if (!ToolCommandLine::CheckReadableFile(imagePage, &problem)) {
            return command.Fail(problem);
        }
        std::ifstream in(imagePage, std::ios::binary);
        std::ostringstream list;
        list << in.rdbuf();
        if (!FontBaker::AddImagePage(list.str(), &font, &problem)) {
            return command.Fail(imagePage + ": " + problem);
        }
    }
    // WriteFiles takes the folder before the name, the reverse of their order on the command line.
    if (!FontBaker::WriteFiles(font, positional[2], positional[1], &problem)) {
        return command.Fail(problem);
    }
    return 0;
}
