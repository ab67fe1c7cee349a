/*
 * Limits reads to one entry while tracking the package-file position that package::open_entry
 * compares.
 */
#include "morvane/impl/gfs/pkg_file_reader.h"

namespace mv {
namespace gfs {

size_t pkg_file_reader::read(void* buffer, size_t n) {
    if (mRemaining == 0) {
        return 0;
    }
    const size_t wanted = n < mRemaining ? n : static_cast<size_t>(mRemaining);
    size_t count = mSource->read(buffer, wanted);
    // Capping the count keeps mRemaining from wrapping below zero.
    if (count > wanted) {
        count = wanted;
    }
    mPosition += count;
    mRemaining -= count;
    return count;
}

}  // namespace gfs
}  // namespace mv
