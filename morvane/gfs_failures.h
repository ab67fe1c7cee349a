#pragma once
// Failures of the package file system (morvane/gfs.h): a malformed package, a read past an entry's
// end, a name no mounted package holds.

#include "morvane/exception.h"

namespace mv {
namespace gfs {

class x_gfs : public virtual x_exception {};
class x_gfs_format : public virtual x_gfs, public virtual x_data {
public:
    x_gfs_format() = default;
    x_gfs_format(const x_gfs_format& other);
};
class x_gfs_file_eof : public virtual x_gfs, public virtual x_eof {
public:
    x_gfs_file_eof() = default;
    x_gfs_file_eof(const x_gfs_file_eof& other);
};
class x_gfs_file_not_found : public virtual x_gfs, public virtual x_not_found {
public:
    x_gfs_file_not_found() = default;
    x_gfs_file_not_found(const x_gfs_file_not_found& other);
};

}  // namespace gfs
}  // namespace mv
