/*
 * Serves one file's reads from the playback bundle, whose stream position all its readers share.
 */
#include "morvane/impl/bundle/bundle_reader_reader.h"

#include "morvane/impl/bundle/bundle_reader.h"
#include "morvane/impl/bundle/record_header.h"

namespace mv {
namespace bundle_detail {

bundle_reader_reader::bundle_reader_reader(const std::string& name,
                                           const boost::shared_ptr<bundle_reader>& bundle)
    : mName(name), mTag(record_tag(name)), mBundle(bundle) {}

size_t bundle_reader_reader::read(void* buffer, size_t n) {
    // An empty read must not switch records, because the recording side writes no header for one.
    if (n == 0) {
        return 0;
    }
    mBundle->switch_to(mName, mTag);
    return mBundle->read_record(buffer, n);
}

}  // namespace bundle_detail
}  // namespace mv
