#pragma once
// The package file system: files packed into .gfs data packages, served as input files. A package
// is one physical file: a 4-byte big-endian data offset, an msb header ("Morvane Package File",
// "1.1", the entry count, then per entry its name, size and alignment), then the entries' bytes,
// each starting at the running position rounded up to its alignment. Packages are parsed and
// checked when added (entries must lie inside the file, records must end before the data, names
// hold no 0 byte) and are never removed; a name in a later package hides the same name in earlier
// ones, except that an unverified package never hides an entry of a verified one. Names match
// exactly, byte for byte. Holding an entry keeps its package alive. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "morvane/boost_fwd.h"
#include "morvane/input_file.h"

namespace mv {
namespace gfs {

class package;

// One entry of a mounted package.
class pkg_file final : public input_file {
public:
    pkg_file(package* owner, uint64_t offset, uint64_t size, const std::string& name);

    uint64_t size() const override { return mSize; }
    // A reader of the entry's bytes from `offset` to its end; it returns 0 once the entry is
    // exhausted. An offset past size() raises x_gfs_file_eof.
    boost::shared_ptr<binary_reader> open_read(unsigned long offset) override;

    const std::string& name() const { return mName; }
    uint64_t offset() const { return mOffset; }
    package& owner() const { return *mPackage; }

private:
    package* mPackage;
    uint64_t mOffset;
    uint64_t mSize;
    std::string mName;
};

class fs final {
public:
    // The entry of the most recently added package that holds `name`, or null.
    boost::shared_ptr<pkg_file> bind_file(const char* name);
    // Puts a parsed package in front of the others.
    void add(const boost::shared_ptr<package>& mounted) { mPackages.push_back(mounted); }
    // The file of the most recently added verified package that holds `name`, or null.
    boost::shared_ptr<input_file> verified_holder(const std::string& name) const;
    size_t package_count() const { return mPackages.size(); }

private:
    // Newest last.
    std::vector<boost::shared_ptr<package>> mPackages;
};

// Called for each opening of an entry: the entry name, 0 when it continued on the package's
// previous reader, 3 when a new package-file reader was opened.
typedef boost::function<void(const char* name, unsigned int code)> open_callback;
// Called for each record of a package being parsed, with the entry's first byte in the file.
typedef boost::function<void(const char* name, unsigned long offset, unsigned long size,
                             int alignment)>
    entry_callback;

// Called for each entry of an unverified package that is left out because a verified package
// added before holds the same name: the name and the verified package's file.
typedef boost::function<void(const std::string& name, const input_file& verified_package)>
    refused_callback;

boost::shared_ptr<fs> new_file_system();
// Parses the package and puts it in front of the others; a bad package raises x_gfs_format and
// nothing of it is mounted. `on_open` may be empty.
void add_package(fs& file_system, const boost::shared_ptr<input_file>& file,
                 const open_callback& on_open);
// The same for a package whose signature was checked (`verified`) or not. An unverified package
// may not hide what a verified one holds: its entries whose names a verified package added before
// holds are left out, each reported to `on_refused` (which may be empty).
void add_package(fs& file_system, const boost::shared_ptr<input_file>& file,
                 const open_callback& on_open, bool verified, const refused_callback& on_refused);
// Reads and checks the header, reporting every entry to `on_entry` and then to the installed
// host's found_package_entry (morvane/host.h). Raises x_gfs_format for a malformed header and x_eof
// when the file ends inside it; an empty `on_entry` raises boost::bad_function_call.
void parse_package(input_file& file, const entry_callback& on_entry);

boost::shared_ptr<input_file> bind_file(fs& file_system, const char* name);
boost::shared_ptr<pkg_file> bind_pkg_file(fs& file_system, const char* name);
// The number of packages added (not of entries).
unsigned long file_system_size(fs& file_system);

boost::shared_ptr<input_file> package_file(const pkg_file& entry);
unsigned long offset_within_package(const pkg_file& entry);
unsigned long size_within_package(const pkg_file& entry);

}  // namespace gfs
}  // namespace mv
