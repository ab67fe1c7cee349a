/*
 * Checks a cache that copies bytes from a reader, keeps them under a name and hands them back as
 * files that open at an offset. Each test builds its own cache around an allocator, adds content
 * and looks names up again. A miss is an empty pointer, while a negative size, a short source or a
 * failing allocator raises an exception. The last test replaces the heap with a fixed arena that
 * is set up before the cache and ended after it.
 */
#include "morvane/input_file_cache.h"

#include <string>

#include <gtest/gtest.h>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_array.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "morvane/temp_mem.h"
#include "tests/morvane/TestStreams.h"

namespace {

void Add(mv::input_file_cache& cache, const char* name, const std::string& bytes) {
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    mv::cache_file(cache, mv::name(name), source, static_cast<int>(bytes.size()));
}

}  // namespace

TEST(InputFileCache, OpensAtOffsets) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    Add(*cache, "ten", "0123456789");
    auto file = mv::open_cached_file(*cache, mv::name("ten"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(ReadAll(*file->open_read(4)), "456789");
    // An offset equal to the size is valid and yields no bytes; 11 is one past that and throws.
    EXPECT_EQ(ReadAll(*file->open_read(10)), "");
    EXPECT_THROW(file->open_read(11), mv::x_eof);
    // The name "ten" is only the lookup key, so the file itself reports an empty file name.
    EXPECT_EQ(mv::input_file_name(*file), "");
}

TEST(InputFileCache, NamesMatchByHash) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    Add(*cache, "FOO", "first");
    // Both spellings have the same hash, and the later add does not displace the earlier one: the
    // lookup still finds "first".
    Add(*cache, "foo", "second");
    auto file = mv::open_cached_file(*cache, mv::name("Foo"));
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(*file->open_read(0)), "first");
}

TEST(InputFileCache, MissIsAnEmptyPointer) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    EXPECT_FALSE(mv::open_cached_file(*cache, mv::name("none")));
    Add(*cache, "a", "x");
    EXPECT_FALSE(mv::open_cached_file(*cache, mv::name("b")));
}

TEST(InputFileCache, EmptyFile) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    // A stored file of zero bytes must stay distinct from a miss, so the lookup gives a real
    // pointer.
    Add(*cache, "empty", "");
    auto file = mv::open_cached_file(*cache, mv::name("empty"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 0u);
    EXPECT_EQ(ReadAll(*file->open_read(0)), "");
}

TEST(InputFileCache, FilesOutliveTheCache) {
    // Declared outside the block so that it is still held when the cache is destroyed; its bytes
    // must remain readable.
    boost::shared_ptr<mv::input_file> file;
    {
        auto cache = mv::create_input_file_cache(HeapAllocate);
        Add(*cache, "kept", "bytes");
        file = mv::open_cached_file(*cache, mv::name("kept"));
    }
    EXPECT_EQ(ReadAll(*file->open_read(0)), "bytes");
}

TEST(InputFileCache, ShortSourceAddsNothing) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    const std::string bytes = "abc";
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    // Five bytes are asked of a source that holds three. The failed add must not leave a partly
    // filled entry behind.
    EXPECT_THROW(mv::cache_file(*cache, mv::name("short"), source, 5), mv::x_eof);
    EXPECT_FALSE(mv::open_cached_file(*cache, mv::name("short")));
}

TEST(InputFileCache, BadRequestsAreRefused) {
    auto cache = mv::create_input_file_cache(HeapAllocate);
    const std::string bytes = "abc";
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    EXPECT_THROW(mv::cache_file(*cache, mv::name("negative"), source, -1), mv::x_argument);
    // Creating a cache with an empty allocator succeeds; the error appears only when an add calls
    // it.
    auto empty_allocator = mv::create_input_file_cache(mv::input_file_cache_allocator());
    EXPECT_THROW(mv::cache_file(*empty_allocator, mv::name("x"), source, 1),
                 boost::bad_function_call);
}

TEST(InputFileCache, ArenaBackedCache) {
    // Sixteen 64-bit words give the arena its 128 bytes, aligned for 64-bit values.
    std::unique_ptr<uint64_t[]> buffer(new uint64_t[16]());
    mv::temp_mem_init(buffer.get(), 128);
    {
        // The inner block destroys the cache before temp_mem_done ends the arena it allocates
        // from.
        auto cache = mv::create_input_file_cache(mv::temp_mem_alloc_sp);
        Add(*cache, "a", "first");
        Add(*cache, "b", "second");
        EXPECT_EQ(ReadAll(*mv::open_cached_file(*cache, mv::name("b"))->open_read(0)), "second");
        const std::string big(200, 'x');
        mv::iterator_reader<const char*> source(big.data(), big.size());
        // 200 bytes exceed the whole arena of 128, so this fails however little the two earlier
        // entries used.
        EXPECT_THROW(mv::cache_file(*cache, mv::name("big"), source, 200), std::bad_alloc);
    }
    mv::temp_mem_done();
}
