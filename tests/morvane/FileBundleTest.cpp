/*
 * Tests a bundle that records the reads of several files into one stream and later plays them back
 * from that stream alone. In the stream, data follows a 16-byte header that identifies its file by
 * the checksum of its name, and a new header marks a change of file. Playback therefore has to
 * open and read the files in the order of the recording. Recorder supplies the recording side from
 * files in memory and hands its bytes to playback bundles; other tests feed altered or handmade
 * streams to playback directly.
 */
#include "morvane/file_bundle.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/crc32.h"
#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

namespace {

// Builds the header expected for a name: eight characters of marker and eight hexadecimal digits
// of checksum, 16 bytes together.
std::string Header(const std::string& name) {
    return "Chunk2.0" + mv::to_string(mv::compute_crc32(name));
}

// Makes a single read and cuts the result to what was delivered, so a short read shows up as a
// shorter string.
std::string Read(mv::binary_reader& reader, size_t n) {
    std::string out(n, '\0');
    out.resize(reader.read(&out[0], n));
    return out;
}

// A recording bundle over real files held in memory.
struct Recorder {
    using Contents = std::map<std::string, std::string>;
    explicit Recorder(std::initializer_list<Contents::value_type> file_contents)
        : contents(file_contents),
          recording(boost::make_shared<RecordingWriter>()),
          bundle(mv::create_file_bundle(
              [this](const char* name) -> boost::shared_ptr<mv::binary_reader> {
                  // Counts openings by name, which lets a test see that reading on does not open
                  // the file again; at() throws for a name that was not supplied.
                  ++opens[name];
                  return boost::make_shared<RecordingReader>(contents.at(name));
              },
              recording)) {}
    // The opener refers to this object.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    boost::shared_ptr<mv::binary_reader> Open(const char* name) {
        return mv::open_file(*bundle, name);
    }
    // A playback bundle over what was recorded, delivered `piece` bytes per read at the most.
    boost::shared_ptr<mv::file_bundle> Playback(size_t piece = ~size_t(0)) const {
        return mv::open_file_bundle(boost::make_shared<RecordingReader>(recording->bytes, piece));
    }

    Contents contents;
    std::map<std::string, int> opens;
    // Must stay declared before bundle: members are initialized in declaration order, and the
    // bundle's initializer uses this pointer.
    boost::shared_ptr<RecordingWriter> recording;
    boost::shared_ptr<mv::file_bundle> bundle;
};

// A recording of the file "A" opened and read whole in one read.
std::string RecordWhole(const std::string& contents) {
    Recorder recorder({{"A", contents}});
    // Asks for one byte more than the file holds, so the read comes back short and the stream is
    // one header followed by the contents.
    Read(*recorder.Open("A"), contents.size() + 1);
    return recorder.recording->bytes;
}

}  // namespace

TEST(FileBundle, ConsecutiveReadsFormOneRecord) {
    Recorder recorder({{"A", "0123456789abcdefghij"}});
    auto a = recorder.Open("A");
    // The header is written on opening, before anything has been read.
    EXPECT_EQ(recorder.recording->bytes, Header("A"));
    EXPECT_EQ(Read(*a, 10), "0123456789");
    EXPECT_EQ(Read(*a, 5), "abcde");
    EXPECT_EQ(recorder.recording->bytes, Header("A") + "0123456789abcde");
    EXPECT_EQ(recorder.opens["A"], 1);
}

