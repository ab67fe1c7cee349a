#pragma once
// A mounted package: its file, its entries sorted by name, and the reader most recently handed
// out, kept so that reading entries one after another in package order continues on one open
// package-file reader.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/gfs.h"

namespace mv {
namespace gfs {

class pkg_file_reader;

class package final {
public:
    package(const boost::shared_ptr<input_file>& file, const open_callback& on_open);

    void register_pkg_file(uint64_t offset, uint64_t size, const std::string& name);
    // Sorts the entries by name (bytes compared unsigned, shorter first on a tie).
    void sort_entries();
    // The entry named exactly `name`, sharing ownership of this package; null when absent.
    boost::shared_ptr<pkg_file> find(const char* name);
    // Whether an entry is named exactly `name`.
    bool holds(const std::string& name) const;
    // Leaves out, before any entry is handed out, every entry for which `drop` is true.
    void remove_entries_if(const boost::function<bool(const pkg_file&)>& drop);
    boost::shared_ptr<binary_reader> open_entry(const pkg_file& entry, uint64_t offset);

    boost::weak_ptr<package> self;
    boost::shared_ptr<input_file> file;
    // Its signature was checked when it was mounted.
    bool verified = false;

private:
    open_callback mOnOpen;
    boost::shared_ptr<pkg_file_reader> mLastReader;
    std::vector<pkg_file> mEntries;
};

}  // namespace gfs
}  // namespace mv
