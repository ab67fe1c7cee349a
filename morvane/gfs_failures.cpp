#include "morvane/gfs_failures.h"

namespace mv {
namespace gfs {

// Out of line for the reason morvane/exception.h gives.
x_gfs_format::x_gfs_format(const x_gfs_format&) = default;
x_gfs_file_eof::x_gfs_file_eof(const x_gfs_file_eof&) = default;
x_gfs_file_not_found::x_gfs_file_not_found(const x_gfs_file_not_found&) = default;

}  // namespace gfs
}  // namespace mv
