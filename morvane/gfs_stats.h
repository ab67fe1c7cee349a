#pragma once
// Package access statistics: a log of package entry openings in the order they happened, which
// can be written to and read back from a small XML document. notify_opening_file has the shape of
// the package file system's open callback, so binding it when a package is added records every
// opening of its entries (code 0: continued on the package's previous reader, 3: new reader).
// Nothing in the game keeps statistics; they are a tool of the library. One thread at a time.

#include <cstdint>
#include <deque>
#include <string>

#include "morvane/boost_fwd.h"

namespace mv {

class binary_reader;
class binary_writer;

namespace gfs {

class stats final {
public:
    struct rec {
        std::string name;
        uint32_t flags = 0;
    };

    // Oldest first.
    std::deque<rec> records;
};

boost::shared_ptr<stats> new_stats();
// Appends {name, flags}; a name opened again gets another record.
void notify_opening_file(stats& log, const char* name, unsigned int flags);
// The document: root "Morvane Package Stats" holding "file_access", which holds "size" (the
// record count) and per record "file" (the name in a string element) and "flags". Indented with
// TAB, lines ended by LF; `out` is flushed.
void write_stats(const stats& log, binary_writer& out);
// A new log with the records of a document written by write_stats. A malformed or truncated
// document raises the XML reader's failures; records are taken as they arrive, so a count larger
// than the document holds fails where the records end rather than allocating for the count.
boost::shared_ptr<stats> read_stats(binary_reader& in);
// visit(name, flags) for every record, first to last. An empty `visit` raises
// boost::bad_function_call at the first record.
void dump_stats(const stats& log,
                const boost::function<void(const std::string&, unsigned int)>& visit);

}  // namespace gfs
}  // namespace mv
