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

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gfsls <package.gfs>\n");
        return 2;
    }
    try {
        auto file = mv::file_input_file(argv[1], "rb");
        // Printed only once the whole header has parsed, so a bad package lists nothing.
        std::string lines;
        unsigned long count = 0;
        mv::gfs::parse_package(*file, [&lines, &count](const char* name, unsigned long offset,
                                                       unsigned long size, int alignment) {
            char line[64];
            std::snprintf(line, sizeof(line), "%12lu %12lu %9d  ", offset, size, alignment);
            lines += line;
            lines += name;
            lines += '\n';
            ++count;
        });
        std::printf("%12s %12s %9s  %s\n%s", "offset", "size", "alignment", "name", lines.c_str());
        std::printf("%lu entries, %llu bytes\n", count,
                    static_cast<unsigned long long>(file->size()));
    } catch (const mv::x_exception& failure) {
        std::fprintf(stderr, "gfsls: %s is not a valid package:\n%s", argv[1], failure.what());
        return 1;
    }
    return 0;
}
