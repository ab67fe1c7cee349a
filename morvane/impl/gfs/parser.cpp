#include "morvane/impl/gfs/parser.h"

#include <cstdint>
#include <limits>
#include <string>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/exception.h"
#include "morvane/gfs.h"
#include "morvane/gfs_failures.h"
#include "morvane/host.h"
#include "morvane/msb_reader.h"
#include "morvane/track_position_reader.h"

namespace mv {
namespace gfs {

namespace {

constexpr char kMagic[] = "Morvane Package File";
constexpr char kVersion[] = "1.1";
// Name length, size and alignment of a record with an empty name.
constexpr uint64_t kMinRecordBytes = 8 + 8 + 4;
constexpr size_t kHeaderBufferBytes = 16384;

}  // namespace

// The msb archive over the package file, counting how far into the file it has read, and the
// limit that header values must respect: the data offset.
class header_reader final {
public:
    explicit header_reader(const boost::shared_ptr<binary_reader>& file_reader)
        : mCounter(boost::make_shared<track_position_reader>(
              boost::make_shared<buffered_reader>(file_reader, kHeaderBufferBytes))),
          mArchive(mCounter) {}

    msb_reader& archive() { return mArchive; }
    uint64_t position() const { return mCounter->position(); }

    // A string of at most `limit` bytes, checked before anything is allocated.
    std::string read_string(const char* element, uint64_t limit) {
        mArchive.element_begin(element);
        unsigned long length = 0;
        mArchive.element_begin("size");
        mArchive.read_size(length);
        mArchive.element_end();
        if (length > limit) {
            MV_FAIL(x_gfs_format());
        }
        std::string text(length, '\0');
        if (length > 0) {
            mArchive.element_begin("value");
            mArchive.read_text(&text[0], length);
            mArchive.element_end();
        }
        mArchive.element_end();
        return text;
    }

private:
    boost::shared_ptr<track_position_reader> mCounter;
    msb_reader mArchive;
};

std::unique_ptr<header_reader> parse_package_header(input_file& file, size_t* data_offset,
                                                    size_t* num_files) {
    auto reader = std::make_unique<header_reader>(file.open_read(0));
    unsigned char offset_bytes[4];
    reader->archive().read_array(offset_bytes, 4);
    const int32_t offset =
        static_cast<int32_t>((uint32_t(offset_bytes[0]) << 24) | (uint32_t(offset_bytes[1]) << 16) |
                             (uint32_t(offset_bytes[2]) << 8) | offset_bytes[3]);
    // The data must start inside the file, after the fixed part of the header.
    if (offset <= 0 || static_cast<uint64_t>(offset) > file.size()) {
        MV_FAIL(x_gfs_format());
    }
    const uint64_t data_start = static_cast<uint64_t>(offset);
    const uint64_t fixed_length = sizeof(kMagic) - 1 + sizeof(kVersion) - 1;
    if (reader->read_string("magic", fixed_length) != kMagic ||
        reader->read_string("version", fixed_length) != kVersion) {
        MV_FAIL(x_gfs_format());
    }
    unsigned long count = 0;
    reader->archive().element_begin("num_files");
    reader->archive().read_size(count);
    reader->archive().element_end();
    // Every record takes at least kMinRecordBytes before the data offset.
    if (reader->position() > data_start ||
        count > (data_start - reader->position()) / kMinRecordBytes) {
        MV_FAIL(x_gfs_format());
    }
    *data_offset = data_start;
    *num_files = count;
    return reader;
}

void parse_package(input_file& file, const entry_callback& on_entry) {
    size_t data_offset = 0;
    size_t num_files = 0;
    const std::unique_ptr<header_reader> reader =
        parse_package_header(file, &data_offset, &num_files);
    const uint64_t file_size = file.size();
    uint64_t running = data_offset;
    for (size_t i = 0; i < num_files; ++i) {
        const uint64_t left_for_name = data_offset - reader->position();
        if (left_for_name < kMinRecordBytes) {
            MV_FAIL(x_gfs_format());
        }
        const std::string name = reader->read_string("name", left_for_name - kMinRecordBytes);
        // Entries are reported and looked up as C strings: a name with a 0 byte would be cut
        // there and could stand in for another entry.
        if (name.find('\0') != std::string::npos) {
            MV_FAIL(x_gfs_format());
        }
        unsigned long size = 0;
        int alignment = 0;
        reader->archive().element_begin("size");
        reader->archive().read_size(size);
        reader->archive().element_end();
        reader->archive().element_begin("alignment");
        reader->archive().read(alignment);
        reader->archive().element_end();
        if (alignment < 1) {
            MV_FAIL(x_gfs_format());
        }
        const uint64_t align = static_cast<uint64_t>(alignment);
        // running <= file_size here, so rounding up cannot wrap; the entry must end in the file.
        const uint64_t start = (running + align - 1) / align * align;
        if (start > file_size || size > file_size - start) {
            MV_FAIL(x_gfs_format());
        }
        on_entry(name.c_str(), start, size, alignment);
        running = start + size;
        host::get().found_package_entry(name, static_cast<int>(static_cast<uint32_t>(size)));
    }
    if (reader->position() > data_offset) {
        MV_FAIL(x_gfs_format());
    }
}

}  // namespace gfs
}  // namespace mv
