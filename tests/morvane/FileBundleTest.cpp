#include "morvane/file_bundle.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/crc32.h"
#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

namespace {

std::string Header(const std::string& name) {
    return "Chunk2.0" + mv::to_string(mv::compute_crc32(name));
}

// Real files held in memory; opening counts how often each was opened.
struct Files {
    std::map<std::string, std::string> contents;
    std::map<std::string, int> opens;

    mv::file_opener Opener() {
        return [this](const char* name) -> boost::shared_ptr<mv::binary_reader> {
            ++opens[name];
            return boost::make_shared<RecordingReader>(contents.at(name));
        };
    }
};

std::string Read(mv::binary_reader& reader, size_t n) {
    std::string out(n, '\0');
    out.resize(reader.read(&out[0], n));
    return out;
}

}  // namespace

TEST(FileBundle, ConsecutiveReadsFormOneRecord) {
    Files files;
    files.contents["A"] = "0123456789abcdefghij";
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    EXPECT_EQ(recording->bytes, Header("A"));
    EXPECT_EQ(Read(*a, 10), "0123456789");
    EXPECT_EQ(Read(*a, 5), "abcde");
    EXPECT_EQ(recording->bytes, Header("A") + "0123456789abcde");
    EXPECT_EQ(files.opens["A"], 1);
}

TEST(FileBundle, HeaderAtEverySwitch) {
    Files files;
    files.contents = {{"temp/a.bin", "aaaaaa"}, {"temp/b.bin", "bbbbbb"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "temp/a.bin");
    auto b = mv::open_file(*bundle, "temp/b.bin");
    EXPECT_EQ(Read(*a, 2), "aa");
    EXPECT_EQ(Read(*b, 3), "bbb");
    EXPECT_EQ(Read(*a, 1), "a");
    const std::string ha = Header("temp/a.bin");
    const std::string hb = Header("temp/b.bin");
    EXPECT_EQ(recording->bytes, ha + hb + ha + "aa" + hb + "bbb" + ha + "a");

    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes));
    auto pa = mv::open_file(*playback, "temp/a.bin");
    auto pb = mv::open_file(*playback, "temp/b.bin");
    EXPECT_EQ(Read(*pa, 2), "aa");
    EXPECT_EQ(Read(*pb, 3), "bbb");
    EXPECT_EQ(Read(*pa, 1), "a");
}

TEST(FileBundle, PlaybackRefusesAnotherFile) {
    Files files;
    files.contents = {{"A", "aaaa"}, {"B", "bbbb"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    Read(*a, 4);

    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes));
    EXPECT_THROW(mv::open_file(*playback, "B"), mv::x_data);

    auto garbage = mv::open_file_bundle(boost::make_shared<RecordingReader>("Chunk1.0ABCDEF01"));
    EXPECT_THROW(mv::open_file(*garbage, "A"), mv::x_data);
    auto short_header = mv::open_file_bundle(boost::make_shared<RecordingReader>("Chunk2.0"));
    EXPECT_THROW(mv::open_file(*short_header, "A"), mv::x_eof);
}

TEST(FileBundle, ModesAreTold) {
    Files files;
    auto recording = boost::make_shared<RecordingWriter>();
    auto maker = mv::create_file_bundle(files.Opener(), recording);
    EXPECT_FALSE(mv::is_bundled(*maker));
    EXPECT_EQ(mv::output(*maker), recording);
    auto player = mv::open_file_bundle(boost::make_shared<RecordingReader>(""));
    EXPECT_TRUE(mv::is_bundled(*player));
    EXPECT_FALSE(mv::output(*player));
}

