// The self-contained PCX reader over arbitrary bytes. A null result or a picture is the
// documented result; a read or write outside the input or the output (ASan) is a bug, as is a
// picture whose rows would not fit the array it returns.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/input_file.h"
#include "morvane/iterator_reader.h"
#include "render/PcxPicture.h"

namespace {

class MemoryFile final : public mv::input_file {
public:
    MemoryFile(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    uint64_t size() const override { return mSize; }
    boost::shared_ptr<mv::binary_reader> open_read(unsigned long offset) override {
        return boost::make_shared<mv::iterator_reader<const char*>>(
            reinterpret_cast<const char*>(mData) + offset, mSize - offset);
    }

private:
    const uint8_t* mData;
    size_t mSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file(data, size);
    unsigned short width = 0;
    unsigned short height = 0;
    const std::unique_ptr<unsigned char[]> picture =
        foit_pcx_load_self_contained(&file, width, height);
    if (picture) {
        // Every byte of the picture is readable (ASan checks the last).
        const size_t last = static_cast<size_t>(width) * height - 1;
        volatile unsigned char probe = picture[last];
        (void)probe;
    }
    return 0;
}
