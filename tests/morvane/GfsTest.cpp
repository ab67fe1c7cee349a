/*
 * Tests the package format and the file system that mounts such packages. TestPackage builds the
 * bytes, parse_package reports the entries in them, and add_package mounts them so that bind_file
 * can find an entry by name and open readers on it. The tests fix the byte layout and alignment,
 * the refusal of malformed input, which package wins when names collide, and when an entry's
 * reader is reused. Several of them patch bytes at fixed positions, which follow from the layout
 * test.
 */
#include "morvane/gfs.h"

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/gfs_failures.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "tests/morvane/TestPackage.h"

namespace {

using Record = std::tuple<std::string, unsigned long, unsigned long, int>;

// Collects what parse_package reports, in file order and without mounting anything.
std::vector<Record> Parse(const std::string& bytes) {
    std::vector<Record> records;
    auto file = MemoryFile(bytes);
    mv::gfs::parse_package(
        *file, [&records](const char* name, unsigned long offset, unsigned long size,
                          int alignment) { records.emplace_back(name, offset, size, alignment); });
    return records;
}

}  // namespace

TEST(Gfs, EmptyPackageMountsAndMatchesNothing) {
    TestPackage package;
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, MemoryFile(package.Build()), mv::gfs::open_callback());
    EXPECT_EQ(mv::gfs::file_system_size(*file_system), 1u);
    EXPECT_FALSE(mv::gfs::bind_file(*file_system, ""));
    EXPECT_FALSE(mv::gfs::bind_file(*file_system, "temp/a.ini"));
}

TEST(Gfs, HeaderByteLayout) {
    TestPackage package;
    package.entries = {{"ab", "xyz", 1}};
    const std::string bytes = package.Build();
    // Numbers are stored highest byte first. The header adds up to 4 + 8 + 20 + 8 + 3 + 8 for the
    // fixed part and 8 + 2 + 8 + 4 for the record, which is 73 or 0x49, the data offset in its
    // first field.
    const std::string expected_header =
        Bytes({0, 0, 0, 0x49}) + Bytes({0, 0, 0, 0, 0, 0, 0, 20}) + "Morvane Package File" +
        Bytes({0, 0, 0, 0, 0, 0, 0, 3}) + "1.1" + Bytes({0, 0, 0, 0, 0, 0, 0, 1}) +
        Bytes({0, 0, 0, 0, 0, 0, 0, 2}) + "ab" + Bytes({0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1});
    EXPECT_EQ(bytes, expected_header + "xyz");
    EXPECT_EQ(Parse(bytes), (std::vector<Record>{Record{"ab", 0x49, 3, 1}}));
}

TEST(Gfs, EntriesStartAtAlignedPositions) {
    TestPackage aligned;
    aligned.data_offset = 100;
    aligned.entries = {{"a", std::string(10, 'a'), 16}, {"b", std::string(5, 'b'), 4}};
    // Rounding 100 up to a multiple of 16 gives 112. That entry ends at 122, and the next multiple
    // of 4 is 124.
    EXPECT_EQ(Parse(aligned.Build()),
              (std::vector<Record>{Record{"a", 112, 10, 16}, Record{"b", 124, 5, 4}}));

    TestPackage packed;
    packed.data_offset = 100;
    packed.entries = {{"a", std::string(10, 'a'), 1}, {"b", std::string(5, 'b'), 1}};
    EXPECT_EQ(Parse(packed.Build()),
              (std::vector<Record>{Record{"a", 100, 10, 1}, Record{"b", 110, 5, 1}}));
}

TEST(Gfs, MalformedPackagesAreRefused) {
    struct Case {
        const char* what;
        TestPackage package;
        size_t cut_bytes;
    };
    // Starts from two valid entries and applies one change, so each case is refused for that
    // change alone.
    auto make = [](const char* what, auto change, size_t cut = 0) {
        Case c{what, TestPackage(), cut};
        c.package.entries = {{"temp/a.ini", "0123456789", 4}, {"temp/b.ini", "abc", 8}};
        change(c.package);
        return c;
    };
    const Case cases[] = {
        make("alignment 0", [](TestPackage& p) { p.entries[1].alignment = 0; }),
        make("alignment -4", [](TestPackage& p) { p.entries[0].alignment = -4; }),
        make("data offset 0", [](TestPackage& p) { p.data_offset = -1; }),
        make("magic with a trailing blank",
             [](TestPackage& p) { p.magic = "Morvane Package File "; }),
        make("version 1.10", [](TestPackage& p) { p.version = "1.10"; }),
        make("records run past the data offset", [](TestPackage& p) { p.data_offset = 60; }),
        make(
            "entry past the end of the file", [](TestPackage&) {}, 1),
    };
    // The header of this package takes 51 + 2 * 30 = 111 bytes, which is why a data offset of 60
    // falls among the records.
    for (const Case& c : cases) {
        std::string bytes = c.package.Build();
        bytes.resize(bytes.size() - c.cut_bytes);
        auto file_system = mv::gfs::new_file_system();
        EXPECT_THROW(mv::gfs::add_package(*file_system, MemoryFile(bytes), {}),
                     mv::gfs::x_gfs_format)
            << c.what;
        // A refused package must leave nothing behind in the file system.
        EXPECT_EQ(mv::gfs::file_system_size(*file_system), 0u) << c.what;
    }
}

