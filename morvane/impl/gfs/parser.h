#pragma once
// Header parsing of .gfs packages (internal).

#include <cstddef>
#include <memory>

namespace mv {

class input_file;

namespace gfs {

class header_reader;

// Opens the package at 0 and reads its data offset, magic, version and entry count; the returned
// reader stands at the first record.
std::unique_ptr<header_reader> parse_package_header(input_file& file, size_t* data_offset,
                                                    size_t* num_files);

}  // namespace gfs
}  // namespace mv
