#pragma once
// Builds .gfs package bytes for tests with the system's msb writer, including malformed ones.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/archive_write.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_writer.h"
#include "morvane/name.h"
#include "tests/morvane/TestStreams.h"

// The package bytes as an input file held in memory.
inline boost::shared_ptr<mv::input_file> MemoryFile(const std::string& bytes) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    mv::cache_file(*cache, mv::name("package"), source, static_cast<int>(bytes.size()));
    return mv::open_cached_file(*cache, mv::name("package"));
}

struct TestEntry {
    std::string name;
    std::string bytes;
    int alignment = 1;
};

struct TestPackage {
    std::vector<TestEntry> entries;
    std::string magic = "Morvane Package File";
    std::string version = "1.1";
    // 0 means: right after the records. Otherwise the data offset written.
    int32_t data_offset = 0;
    // Bytes between the records and the data offset (only when data_offset is 0).
    size_t header_padding = 0;

    std::string Build() const {
        RecordingWriter records;
        mv::msb_writer ar(records);
        mv::write(ar, magic);
        mv::write(ar, version);
        ar.write_size(entries.size());
        for (const TestEntry& e : entries) {
            mv::write(ar, e.name);
            ar.write_size(e.bytes.size());
            ar.write(e.alignment);
        }
        std::string header = records.bytes + std::string(header_padding, '\0');
        const int32_t offset = data_offset != 0 ? data_offset : int32_t(4 + header.size());
        RecordingWriter prefix;
        mv::msb_writer(prefix).write(offset);
        std::string out = prefix.bytes + header;
        if (offset > 0 && out.size() < size_t(offset)) {
            out.resize(offset, '\0');
        }
        uint64_t position = offset > 0 ? uint64_t(offset) : 0;
        for (const TestEntry& e : entries) {
            const uint64_t align = e.alignment > 0 ? uint64_t(e.alignment) : 1;
            position = (position + align - 1) / align * align;
            if (out.size() < position) {
                out.resize(position, '\0');
            }
            out += e.bytes;
            position += e.bytes.size();
        }
        return out;
    }
};