// A name is reported and looked up as a C string, so "a\0b" would have been mounted as a second
// "a" and could be found in place of the real one.
TEST(Gfs, NameWithAZeroByteIsAFormatFailure) {
    TestPackage package;
    package.entries = {{"a", ""}, {std::string("a\0b", 3), "xyz"}};
    const std::string bytes = package.Build();
    EXPECT_THROW(Parse(bytes), mv::gfs::x_gfs_format);
    auto file_system = mv::gfs::new_file_system();
    EXPECT_THROW(mv::gfs::add_package(*file_system, MemoryFile(bytes), {}), mv::gfs::x_gfs_format);
    // The valid first entry is not mounted either: one bad name refuses the whole package.
    EXPECT_EQ(mv::gfs::file_system_size(*file_system), 0u);
}

TEST(Gfs, DataOffsetOutsideTheFileIsAFormatFailure) {
    TestPackage package;
    std::string bytes = package.Build();
    // The offsets are zero, the largest 32-bit value, and one byte past the end of the file.
    const std::vector<std::string> offsets = {Bytes({0, 0, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
                                              Bytes({0, 0, 0, static_cast<int>(bytes.size() + 1)})};
    for (const std::string& offset : offsets) {
        bytes.replace(0, 4, offset);
        EXPECT_THROW(Parse(bytes), mv::gfs::x_gfs_format);
    }
}

TEST(Gfs, HugeCountsAndLengthsAreRefusedBeforeAllocating) {
    TestPackage package;
    package.entries = {{"a", "x", 1}};
    std::string bytes = package.Build();
    std::string huge_count = bytes;
    // The count follows 4 + 28 + 11 bytes, at position 43. The new value is 2^60; multiplied by
    // even the 20 bytes of a record with an empty name it exceeds 64 bits, so a limit computed
    // that way would wrap.
    huge_count.replace(43, 8, Bytes({0x10, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_THROW(Parse(huge_count), mv::gfs::x_gfs_format);
    std::string huge_name = bytes;
    // The first record begins at 51 with the length of its name, set here to the largest signed
    // 64-bit value.
    huge_name.replace(51, 8, Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THROW(Parse(huge_name), mv::gfs::x_gfs_format);
    std::string huge_size = bytes;
    // The size follows the one-byte name, at 60. The new value is 2^64 - 16, and added to the data
    // offset of 72 it wraps to 56, which lies inside the file. A check on the plain sum would
    // accept it.
    huge_size.replace(60, 8, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}));
    EXPECT_THROW(Parse(huge_size), mv::gfs::x_gfs_format);
}

TEST(Gfs, TruncatedPackagesAreRefused) {
    TestPackage package;
    package.entries = {{"a", "x", 1}};
    const std::string bytes = package.Build();
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A cut may fall in any field, so only the common base of the failures is required here.
        EXPECT_THROW(Parse(bytes.substr(0, length)), mv::x_exception) << length;
    }
    // With 20 bytes the offset field is complete but its value, 72, lies past the end. With 2
    // bytes that field cannot even be read.
    EXPECT_THROW(Parse(bytes.substr(0, 20)), mv::gfs::x_gfs_format);
    EXPECT_THROW(Parse(bytes.substr(0, 2)), mv::x_eof);
}

TEST(Gfs, ParseReportsToAnEmptyCallbackAsBadCall) {
    TestPackage package;
    package.entries = {{"a", "x", 1}};
    auto file = MemoryFile(package.Build());
    EXPECT_THROW(mv::gfs::parse_package(*file, mv::gfs::entry_callback()),
                 boost::bad_function_call);
}

TEST(Gfs, LookupIsExact) {
    TestPackage package;
    package.entries = {
        {"temp/a.ini", "lower", 1}, {"temp/\xE9.ini", "high", 1}, {"temp/", "dir", 1}};
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, MemoryFile(package.Build()), {});
    EXPECT_FALSE(mv::gfs::bind_file(*file_system, "temp/A.ini"));
    // Names are compared as they stand: no folding of case, no joining of slashes, no match on a
    // prefix.
    EXPECT_FALSE(mv::gfs::bind_file(*file_system, "temp//a.ini"));
    EXPECT_FALSE(mv::gfs::bind_file(*file_system, "temp/a.in"));
    auto found = mv::gfs::bind_pkg_file(*file_system, "temp/a.ini");
    ASSERT_TRUE(found);
    EXPECT_EQ(ReadAll(*found->open_read(0)), "lower");
    ASSERT_TRUE(mv::gfs::bind_file(*file_system, "temp/\xE9.ini"));
    // A name ending in a slash is an ordinary entry with data, not a directory.
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "temp/")->open_read(0)), "dir");
}

