#pragma once
// An input file over one stdio stream that stays open for the input file's lifetime. Every reader
// reads through that stream (each seeks back to its own position when another reader moved it),
// so all bytes come from the file that was opened, and checked, even if its path is replaced
// later. Data packages are held this way. Main thread only.

#include <cstdio>
#include <string>

#include "morvane/boost_fwd.h"

namespace mv {
class input_file;
}

// `stream` is opened for binary reading; its size is measured now. Null when it cannot be
// measured (not seekable).
boost::shared_ptr<mv::input_file> held_input_file(const boost::shared_ptr<FILE>& stream,
                                                  const std::string& fileName);
