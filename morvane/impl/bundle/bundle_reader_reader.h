#pragma once
// A file read through a playback bundle: its bytes come from its records in the recording.

#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {
namespace bundle_detail {

class bundle_reader;

class bundle_reader_reader final : public binary_reader {
public:
    bundle_reader_reader(const std::string& name, const boost::shared_ptr<bundle_reader>& bundle);

    size_t read(void* buffer, size_t n) override;
    // The default skip, which reads through read(), as the recording did.
    size_t skip(size_t n) override { return binary_reader::skip(n); }

    const std::string& tag() const { return mTag; }

private:
    std::string mName;
    std::string mTag;
    boost::shared_ptr<bundle_reader> mBundle;
};

}  // namespace bundle_detail
}  // namespace mv