TEST(FileBundle, ShortReadsNeverDeliverTheNextHeader) {
    Files files;
    files.contents = {{"small", "12345"}, {"other", "xyz"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto small = mv::open_file(*bundle, "small");
    EXPECT_EQ(Read(*small, 64), "12345");
    EXPECT_EQ(Read(*small, 64), "");
    auto other = mv::open_file(*bundle, "other");
    EXPECT_EQ(Read(*other, 64), "xyz");

    // Delivered in pieces of 3, so headers arrive split across reads of the recording.
    for (size_t piece : {size_t(3), size_t(1000)}) {
        SCOPED_TRACE(piece);
        auto playback =
            mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes, piece));
        auto ps = mv::open_file(*playback, "small");
        std::string got;
        for (std::string part = Read(*ps, 64); !part.empty(); part = Read(*ps, 64)) {
            got += part;
        }
        EXPECT_EQ(got, "12345");
        auto po = mv::open_file(*playback, "other");
        std::string xyz = Read(*po, 64);
        xyz += Read(*po, 64);
        EXPECT_EQ(xyz, "xyz");
        EXPECT_EQ(Read(*po, 64), "");
    }
}

TEST(FileBundle, DataResemblingAHeader) {
    Files files;
    files.contents = {{"A", "Chunk2.0 is not a header, Chunk2.0DEADBEEF is one"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    Read(*a, 100);

    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes));
    auto pa = mv::open_file(*playback, "A");
    // A whole header in the data ends the record: it is never handed out as data.
    EXPECT_EQ(Read(*pa, 100), "Chunk2.0 is not a header, ");
    EXPECT_EQ(Read(*pa, 100), "");
}

TEST(FileBundle, TailThatMightBeAHeaderIsDataAtTheEnd) {
    Files files;
    files.contents = {{"A", "data Chunk2.0AB"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    Read(*a, 100);

    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes));
    auto pa = mv::open_file(*playback, "A");
    const std::string before = Read(*pa, 100);
    EXPECT_EQ(before, "data ");
    EXPECT_EQ(before + Read(*pa, 100), "data Chunk2.0AB");
    EXPECT_EQ(Read(*pa, 100), "");
}

TEST(FileBundle, SkipsAreRecordedAndReplayed) {
    Files files;
    files.contents = {{"A", std::string(10000, 'x') + "tail"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    mv::skip_bytes(*a, 10000);
    EXPECT_EQ(Read(*a, 4), "tail");
    EXPECT_EQ(recording->bytes.size(), 16u + 10004u);

    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes));
    auto pa = mv::open_file(*playback, "A");
    mv::skip_bytes(*pa, 10000);
    char tail[4];
    mv::read_bytes(*pa, tail, 4);
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST(FileBundle, PlaybackEndsAsItsInputDoes) {
    Files files;
    files.contents = {{"A", "abc"}};
    auto recording = boost::make_shared<RecordingWriter>();
    auto bundle = mv::create_file_bundle(files.Opener(), recording);
    auto a = mv::open_file(*bundle, "A");
    Read(*a, 3);

    auto memory = boost::make_shared<RecordingReader>(recording->bytes);
    auto buffered = boost::make_shared<mv::buffered_reader>(memory, 8);
    auto playback = mv::open_file_bundle(buffered);
    auto pa = mv::open_file(*playback, "A");
    EXPECT_EQ(Read(*pa, 3), "abc");
    // The buffered reader raises at its end where a memory reader returns 0.
    EXPECT_THROW(Read(*pa, 3), mv::x_eof);
}

TEST(FileBundle, ReadersKeepTheirBundle) {
    Files files;
    files.contents = {{"A", "abcdef"}};
    auto recording = boost::make_shared<RecordingWriter>();
    boost::shared_ptr<mv::binary_reader> a;
    {
        auto bundle = mv::create_file_bundle(files.Opener(), recording);
        a = mv::open_file(*bundle, "A");
    }
    EXPECT_EQ(Read(*a, 6), "abcdef");
    EXPECT_EQ(recording->bytes, Header("A") + "abcdef");
}

TEST(FileBundle, RecordingWithoutOpenerFails) {
    auto bundle = mv::create_file_bundle(mv::file_opener(), boost::make_shared<RecordingWriter>());
    EXPECT_THROW(mv::open_file(*bundle, "A"), boost::bad_function_call);
}
