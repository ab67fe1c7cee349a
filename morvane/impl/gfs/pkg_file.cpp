/*
 * Connects a package entry to the package that owns it: opening goes through the owner's
 * open_entry, and the free functions expose where the entry lies in the package file.
 */
#include "morvane/exception.h"
#include "morvane/gfs.h"
#include "morvane/gfs_failures.h"
#include "morvane/impl/gfs/package.h"

namespace mv {
namespace gfs {

pkg_file::pkg_file(package* owner, uint64_t offset, uint64_t size, const std::string& name)
    : mPackage(owner), mOffset(offset), mSize(size), mName(name) {}

boost::shared_ptr<binary_reader> pkg_file::open_read(unsigned long offset) {
    // An offset equal to the size is allowed and gives a reader with nothing left.
    if (offset > mSize) {
        MV_FAIL(x_gfs_file_eof());
    }
    return mPackage->open_entry(*this, offset);
}

boost::shared_ptr<input_file> package_file(const pkg_file& entry) {
    return entry.owner().file;
}

unsigned long offset_within_package(const pkg_file& entry) {
    return entry.offset();
}

unsigned long size_within_package(const pkg_file& entry) {
    return entry.size();
}

}  // namespace gfs
}  // namespace mv
