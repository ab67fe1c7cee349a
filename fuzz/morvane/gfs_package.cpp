// The package parser over arbitrary bytes, held in memory (the input-file cache) or, for every
// eighth input, in a file on disk. A package that parses must mount, and every entry it reported
// must then be found by name and read back byte for byte from where the parser placed it; an
// entry that starts where the previous one read ended continues on the package's reader.
// x_gfs_format and the x_eof family are the documented refusals.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/gfs.h"
#include "morvane/gfs_failures.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"

namespace {

struct Entry {
    std::string name;
    unsigned long offset;
    unsigned long size;
};

boost::shared_ptr<void> HeapBlock(int size) {
    const auto block = boost::make_shared<std::vector<char>>(size > 0 ? size : 1);
    return boost::shared_ptr<void>(block, block->data());
}

// The package as the game's memory cache serves it; a fresh cache per input, since the first
// file cached under a name wins.
boost::shared_ptr<mv::input_file> MemoryFile(const uint8_t* data, size_t size) {
    const mv::name file_name("package.gfs");
    const boost::shared_ptr<mv::input_file_cache> cache = mv::create_input_file_cache(HeapBlock);
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    mv::cache_file(*cache, file_name, source, static_cast<int>(size));
    return mv::open_cached_file(*cache, file_name);
}

// Reads an entry to its end in pieces of `piece` bytes and compares it with the package bytes.
void CheckEntry(mv::gfs::pkg_file& entry, const uint8_t* data, size_t size, size_t piece) {
    FUZZ_CHECK(entry.offset() <= size && entry.size() <= size - entry.offset());
    const boost::shared_ptr<mv::binary_reader> reader = entry.open_read(0);
    std::vector<uint8_t> got;
    std::vector<uint8_t> buffer(piece);
    while (size_t count = reader->read(buffer.data(), buffer.size())) {
        FUZZ_CHECK(count <= buffer.size());
        got.insert(got.end(), buffer.begin(), buffer.begin() + count);
        FUZZ_CHECK(got.size() <= entry.size());
    }
    FUZZ_CHECK(got.size() == entry.size());
    FUZZ_CHECK(got.empty() || std::memcmp(got.data(), data + entry.offset(), got.size()) == 0);
}

void Mount(const boost::shared_ptr<mv::input_file>& file, const uint8_t* data, size_t size) {
    std::vector<Entry> entries;
    try {
        mv::gfs::parse_package(*file, [&entries](const char* name, unsigned long offset,
                                                 unsigned long entry_size, int alignment) {
            FUZZ_CHECK(alignment >= 1);
            entries.push_back(Entry{name, offset, entry_size});
        });
    } catch (const mv::gfs::x_gfs_format&) {
        return;
    } catch (const mv::x_eof&) {
        return;
    }
    for (const Entry& e : entries) {
        FUZZ_CHECK(e.offset <= size && e.size <= size - e.offset);
    }

    const boost::shared_ptr<mv::gfs::fs> file_system = mv::gfs::new_file_system();
    std::vector<unsigned int> opens;
    mv::gfs::add_package(*file_system, file,
                         [&opens](const char*, unsigned int code) { opens.push_back(code); });
    FUZZ_CHECK(mv::gfs::file_system_size(*file_system) == 1);

    // Reading the entries one after another lets the package reuse its reader; reading them in
    // small pieces walks the entry readers' end handling.
    size_t checked = 0;
    // Where the package's reader stopped: an entry starting there continues on it (code 0).
    uint64_t reader_end = 0;
    bool have_reader = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const boost::shared_ptr<mv::gfs::pkg_file> found =
            mv::gfs::bind_pkg_file(*file_system, e.name.c_str());
        FUZZ_CHECK(found != nullptr);
        FUZZ_CHECK(found->name() == e.name);
        CheckEntry(*found, data, size, i % 2 == 0 ? 4096 : 1 + i % 7);
        FUZZ_CHECK(opens.size() == ++checked);
        FUZZ_CHECK(opens.back() == (have_reader && found->offset() == reader_end ? 0u : 3u));
        reader_end = found->offset() + found->size();
        have_reader = true;
        try {
            found->open_read(static_cast<unsigned long>(found->size() + 1));
            FUZZ_CHECK(false && "an offset past the entry must be refused");
        } catch (const mv::gfs::x_gfs_file_eof&) {
        }
    }
    // Every opening of an entry is announced once.
    FUZZ_CHECK(opens.size() == checked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("gfs");
    if (size > (1u << 20)) {
        return 0;
    }
    if (size % 8 == 7) {
        if (!scratch.Write(data, size)) {
            return 0;
        }
        Mount(mv::file_input_file(scratch.Path(), "rb"), data, size);
    } else {
        Mount(MemoryFile(data, size), data, size);
    }
    return 0;
}
