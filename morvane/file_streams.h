#pragma once
// Byte streams over stdio files. Readers hold the host's loading guard while they read and read
// through the host's read_file (morvane/host.h); a clean end of file reads as 0. Streams opened
// here close with their last holder; a caller's FILE* is never closed. Opening failures raise
// x_file_open.

#include <cstdio>
#include <string>

#include "morvane/boost_fwd.h"

namespace mv {

class binary_reader;
class binary_writer;
class input_file;

boost::shared_ptr<binary_reader> file_reader(FILE* file);
boost::shared_ptr<binary_reader> file_reader(const boost::shared_ptr<FILE>& file);
boost::shared_ptr<binary_reader> file_reader(const char* name, const char* mode);
boost::shared_ptr<binary_reader> file_reader(const std::string& name, const char* mode);

// write() takes everything or raises x_file_write.
boost::shared_ptr<binary_writer> file_writer(FILE* file);
boost::shared_ptr<binary_writer> file_writer(const boost::shared_ptr<FILE>& file);
boost::shared_ptr<binary_writer> file_writer(const char* name, const char* mode);
boost::shared_ptr<binary_writer> file_writer(const std::string& name, const char* mode);

// An openable physical file whose size is measured now (a missing file raises x_file_open here);
// each open_read opens its own stream (past the end, one that meets the end at once). Later
// changes of the file's length are not seen.
boost::shared_ptr<input_file> file_input_file(const char* name, const char* mode);
boost::shared_ptr<input_file> file_input_file(const std::string& name, const char* mode);
// The name given to file_input_file; empty for input files made any other way.
const std::string& input_file_name(const input_file& file);

}  // namespace mv
