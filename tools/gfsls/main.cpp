// gfsls: lists the entries of a .gfs data package with the game's own parser.
//   gfsls <package.gfs>
// One line per entry in package order: offset, size, alignment, name.

#include <cstdio>
#include <string>

#include <boost/function.hpp>

#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "tools/ToolCommandLine.h"

namespace {

// The column order named here has to stay in step with the formats in main.
const char kUsage[] =
    "usage: gfsls <package.gfs>\n"
    "Lists the entries of a .gfs data package (a file made by gfspack or the game's data build)\n"
    "as the game's own parser reads it: one line per entry, in package order, with the entry's\n"
    "byte offset in the package, its size in bytes, its alignment and its name; then the number\n"
    "of entries and the package's size. A damaged package lists nothing.\n"
    "  -h, --help  show this help\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolCommandLine command("gfsls", kUsage);
    // Asked first, so a lone --help is not taken for a package path.
    if (ToolCommandLine::AsksForHelp(argc, argv)) {
        return command.Help();
    }
    if (argc != 2) {
        return command.BadArguments("expects one package file");
    }
    const std::string path = argv[1];
    std::string problem;
    if (!ToolCommandLine::CheckReadableFile(path, &problem)) {
        return command.Fail(problem);
    }
    try {
        auto file = mv::file_input_file(path.c_str(), "rb");
        // Printed only once the whole header has parsed, so a bad package lists nothing.
        std::string lines;
        unsigned long count = 0;
        // The callback appends to `lines` and `count`, both captured by reference, so they are
        // declared before the parse. When the parser throws partway, control leaves the try block
        // and the text collected so far is dropped.
        mv::gfs::parse_package(*file, [&lines, &count](const char* name, unsigned long offset,
                                                       unsigned long size, int alignment) {
            // 64 bytes hold the widest row: two 64-bit numbers of 20 digits, an alignment of up to
            // 11 characters and 4 spaces come to 55, plus the closing 0. The name has no length
            // limit here, so it is added outside the buffer.
            char line[64];
            std::snprintf(line, sizeof(line), "%12lu %12lu %9d  ", offset, size, alignment);
            lines += line;
            lines += name;
            lines += '\n';
            ++count;
        });
        // The rows go in as a %s argument, so a percent sign in an entry name is printed as it
        // stands.
        std::printf("%12s %12s %9s  %s\n%s", "offset", "size", "alignment", "name", lines.c_str());
        std::printf("%lu entries, %llu bytes\n", count,
                    static_cast<unsigned long long>(file->size()));
    } catch (const mv::x_eof&) {
        return command.Fail(path + " is not a valid package: it ends inside its header");
    } catch (const mv::x_data&) {
        return command.Fail(path + " is not a valid package: its header is malformed");
    } catch (const mv::x_io&) {
        return command.Fail(path + " cannot be read");
    } catch (const mv::x_exception&) {
        // Handlers are tried in order, so this general one stands last and takes what the three
        // above let through.
        return command.Fail(path + " is not a valid package");
    }
    return 0;
}
