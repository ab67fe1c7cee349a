/*
 * Opens real files for recording and marks in the output where the stream changes from one file to
 * another.
 */
#include "morvane/impl/bundle/bundle_maker.h"

#include <boost/make_shared.hpp>

#include "morvane/impl/bundle/bundle_maker_reader.h"
#include "morvane/impl/bundle/record_header.h"

namespace mv {
namespace bundle_detail {

bundle_maker::bundle_maker(const file_opener& open, const boost::shared_ptr<binary_writer>& output)
    : mOpen(open), mOutput(output) {}

boost::shared_ptr<binary_reader> bundle_maker::open_file(const std::string& name) {
    // Locking the weak pointer first means an unowned bundle raises before any file is opened.
    const boost::shared_ptr<bundle_maker> bundle(self);
    const boost::shared_ptr<binary_reader> file = mOpen(name.c_str());
    auto reader = boost::make_shared<bundle_maker_reader>(name, bundle, file, mOutput);
    switch_to(name, reader->tag());
    return reader;
}

void bundle_maker::switch_to(const std::string& name, const std::string& tag) {
    // Switching through a, a, b, a writes three headers: the repeated a continues its record, the
    // later one starts anew.
    if (mCurrent != name) {
        write_record_header(*mOutput, tag);
        mCurrent = name;
    }
}

}  // namespace bundle_detail
}  // namespace mv
