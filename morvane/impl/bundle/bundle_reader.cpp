#include "morvane/impl/bundle/bundle_reader.h"

#include <algorithm>
#include <cstring>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/binary_writer.h"
#include "morvane/exception.h"
#include "morvane/impl/bundle/bundle_reader_reader.h"
#include "morvane/impl/bundle/record_header.h"

namespace mv {
namespace bundle_detail {

namespace {
// Largest piece read ahead at once, whatever a caller asks for.
constexpr size_t kMaxReadAhead = 1 << 16;
}  // namespace

bundle_reader::bundle_reader(const boost::shared_ptr<binary_reader>& input) : mInput(input) {}

boost::shared_ptr<binary_writer> bundle_reader::output() const {
    return boost::shared_ptr<binary_writer>();
}

boost::shared_ptr<binary_reader> bundle_reader::open_file(const std::string& name) {
    const boost::shared_ptr<bundle_reader> bundle(self);
    auto reader = boost::make_shared<bundle_reader_reader>(name, bundle);
    switch_to(name, reader->tag());
    return reader;
}

void bundle_reader::switch_to(const std::string& name, const std::string& tag) {
    if (mCurrent == name) {
        return;
    }
    while (buffered() < kRecordHeaderBytes) {
        if (!read_ahead(kRecordHeaderBytes - buffered())) {
            MV_FAIL(x_eof());
        }
    }
    char header[kRecordHeaderBytes];
    take(header, kRecordHeaderBytes);
    if (!is_record_magic(header)) {
        MV_FAIL(x_data());
    }
    // The recording and the playback disagree about which file is read next.
    if (tag.compare(0, std::string::npos, header + kRecordMagicBytes, kRecordTagBytes) != 0) {
        MV_FAIL(x_data());
    }
    mCurrent = name;
}

size_t bundle_reader::read_record(void* buffer, size_t n) {
    if (n == 0) {
        return 0;
    }
    for (;;) {
        bool whole = false;
        const size_t header = find_record_header(ahead(), buffered(), &whole);
        if (header > 0) {
            const size_t count = std::min(n, header);
            take(buffer, count);
            return count;
        }
        if (whole) {
            return 0;
        }
        // Nothing buffered: ask the input as the caller asked, so its end behaves as its own.
        // A possible header buffered: ask for the rest of it, which decides.
        const bool empty = buffered() == 0;
        bool more = false;
        try {
            more = read_ahead(empty ? n : kRecordHeaderBytes - buffered());
        } catch (const x_eof&) {
            if (empty) {
                throw;
            }
        }
        if (!more) {
            // The recording ended: what is left cannot become a header and is file data.
            const size_t count = std::min(n, buffered());
            take(buffer, count);
            return count;
        }
    }
}

bool bundle_reader::read_ahead(size_t wanted) {
    if (mPos > 0) {
        mAhead.erase(mAhead.begin(), mAhead.begin() + static_cast<std::ptrdiff_t>(mPos));
        mPos = 0;
    }
    const size_t piece = std::min(wanted, kMaxReadAhead);
    const size_t old_size = mAhead.size();
    mAhead.resize(old_size + piece);
    size_t count = 0;
    try {
        count = mInput->read(mAhead.data() + old_size, piece);
    } catch (...) {
        mAhead.resize(old_size);
        throw;
    }
    mAhead.resize(old_size + std::min(count, piece));
    return count > 0;
}

void bundle_reader::take(void* out, size_t count) {
    std::memcpy(out, ahead(), count);
    mPos += count;
}

}  // namespace bundle_detail
}  // namespace mv
