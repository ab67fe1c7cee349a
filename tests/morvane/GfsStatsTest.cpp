/*
 * Tests the log of package openings and its text document. Openings enter through
 * notify_opening_file, called directly or bound as the callback of a mounted package; dump_stats
 * visits the records in order, and write_stats and read_stats carry them through the document and
 * back. The helpers turn each of these paths into a plain value to compare. The remaining tests
 * damage a valid document and check which failures reading it raises.
 */
#include "morvane/gfs_stats.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>
#include <boost/ref.hpp>

#include "morvane/exception.h"
#include "morvane/gfs.h"
#include "tests/morvane/TestPackage.h"
#include "tests/morvane/TestStreams.h"

namespace {

using Visited = std::vector<std::pair<std::string, unsigned int>>;

// Collects the visited records as pairs, so that names, flags and order are compared in one step.
Visited Dump(const mv::gfs::stats& log) {
    Visited visited;
    mv::gfs::dump_stats(log, [&visited](const std::string& name, unsigned int flags) {
        visited.emplace_back(name, flags);
    });
    return visited;
}

std::string Written(const mv::gfs::stats& log) {
    RecordingWriter sink;
    mv::gfs::write_stats(log, sink);
    return sink.bytes;
}

boost::shared_ptr<mv::gfs::stats> ReadBack(const std::string& document) {
    RecordingReader source(document);
    return mv::gfs::read_stats(source);
}

}  // namespace

TEST(GfsStats, EmptyLogDocument) {
    const auto log = mv::gfs::new_stats();
    const std::string document = Written(*log);
    EXPECT_EQ(document,
              "<Morvane Package Stats>\n\t<file_access>\n\t\t<size>0</size>\n\t</file_access>\n"
              "</Morvane Package Stats>\n");
    EXPECT_TRUE(ReadBack(document)->records.empty());
}

TEST(GfsStats, RecordsEveryOpeningInOrder) {
    const auto log = mv::gfs::new_stats();
    mv::gfs::notify_opening_file(*log, "temp/a.ini", 3);
    mv::gfs::notify_opening_file(*log, "temp/a.ini", 0);
    mv::gfs::notify_opening_file(*log, "temp/b.ini", 3);
    // The second opening of the same name is kept as a record of its own, not merged or counted.
    EXPECT_EQ(Dump(*log), (Visited{{"temp/a.ini", 3}, {"temp/a.ini", 0}, {"temp/b.ini", 3}}));
}

TEST(GfsStats, DocumentLayoutAndRoundTrip) {
    const auto log = mv::gfs::new_stats();
    mv::gfs::notify_opening_file(*log, "temp/x.ini", 3);
    // Puts blanks at both ends, markup characters, a tab, bytes above 127 and the largest 32-bit
    // value into one record; all must come back unchanged.
    mv::gfs::notify_opening_file(*log, " a<b> & \"c\"\t\xC3\xA9 ", 4294967295u);
    mv::gfs::notify_opening_file(*log, "", 0);
    const std::string document = Written(*log);
    const std::string first_record =
        "<Morvane Package Stats>\n\t<file_access>\n\t\t<size>3</size>\n\t\t<file>\n"
        "\t\t\t<string>temp/x.ini</string>\n\t\t</file>\n\t\t<flags>3</flags>\n";
    EXPECT_EQ(document.substr(0, first_record.size()), first_record);
    const auto read = ReadBack(document);
    // Comparing dumps covers the escaped and the empty name without fixing how they are spelled in
    // the document.
    EXPECT_EQ(Dump(*read), Dump(*log));
}

TEST(GfsStats, RecordsPackageOpeningsWhenBound) {
    TestPackage package;
    package.entries = {{"e1", "1111", 1}, {"e2", "22", 1}};
    const auto log = mv::gfs::new_stats();
    auto file_system = mv::gfs::new_file_system();
    // bind copies its arguments, so ref is needed for the records to reach this log. The log must
    // outlive the file system, which holds here because it is declared first.
    mv::gfs::add_package(*file_system, MemoryFile(package.Build()),
                         boost::bind(&mv::gfs::notify_opening_file, boost::ref(*log),
                                     boost::placeholders::_1, boost::placeholders::_2));
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "e1")->open_read(0)), "1111");
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "e2")->open_read(0)), "22");
    EXPECT_EQ(ReadAll(*mv::gfs::bind_file(*file_system, "e1")->open_read(1)), "111");
    // e2 begins where the fully read e1 ended, so it continues the released reader and reports 0.
    // Going back to e1 needs a new one and reports 3.
    EXPECT_EQ(Dump(*log), (Visited{{"e1", 3}, {"e2", 0}, {"e1", 3}}));
}

TEST(GfsStats, DumpWithEmptyVisitor) {
    const auto log = mv::gfs::new_stats();
    const boost::function<void(const std::string&, unsigned int)> empty;
    // With no records the visitor is not called, so an empty one does no harm.
    EXPECT_NO_THROW(mv::gfs::dump_stats(*log, empty));
    mv::gfs::notify_opening_file(*log, "a", 0);
    EXPECT_THROW(mv::gfs::dump_stats(*log, empty), boost::bad_function_call);
}

TEST(GfsStats, BadDocumentsFail) {
    const auto log = mv::gfs::new_stats();
    mv::gfs::notify_opening_file(*log, "a", 1);
    const std::string good = Written(*log);
    // The closing root tag and its newline take 25 bytes, so the cut falls inside that tag.
    EXPECT_THROW(ReadBack(good.substr(0, good.size() - 10)), mv::x_eof);
    std::string wrong_root = good;
    // The replacement has the same seven characters in length, so only the root's name in the
    // opening tag is wrong.
    wrong_root.replace(1, 7, "Morvan ");
    EXPECT_THROW(ReadBack(wrong_root), mv::x_data);
    // A count far beyond the records present ends at the document's end, without allocating.
    std::string huge = good;
    // Adding 6 steps over "<size>" to the digit. The new count is the largest 64-bit value.
    huge.replace(huge.find("<size>1<") + 6, 1, "18446744073709551615");
    EXPECT_THROW(ReadBack(huge), mv::x_data);
    std::string larger = good;
    // A count of 2 with one record present makes the reader look for a record where the list
    // already closes.
    larger.replace(larger.find("<size>1<") + 6, 1, "2");
    EXPECT_THROW(ReadBack(larger), mv::x_data);
}

TEST(GfsStats, DamagedDocumentsFailCleanly) {
    const auto log = mv::gfs::new_stats();
    mv::gfs::notify_opening_file(*log, "temp/a&b.ini", 3);
    mv::gfs::notify_opening_file(*log, "x", 0);
    const std::string good = Written(*log);
    // The explicit length of 10 is required: the eighth character is a zero byte, at which the
    // string would otherwise end, and 'x' and '9' follow it as ordinary characters.
    const std::string replacements("<>&/; #\0x9", 10);
    for (size_t i = 0; i <= good.size(); ++i) {
        std::vector<std::string> damaged = {good.substr(0, i)};
        if (i < good.size()) {
            for (char c : replacements) {
                std::string changed = good;
                changed[i] = c;
                damaged.push_back(changed);
            }
        }
        for (const std::string& document : damaged) {
            try {
                ReadBack(document);
            } catch (const mv::x_exception&) {
                // Refused through the library's failures, as it should be.
            } catch (const std::exception& other) {
                ADD_FAILURE() << "position " << i << ": " << other.what();
            }
        }
    }
}
