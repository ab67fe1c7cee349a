#pragma once
// The playback bundle: serves files from a recorded stream. It reads the stream ahead into its
// own buffer, so that a read can stop where the next record header begins.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/file_bundle.h"

namespace mv {
namespace bundle_detail {

class bundle_reader final : public file_bundle {
public:
    explicit bundle_reader(const boost::shared_ptr<binary_reader>& input);

    boost::shared_ptr<binary_writer> output() const override;
    // Raises boost::bad_weak_ptr when the bundle is not owned by a shared pointer.
    boost::shared_ptr<binary_reader> open_file(const std::string& name) override;

    // Consumes the next record header, which must carry `tag` (else x_data), unless the last
    // record is that file's. A stream that ends first raises x_eof.
    void switch_to(const std::string& name, const std::string& tag);
    // Up to n bytes of the current record, never past its end: 0 where a record header follows
    // or the recording has ended (the input's own end behaviour when nothing is buffered).
    size_t read_record(void* buffer, size_t n);

    boost::weak_ptr<bundle_reader> self;

private:
    size_t buffered() const { return mAhead.size() - mPos; }
    const char* ahead() const { return mAhead.data() + mPos; }
    // Reads once more from the input, up to `wanted` bytes; false when nothing came.
    bool read_ahead(size_t wanted);
    void take(void* out, size_t count);

    boost::shared_ptr<binary_reader> mInput;
    // The file of the last record header read.
    std::string mCurrent;
    // Bytes read from the input but not yet served start at mPos.
    std::vector<char> mAhead;
    size_t mPos = 0;
};

}  // namespace bundle_detail
}  // namespace mv
