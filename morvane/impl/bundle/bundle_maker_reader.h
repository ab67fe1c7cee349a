#pragma once
// A file read through a recording bundle: each read is passed on from the real file and copied
// into the recording under the file's record.

#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {

class binary_writer;

namespace bundle_detail {

class bundle_maker;

class bundle_maker_reader final : public binary_reader {
public:
    bundle_maker_reader(const std::string& name, const boost::shared_ptr<bundle_maker>& bundle,
                        const boost::shared_ptr<binary_reader>& file,
                        const boost::shared_ptr<binary_writer>& output);

    size_t read(void* buffer, size_t n) override;
    // The default skip, which reads through read(): skipped bytes are recorded too.
    size_t skip(size_t n) override { return binary_reader::skip(n); }

    const std::string& tag() const { return mTag; }

private:
    std::string mName;
    std::string mTag;
    boost::shared_ptr<bundle_maker> mBundle;
    boost::shared_ptr<binary_reader> mFile;
    boost::shared_ptr<binary_writer> mOutput;
};

}  // namespace bundle_detail
}  // namespace mv
