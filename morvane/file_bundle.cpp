/*
 * Builds the writing and the reading kind of bundle behind the one file_bundle interface, and
 * offers free functions that forward to it.
 */
#include "morvane/file_bundle.h"

#include <boost/make_shared.hpp>

#include "morvane/impl/bundle/bundle_maker.h"
#include "morvane/impl/bundle/bundle_reader.h"

namespace mv {

boost::shared_ptr<file_bundle> create_file_bundle(const file_opener& open,
                                                  const boost::shared_ptr<binary_writer>& output) {
    auto bundle = boost::make_shared<bundle_detail::bundle_maker>(open, output);
    // Set only now because the shared pointer that owns the bundle does not exist until its
    // constructor has finished.
    bundle->self = bundle;
    return bundle;
}

boost::shared_ptr<file_bundle> open_file_bundle(const boost::shared_ptr<binary_reader>& input) {
    auto bundle = boost::make_shared<bundle_detail::bundle_reader>(input);
    bundle->self = bundle;
    return bundle;
}

boost::shared_ptr<binary_reader> open_file(file_bundle& bundle, const char* name) {
    return bundle.open_file(name);
}

boost::shared_ptr<binary_writer> output(const file_bundle& bundle) {
    return bundle.output();
}

// Decided by the output alone: a bundle whose output() is null counts as bundled.
bool is_bundled(const file_bundle& bundle) {
    return !bundle.output();
}

}  // namespace mv
