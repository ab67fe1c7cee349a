// The package packer and the package parser against each other: entries (names, bytes and
// alignments) taken from the input are packed, and the package must then parse to exactly the
// packer's layout and serve every entry's bytes back. The packer may only refuse what it
// documents: an empty or duplicate name, or a name with a 0 byte (no lookup by C string could
// find it). Input: default alignment, an alignment rule (its alignment, pattern length and
// pattern), then records of name length, name, data length (2 bytes, little-endian) and data;
// each length is cut to what is left.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/gfs_failures.h"
#include "tools/gfs/GfsPacker.h"

namespace {

class Input final {
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mPos >= mSize; }
    uint8_t Byte() { return Empty() ? 0 : mData[mPos++]; }
    std::string Text(size_t length) {
        length = std::min(length, mSize - std::min(mPos, mSize));
        std::string text(reinterpret_cast<const char*>(mData + mPos), length);
        mPos += length;
        return text;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

struct Packed {
    std::string name;
    std::string bytes;
};

std::string ReadEntry(mv::gfs::pkg_file& entry) {
    const boost::shared_ptr<mv::binary_reader> reader = entry.open_read(0);
    std::string bytes;
    char block[61];
    while (size_t count = reader->read(block, sizeof block)) {
        bytes.append(block, count);
        FUZZ_CHECK(bytes.size() <= entry.size());
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("gfs_pack");
    Input in(data, size);
    // Alignments of 1..64 keep the padding, and so the package, small.
    const int defaultAlignment = 1 + in.Byte() % 64;
    GfsPacker packer(defaultAlignment);
    const int ruleAlignment = in.Byte() % 65;
    const std::string pattern = in.Text(in.Byte() % 8);
    std::string error;
    FUZZ_CHECK(packer.AddAlignmentRule(pattern, ruleAlignment, &error) == (ruleAlignment >= 1));

    std::vector<Packed> sources;
    std::set<std::string> names;
    bool refusable = false;
    while (!in.Empty() && sources.size() < 64) {
        Packed entry;
        entry.name = in.Text(in.Byte() % 32);
        const size_t length = in.Byte() | (size_t{in.Byte()} << 8);
        entry.bytes = in.Text(length % 2048);
        refusable = refusable || entry.name.empty() || entry.name.find('\0') != std::string::npos ||
                    !names.insert(entry.name).second;
        packer.AddBytes(entry.name, entry.bytes);
        sources.push_back(entry);
    }

    std::vector<GfsPacker::Placement> layout;
    uint64_t dataOffset = 0;
    const bool laidOut = packer.Layout(&layout, &dataOffset, &error);
    FUZZ_CHECK(laidOut == !refusable);
    if (!laidOut) {
        return 0;
    }
    FUZZ_CHECK(packer.Write(scratch.Path(), &error));

    const boost::shared_ptr<mv::input_file> file = mv::file_input_file(scratch.Path(), "rb");
    std::vector<GfsPacker::Placement> parsed;
    const auto report = [&parsed](const char* name, unsigned long offset, unsigned long entrySize,
                                  int alignment) {
        parsed.push_back({name, offset, entrySize, alignment});
    };
    mv::gfs::parse_package(*file, report);
    FUZZ_CHECK(parsed.size() == layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        FUZZ_CHECK(parsed[i].name == layout[i].name);
        FUZZ_CHECK(parsed[i].offset == layout[i].offset && parsed[i].size == layout[i].size &&
                   parsed[i].alignment == layout[i].alignment);
        FUZZ_CHECK(layout[i].offset % static_cast<uint64_t>(layout[i].alignment) == 0);
    }

    const boost::shared_ptr<mv::gfs::fs> fileSystem = mv::gfs::new_file_system();
    mv::gfs::add_package(*fileSystem, file, mv::gfs::open_callback());
    for (const Packed& source : sources) {
        const boost::shared_ptr<mv::gfs::pkg_file> entry =
            mv::gfs::bind_pkg_file(*fileSystem, source.name.c_str());
        FUZZ_CHECK(entry != nullptr);
        FUZZ_CHECK(ReadEntry(*entry) == source.bytes);
    }
    return 0;
}
