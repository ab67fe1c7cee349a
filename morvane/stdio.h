#pragma once
// The engine library's only way to the operating system's files: thin wrappers over C stdio. An
// open stream is a shared pointer that closes the stream with its last holder. Opening and
// reading go through the installed host (morvane/host.h). Every failure raises an x_file
// failure carrying errno, the C function's name and the file (name and mode, or a weak handle).

#include <cstddef>
#include <cstdio>

#include "morvane/boost_fwd.h"

namespace mv {

// Raises x_file_open when the file cannot be opened.
boost::shared_ptr<FILE> fopen(const char* name, const char* mode);
// Returns the bytes read (not items); end of file is no failure, the stream's error flag is
// (x_file_read).
size_t fread(void* buffer, size_t size, size_t count, const boost::shared_ptr<FILE>& file);
// Raises x_file_write unless all size * count bytes were written.
void fwrite(const void* buffer, size_t size, size_t count, const boost::shared_ptr<FILE>& file);
void fflush(const boost::shared_ptr<FILE>& file);
void fseek(const boost::shared_ptr<FILE>& file, long offset, int origin);
size_t ftell(const boost::shared_ptr<FILE>& file);

}  // namespace mv
