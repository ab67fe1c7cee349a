/*
 * Passes reads to the real file and copies the bytes received into the shared recording, switching
 * the bundle to this file's record first.
 */
#include "morvane/impl/bundle/bundle_maker_reader.h"

#include "morvane/binary_writer.h"
#include "morvane/impl/bundle/bundle_maker.h"
#include "morvane/impl/bundle/record_header.h"

namespace mv {
namespace bundle_detail {

bundle_maker_reader::bundle_maker_reader(const std::string& name,
                                         const boost::shared_ptr<bundle_maker>& bundle,
                                         const boost::shared_ptr<binary_reader>& file,
                                         const boost::shared_ptr<binary_writer>& output)
    : mName(name), mTag(record_tag(name)), mBundle(bundle), mFile(file), mOutput(output) {}

size_t bundle_maker_reader::read(void* buffer, size_t n) {
    if (n == 0) {
        return 0;
    }
    const size_t count = mFile->read(buffer, n);
    // This runs even when count is 0, since playback expects a header at every change of file,
    // including one whose read returned nothing.
    mBundle->switch_to(mName, mTag);
    write_bytes(*mOutput, buffer, count);
    return count;
}

}  // namespace bundle_detail
}  // namespace mv