TEST(Gfs, LaterPackagesHideEarlierOnes) {
    TestPackage x;
    x.entries = {{"temp/a.ini", "from x", 1}, {"temp/x.ini", "only x", 1}};
    TestPackage y;
    y.entries = {{"temp/a.ini", "from y", 1}};
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, MemoryFile(x.Build()), {});
    mv::gfs::add_package(*file_system, MemoryFile(y.Build()), {});
    EXPECT_EQ(mv::gfs::file_system_size(*file_system), 2u);
    // The package added last wins for a shared name, while names found only in the earlier one
    // stay reachable.
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "temp/a.ini")->open_read(0)), "from y");
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "temp/x.ini")->open_read(0)), "only x");
}

TEST(Gfs, UnverifiedPackagesCannotHideEntriesOfVerifiedOnes) {
    TestPackage first;
    first.entries = {{"temp/plain.ini", "first", 1}};
    TestPackage signedOne;
    signedOne.entries = {{"temp/Brasca.foit", "signed", 1}, {"temp/plain.ini", "signed", 1}};
    TestPackage later;
    later.entries = {{"temp/Brasca.foit", "later", 1},
                     {"temp/plain.ini", "later", 1},
                     {"temp/new.ini", "later", 1}};
    TestPackage laterSigned;
    laterSigned.entries = {{"temp/plain.ini", "later signed", 1}};
    auto file_system = mv::gfs::new_file_system();
    const auto signedFile = MemoryFile(signedOne.Build());
    std::vector<std::string> refused;
    // The callback receives the name that was refused and the package file that keeps it, compared
    // here by address.
    const mv::gfs::refused_callback note = [&](const std::string& name,
                                               const mv::input_file& holder) {
        EXPECT_EQ(&holder, signedFile.get());
        refused.push_back(name);
    };
    // The flag marks a package as verified. This one is not, so the verified package added next
    // may hide its entry without a report.
    mv::gfs::add_package(*file_system, MemoryFile(first.Build()), {}, false, note);
    mv::gfs::add_package(*file_system, signedFile, {}, true, note);
    mv::gfs::add_package(*file_system, MemoryFile(later.Build()), {}, false, note);
    const auto read = [&](const char* name) {
        return ReadAll(*mv::gfs::bind_file(*file_system, name)->open_read(0));
    };
    EXPECT_EQ(read("temp/Brasca.foit"), "signed");
    EXPECT_EQ(read("temp/plain.ini"), "signed");
    EXPECT_EQ(read("temp/new.ini"), "later");
    // Two names were refused, in entry order, but the package itself was mounted, since its new
    // name is found.
    EXPECT_EQ(refused, (std::vector<std::string>{"temp/Brasca.foit", "temp/plain.ini"}));
    // A verified package still hides what came before it.
    mv::gfs::add_package(*file_system, MemoryFile(laterSigned.Build()), {}, true, note);
    EXPECT_EQ(read("temp/plain.ini"), "later signed");
}

TEST(Gfs, EntryReaderStopsAtTheEntryEnd) {
    TestPackage package;
    package.entries = {{"ten", "0123456789", 1}, {"next", "NEXT", 1}};
    // The second entry follows directly at the tenth byte, so a reader that ran over its end would
    // deliver "NEXT".
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, MemoryFile(package.Build()), {});
    auto entry = mv::gfs::bind_file(*file_system, "ten");
    auto reader = entry->open_read(0);
    char out[4];
    EXPECT_EQ(reader->read(out, 4), 4u);
    EXPECT_EQ(reader->read(out, 4), 4u);
    EXPECT_EQ(reader->read(out, 4), 2u);
    // Fills the buffer with a known text to show that a read at the end leaves it untouched.
    std::memcpy(out, "keep", 4);
    EXPECT_EQ(reader->read(out, 4), 0u);
    EXPECT_EQ(std::string(out, 4), "keep");
    EXPECT_EQ(ReadAll(*entry->open_read(6)), "6789");
    EXPECT_EQ(ReadAll(*entry->open_read(10)), "");
    // An offset equal to the size gives an empty reader; one beyond it raises.
    EXPECT_THROW(entry->open_read(11), mv::gfs::x_gfs_file_eof);
    auto again = entry->open_read(8);
    char wide[4];
    EXPECT_THROW(mv::read_bytes(*again, wide, 4), mv::x_eof);
}