TEST(FileBundle, HeaderAtEverySwitch) {
    Recorder recorder({{"temp/a.bin", "aaaaaa"}, {"temp/b.bin", "bbbbbb"}});
    auto a = recorder.Open("temp/a.bin");
    auto b = recorder.Open("temp/b.bin");
    EXPECT_EQ(Read(*a, 2), "aa");
    EXPECT_EQ(Read(*b, 3), "bbb");
    EXPECT_EQ(Read(*a, 1), "a");
    const std::string ha = Header("temp/a.bin");
    const std::string hb = Header("temp/b.bin");
    // The two openings write ha and hb. The last header is then b's, so reading a needs ha again,
    // and each later change of file adds one more.
    EXPECT_EQ(recorder.recording->bytes, ha + hb + ha + "aa" + hb + "bbb" + ha + "a");

    auto playback = recorder.Playback();
    auto pa = mv::open_file(*playback, "temp/a.bin");
    auto pb = mv::open_file(*playback, "temp/b.bin");
    EXPECT_EQ(Read(*pa, 2), "aa");
    EXPECT_EQ(Read(*pb, 3), "bbb");
    EXPECT_EQ(Read(*pa, 1), "a");
}

TEST(FileBundle, PlaybackRefusesAnotherFile) {
    auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(RecordWhole("aa")));
    // The recorded checksum belongs to "A", so a request for "B" is a data failure at the opening
    // itself.
    EXPECT_THROW(mv::open_file(*playback, "B"), mv::x_data);

    auto garbage = mv::open_file_bundle(boost::make_shared<RecordingReader>("Chunk1.0ABCDEF01"));
    EXPECT_THROW(mv::open_file(*garbage, "A"), mv::x_data);
    // Holds only the first 8 of a header's 16 bytes, which is an end of input and not a data
    // failure.
    auto short_header = mv::open_file_bundle(boost::make_shared<RecordingReader>("Chunk2.0"));
    EXPECT_THROW(mv::open_file(*short_header, "A"), mv::x_eof);
}

TEST(FileBundle, ModesAreTold) {
    Recorder recorder({});
    EXPECT_FALSE(mv::is_bundled(*recorder.bundle));
    EXPECT_EQ(mv::output(*recorder.bundle), recorder.recording);
    auto player = recorder.Playback();
    EXPECT_TRUE(mv::is_bundled(*player));
    EXPECT_FALSE(mv::output(*player));
}

TEST(FileBundle, ShortReadsNeverDeliverTheNextHeader) {
    Recorder recorder({{"small", "12345"}, {"other", "xyz"}});
    auto small = recorder.Open("small");
    EXPECT_EQ(Read(*small, 64), "12345");
    // A read that delivers nothing adds nothing to the recording either.
    EXPECT_EQ(Read(*small, 64), "");
    auto other = recorder.Open("other");
    EXPECT_EQ(Read(*other, 64), "xyz");

    // Delivered in pieces of 3, so headers arrive split across reads of the recording.
    for (size_t piece : {size_t(3), size_t(1000)}) {
        SCOPED_TRACE(piece);
        auto playback = recorder.Playback(piece);
        auto ps = mv::open_file(*playback, "small");
        std::string got;
        // One read may return less than the record holds, so the parts are joined until an empty
        // read marks the record's end.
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
    struct Case {
        std::string data;
        std::vector<std::string> reads;
    };
    const std::vector<Case> cases = {
        // A whole header in the data ends the record: it is never handed out as data.
        {"Chunk2.0 is not a header, Chunk2.0DEADBEEF is one", {"Chunk2.0 is not a header, ", ""}},
        // What might begin a header turns out to be data when the recording ends.
        {"data Chunk2.0AB", {"data ", "Chunk2.0AB", ""}},
        {"Chunk2.0deadbeef", {"Chunk2.0deadbeef", ""}},
    };
    // The third case shows that the checksum digits must be uppercase: it has a header's length
    // and marker, yet comes out as data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto playback =
            mv::open_file_bundle(boost::make_shared<RecordingReader>(RecordWhole(c.data)));
        auto pa = mv::open_file(*playback, "A");
        for (const std::string& expected : c.reads) {
            EXPECT_EQ(Read(*pa, 100), expected);
        }
    }
}

