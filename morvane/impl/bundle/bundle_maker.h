#pragma once
// The recording bundle: opens real files and writes what is read from them into its output.

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/file_bundle.h"

namespace mv {
namespace bundle_detail {

class bundle_maker final : public file_bundle {
public:
    bundle_maker(const file_opener& open, const boost::shared_ptr<binary_writer>& output);

    boost::shared_ptr<binary_writer> output() const override { return mOutput; }
    // Raises boost::bad_weak_ptr when the bundle is not owned by a shared pointer and
    // boost::bad_function_call when there is no opener.
    boost::shared_ptr<binary_reader> open_file(const std::string& name) override;

    // Starts a record of `name` unless the last record is that file's.
    void switch_to(const std::string& name, const std::string& tag);

    boost::weak_ptr<bundle_maker> self;

private:
    file_opener mOpen;
    boost::shared_ptr<binary_writer> mOutput;
    // The file of the last record header written.
    std::string mCurrent;
};

}  // namespace bundle_detail
}  // namespace mv
