/*
 * Serves a file on disk as an input_file. The constructor opens it once to measure it, and each
 * open_read opens the name again with the same mode, so readers have independent positions and the
 * object itself keeps no stream. The size is the one found at construction and does not follow
 * later changes.
 */
#include <cstdio>
#include <string>

#include <boost/make_shared.hpp>

#include "morvane/file_reader_.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "morvane/stdio.h"

namespace mv {

namespace {

class input_file_ final : public input_file {
public:
    input_file_(const std::string& name, const char* mode) : mName(name), mMode(mode) {
        const boost::shared_ptr<FILE> stream = mv::fopen(mName.c_str(), mMode.c_str());
        mv::fseek(stream, 0, SEEK_END);
        mSize = mv::ftell(stream);
    }

    uint64_t size() const override { return mSize; }

    boost::shared_ptr<binary_reader> open_read(unsigned long offset) override {
        // An offset past the end is no error: the reader meets the end of the file at once.
        const boost::shared_ptr<FILE> stream = mv::fopen(mName.c_str(), mMode.c_str());
        mv::fseek(stream, static_cast<long>(offset), SEEK_SET);
        return boost::make_shared<file_reader_>(stream);
    }

    const std::string& name() const { return mName; }

private:
    std::string mName;
    std::string mMode;
    uint64_t mSize = 0;
};

}  // namespace

boost::shared_ptr<input_file> file_input_file(const char* name, const char* mode) {
    return boost::make_shared<input_file_>(name, mode);
}

boost::shared_ptr<input_file> file_input_file(const std::string& name, const char* mode) {
    return boost::make_shared<input_file_>(name, mode);
}

const std::string& input_file_name(const input_file& file) {
    // Static because the function returns a reference, which must stay valid after the call for
    // input files of other kinds.
    static const std::string kNoName;
    const auto* physical = dynamic_cast<const input_file_*>(&file);
    return physical ? physical->name() : kNoName;
}

}  // namespace mv
