/*
 * Keeps whole files in memory and hands them out as input files. cache_file copies a source into a
 * block from the cache's allocator and appends it to the entries; open_cached_file finds it by
 * name and wraps the same block, without copying, in a new cached_input_file. That object shares
 * ownership of the block, so it can outlive the cache.
 */
#include "morvane/input_file_cache.h"

#include <new>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"

namespace mv {

namespace {

struct file_info {
    boost::shared_ptr<void> data;
    int size;
};

class cached_input_file final : public input_file {
public:
    cached_input_file(const boost::shared_ptr<void>& data, int size) : mData(data), mSize(size) {}

    uint64_t size() const override { return static_cast<uint64_t>(mSize); }

    // The reader does not hold the block: the caller keeps this file alive while it reads.
    boost::shared_ptr<binary_reader> open_read(unsigned long offset) override {
        // An offset equal to the size passes and gives a reader with nothing left. For a size of
        // 10, offset 4 leaves 6 bytes and 11 raises.
        if (offset > static_cast<unsigned long>(mSize)) {
            MV_FAIL(x_eof());
        }
        const char* bytes = static_cast<const char*>(mData.get());
        return boost::make_shared<iterator_reader<const char*>>(bytes + offset, mSize - offset);
    }

private:
    boost::shared_ptr<void> mData;
    int mSize;
};

}  // namespace

class input_file_cache final {
public:
    explicit input_file_cache(const input_file_cache_allocator& allocate) : mAllocate(allocate) {}

    std::vector<std::pair<name, file_info>> entries;
    input_file_cache_allocator mAllocate;
};

boost::shared_ptr<input_file_cache> create_input_file_cache(
    const input_file_cache_allocator& allocate) {
    return boost::make_shared<input_file_cache>(allocate);
}

void cache_file(input_file_cache& cache, const name& file_name, binary_reader& source, int size) {
    // Negative sizes stop here, before the cast to size_t below would turn them into huge counts.
    if (size < 0) {
        MV_FAIL(x_argument());
    }
    boost::shared_ptr<void> block = cache.mAllocate(size);
    // A size-0 file needs no bytes; any other needs a real block to read into.
    if (!block && size > 0) {
        throw std::bad_alloc();
    }
    read_bytes(source, block.get(), static_cast<size_t>(size));
    // Added last, so a source that ends early leaves no half-filled entry behind.
    cache.entries.emplace_back(file_name, file_info{block, size});
}

boost::shared_ptr<input_file> open_cached_file(const input_file_cache& cache,
                                               const name& file_name) {
    // Scans in the order of adding, so an earlier entry hides a later one of the same name.
    for (const auto& entry : cache.entries) {
        if (entry.first == file_name) {
            return boost::make_shared<cached_input_file>(entry.second.data, entry.second.size);
        }
    }
    return boost::shared_ptr<input_file>();
}

}  // namespace mv
