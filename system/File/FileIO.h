#pragma once
// The game's hooks for opening and reading files on disk. Every stdio open of the game and of the
// engine library goes through fs_open, every read of file data through fread_. On top of them:
// input files and readers over files on disk. Main thread only (fread_ runs the engine host's
// loading indicator, which the shell points at the renderer).

#include <cstddef>
#include <cstdio>
#include <string>

#include "morvane/boost_fwd.h"

namespace mv {
class binary_reader;
class input_file;
}  // namespace mv

// Opens `path` resolved against the content directories; null when it cannot be opened.
FILE* fs_open(const char* path, const char* mode);
// Plain stdio open of `path`, without the content-directory lookup; null on failure.
FILE* fs_open_impl(const char* path, const char* mode);
// fread, bracketed by the installed engine host's begin_loading and end_loading.
size_t fread_(void* buffer, size_t size, size_t count, FILE* file);
// The path unchanged.
std::string fs_full_name(const char* path);

// An input file over `path` (opened anew by each reader, through a 64 KiB buffer); null when the
// file does not open now.
boost::shared_ptr<mv::input_file> qz_input_file(const std::string& path);
// The path an input file made by qz_input_file, fs_input_file or held_input_file was made from;
// empty for any other input file.
std::string file_name(const mv::input_file& file);

// A reader of the file from its start through a 64 KiB buffer. A file that does not open, a read
// error and reading past the end raise x_file_open, x_file_read and x_file_eof.
boost::shared_ptr<mv::binary_reader> fs_binary_reader(const char* path, const char* mode);
boost::shared_ptr<mv::binary_reader> fs_binary_reader(const std::string& path, const char* mode);
// An input file whose size is measured now (a file that does not open raises x_file_open); each
// reader is an fs_binary_reader positioned at its offset.
boost::shared_ptr<mv::input_file> fs_input_file(const char* path, const char* mode);
boost::shared_ptr<mv::input_file> fs_input_file(const std::string& path, const char* mode);