TEST(Gfs, ConsecutiveEntriesReuseTheReader) {
    TestPackage package;
    package.entries = {{"e1", "1111", 1}, {"e2", "22", 1}, {"e3", "333", 8}};
    std::vector<std::pair<std::string, unsigned int>> opens;
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(
        *file_system, MemoryFile(package.Build()),
        [&opens](const char* name, unsigned int code) { opens.emplace_back(name, code); });
    auto e1 = mv::gfs::bind_file(*file_system, "e1");
    auto e2 = mv::gfs::bind_file(*file_system, "e2");
    auto e3 = mv::gfs::bind_file(*file_system, "e3");
    {
        // The block releases the reader at its end. Reading it to the end first leaves its
        // position where e2 begins, and both are needed for the reuse below.
        auto reader = e1->open_read(0);
        EXPECT_EQ(ReadAll(*reader), "1111");
    }
    {
        auto reader = e2->open_read(0);  // starts where e1 ended, the reader was released
        auto held = e2->open_read(0);    // the cached reader is still held
        EXPECT_EQ(ReadAll(*reader), "22");
    }
    {
        auto reader = e3->open_read(0);  // after padding
        EXPECT_EQ(ReadAll(*reader), "333");
    }
    // The code is 0 when the released reader is continued and 3 otherwise. The header takes 117
    // bytes, so e2 covers 121 to 122, while e3 starts at 128 because of its alignment of 8; no
    // earlier reader stands there.
    const std::vector<std::pair<std::string, unsigned int>> expected = {
        {"e1", 3}, {"e2", 0}, {"e2", 3}, {"e3", 3}};
    EXPECT_EQ(opens, expected);
}

TEST(Gfs, EntryKnowsItsPackage) {
    TestPackage package;
    package.data_offset = 100;
    package.entries = {{"a", std::string(10, 'a'), 16}, {"b", std::string(5, 'b'), 4}};
    auto file = MemoryFile(package.Build());
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, file, {});
    auto b = mv::gfs::bind_pkg_file(*file_system, "b");
    ASSERT_TRUE(b);
    // The offset counts from the start of the package file, padding included: 100 becomes 112,
    // then 112 + 10 becomes 124.
    EXPECT_EQ(mv::gfs::offset_within_package(*b), 124u);
    EXPECT_EQ(mv::gfs::size_within_package(*b), 5u);
    EXPECT_EQ(mv::gfs::package_file(*b), file);
}

TEST(Gfs, HeldEntryKeepsItsPackageAlive) {
    TestPackage package;
    package.entries = {{"z", "alive", 1}};
    boost::shared_ptr<mv::input_file> entry;
    {
        auto file_system = mv::gfs::new_file_system();
        mv::gfs::add_package(*file_system, MemoryFile(package.Build()), {});
        entry = mv::gfs::bind_file(*file_system, "z");
    }
    // The file system and the caller's handle on the package file are gone, so the entry alone
    // keeps the data reachable.
    EXPECT_EQ(ReadAll(*entry->open_read(0)), "alive");
}

TEST(Gfs, UnsortedRecordsAreFound) {
    TestPackage package;
    // Adds the names in descending number, which is not text order either, since "file10" sorts
    // before "file2". The alignments run from 1 to 3, so one that is not a power of two is covered
    // as well.
    for (int i = 99; i >= 0; --i) {
        package.entries.push_back({"file" + std::to_string(i), std::to_string(i), 1 + i % 3});
    }
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, MemoryFile(package.Build()), {});
    for (int i = 0; i < 100; ++i) {
        auto entry = mv::gfs::bind_file(*file_system, ("file" + std::to_string(i)).c_str());
        ASSERT_TRUE(entry) << i;
        // Each entry holds its own number, so a lookup that lands on a neighbour is noticed.
        EXPECT_EQ(ReadAll(*entry->open_read(0)), std::to_string(i));
    }
}