TEST(FileBundle, SkipsAreRecordedAndReplayed) {
    Recorder recorder({{"A", std::string(10000, 'x') + "tail"}});
    auto a = recorder.Open("A");
    mv::skip_bytes(*a, 10000);
    EXPECT_EQ(Read(*a, 4), "tail");
    // The skipped bytes are recorded as well: 16 of header, then 10000 skipped and 4 read.
    // Playback has no other source for them.
    EXPECT_EQ(recorder.recording->bytes.size(), 16u + 10004u);

    // The playback bundle is a temporary that is gone after this statement, so the reader has to
    // keep what it needs alive.
    auto pa = mv::open_file(*recorder.Playback(), "A");
    mv::skip_bytes(*pa, 10000);
    char tail[4];
    mv::read_bytes(*pa, tail, 4);
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST(FileBundle, PlaybackEndsAsItsInputDoes) {
    auto memory = boost::make_shared<RecordingReader>(RecordWhole("abc"));
    // An 8-byte buffer is smaller than the header, so even opening the file needs more than one
    // refill.
    auto buffered = boost::make_shared<mv::buffered_reader>(memory, 8);
    auto playback = mv::open_file_bundle(buffered);
    auto pa = mv::open_file(*playback, "A");
    EXPECT_EQ(Read(*pa, 3), "abc");
    // The buffered reader raises at its end where a memory reader returns 0.
    EXPECT_THROW(Read(*pa, 3), mv::x_eof);
}

TEST(FileBundle, ReadersKeepTheirBundle) {
    boost::shared_ptr<mv::binary_reader> a;
    boost::shared_ptr<RecordingWriter> recording;
    {
        Recorder recorder({{"A", "abcdef"}});
        a = recorder.Open("A");
        recording = recorder.recording;
    }
    // The recorder and its opener are gone here. The read works because the file was opened
    // earlier, and the kept writer still receives the data.
    EXPECT_EQ(Read(*a, 6), "abcdef");
    EXPECT_EQ(recording->bytes, Header("A") + "abcdef");
}

TEST(FileBundle, RecordingWithoutOpenerFails) {
    // An empty opener is accepted at creation; the failure comes when the first file is opened and
    // the empty function is called.
    auto bundle = mv::create_file_bundle(mv::file_opener(), boost::make_shared<RecordingWriter>());
    EXPECT_THROW(mv::open_file(*bundle, "A"), boost::bad_function_call);
}

TEST(FileBundle, DamagedRecordingsFailCleanly) {
    Recorder recorder({{"A", "first file"}, {"B", "second"}});
    auto a = recorder.Open("A");
    auto b = recorder.Open("B");
    Read(*a, 5);
    Read(*b, 6);
    Read(*a, 5);
    const std::string good = recorder.recording->bytes;
    // The undamaged stream has 96 bytes: five headers of 16 and 16 bytes of data. The loop
    // includes the full length, so the last prefix is the undamaged recording.
    for (size_t i = 0; i <= good.size(); ++i) {
        std::vector<std::string> damaged = {good.substr(0, i)};
        if (i < good.size()) {
            // Covers a byte that can begin a header, two that are valid digits, one that is not,
            // and a zero byte.
            for (char c : {'C', '0', 'F', 'z', '\0'}) {
                std::string changed = good;
                changed[i] = c;
                damaged.push_back(changed);
            }
        }
        for (const std::string& stream : damaged) {
            try {
                auto playback = mv::open_file_bundle(boost::make_shared<RecordingReader>(stream));
                auto pa = mv::open_file(*playback, "A");
                auto pb = mv::open_file(*playback, "B");
                EXPECT_LE(Read(*pa, 5).size(), 5u);
                EXPECT_LE(Read(*pb, 6).size(), 6u);
                // After the first read only " file" remains of A, so a request for 64 bytes may
                // return 5 at the most. Exceptions of other types are not caught and fail the
                // test.
                EXPECT_LE(Read(*pa, 64).size(), 5u);
            } catch (const mv::x_exception&) {
                // Refused through the library's failures.
            }
        }
    }
}
