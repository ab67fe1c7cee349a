/*
 * Checks the walk through nested RIFF chunks over byte strings built in memory. A test descends
 * into a chunk, which reads its header and leaves the reader at the data, then reads, asks how
 * much is left, or ascends to the chunk after it. These calls share the reader's position, so they
 * have to come in file order, and the expected offsets are sums of 8-byte headers, 4-byte form
 * types, data and pad bytes. Failures are examined through the tags and the function name attached
 * to the exception.
 */
#include "morvane/impl/riff/riff_read.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/riff_failures.h"
#include "tests/morvane/impl/riff/WavBuilder.h"

using namespace wavtest;
namespace riff = mv::riff;

namespace {

constexpr uint32_t kData = riff::make_id('d', 'a', 't', 'a');
constexpr uint32_t kFmt = riff::make_id('f', 'm', 't', ' ');
constexpr uint32_t kList = riff::make_id('L', 'I', 'S', 'T');

// A RIFF reader over a copy of `bytes` that it keeps alive.
struct MemoryRiff {
    // Members are initialised in declaration order, and that order matters: the stream takes
    // pointers into data, and the reader takes the stream. Destruction runs the other way, so the
    // bytes go last.
    explicit MemoryRiff(std::string bytes)
        : data(std::move(bytes)),
          stream(boost::make_shared<mv::iterator_reader<const char*>>(data.data(), data.size())),
          reader(riff::open(stream)) {}
    std::string data;
    boost::shared_ptr<mv::iterator_reader<const char*>> stream;
    boost::shared_ptr<riff::reader> reader;
};

// Gives the tag carried by a failure as text. The placeholder for a missing tag lets a test also
// assert that none was attached.
std::string TagText(const boost::exception& x, bool expected) {
    const riff::fourcc_tag* tag = expected ? boost::get_error_info<riff::xt_expected_tag>(x)
                                           : boost::get_error_info<riff::xt_got_tag>(x);
    return tag ? riff::to_string(*tag) : "<none>";
}

// The signature text of the function that raised the failure.
std::string RaisedBy(const boost::exception& x) {
    // The lookup yields a pointer to the stored name, or null when the throw recorded no function.
    const char* const* function = boost::get_error_info<boost::throw_function>(x);
    return function == nullptr ? std::string() : std::string(*function);
}

}  // namespace

TEST(RiffReader, IdentifiersAreLittleEndianCharacterCodes) {
    const uint32_t id = riff::make_id('R', 'I', 'F', 'F');
    const std::string bytes = "RIFF";
    EXPECT_EQ(id, uint32_t(0x46464952));
    EXPECT_EQ(riff::id_to_string(id), bytes);
    EXPECT_EQ(riff::id_to_string(riff::make_id('f', 'm', 't', ' ')), "fmt ");
}

TEST(RiffReader, AscendSkipsToThePaddedEnd) {
    // The prefix takes bytes 0 to 3 and the header 4 to 11, so the data starts at 12. Its three
    // bytes end at 15, and the pad byte moves the next tag to 16.
    MemoryRiff m("pre_" + Chunk("abcd", "xyz") + "next");
    riff::read_tag(*m.reader);
    const riff::chunk c = riff::descend(*m.reader);
    EXPECT_EQ(c.id, riff::make_id('a', 'b', 'c', 'd'));
    EXPECT_EQ(c.size, 3u);
    EXPECT_EQ(c.offset, 12u);
    char one;
    mv::read_bytes(m.reader->stream(), &one, 1);
    // One of three bytes has been read; the pad byte does not count as left.
    EXPECT_EQ(riff::left(*m.reader, c), 2u);
    riff::ascend(*m.reader, c);
    EXPECT_EQ(m.reader->position(), 16u);
    EXPECT_EQ(riff::read_tag(*m.reader), riff::make_id('n', 'e', 'x', 't'));
}

TEST(RiffReader, BeingBeyondAChunkIsADataFailure) {
    MemoryRiff m(Chunk("abcd", "xy") + "more");
    const riff::chunk c = riff::descend(*m.reader);
    char bytes[4];
    // The data covers bytes 8 and 9. Reading 4 through the underlying stream is not stopped there
    // and moves the position to 12, past the chunk's end at 10.
    mv::read_bytes(m.reader->stream(), bytes, 4);
    try {
        riff::ascend(*m.reader, c);
        ADD_FAILURE() << "no failure";
    } catch (const riff::x_data& x) {
        // The leading space and the parenthesis make the search match the whole function name, not
        // a longer name containing it.
        EXPECT_NE(RaisedBy(x).find(" mv::riff::ascend("), std::string::npos) << RaisedBy(x);
    }
    EXPECT_THROW(riff::left(*m.reader, c), riff::x_data);
}

// A wrong chunk identifier is noticed by read_tag inside the descend calls, so that name is in the
// failure. A wrong form or list type is raised by the descending function itself.
TEST(RiffReader, TagMismatchesNameBothTags) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
        std::string got;
        std::string raised_by;  // the public function named by the failure
    };
    const std::vector<Case> cases = {
        {"descend", Chunk("LIST", "abcd"), "fmt ", "LIST", "read_tag"},
        {"descend_riff", Chunk("RIFX", "WAVE"), "RIFF", "RIFX", "read_tag"},
        {"descend_riff form", Chunk("RIFF", "AVI "), "WAVE", "AVI ", "descend_riff"},
        {"descend_list", Chunk("LIST", "INFO"), "adtl", "INFO", "descend_list"},
        {"skip", Chunk("LIST", "abcd"), "fmt ", "LIST", "skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRiff m(c.bytes);
        riff::reader& r = *m.reader;
        const std::string what = c.what;
        try {
            // The label also chooses the call, so the table and this chain must change together; a
            // label that matches nothing here ends up in skip.
            if (what == "descend") {
                riff::descend(r, kFmt);
            } else if (what == "descend_riff") {
                riff::descend_riff(r);
            } else if (what == "descend_riff form") {
                riff::descend_riff(r, riff::make_id('W', 'A', 'V', 'E'));
            } else if (what == "descend_list") {
                riff::descend_list(r, riff::make_id('a', 'd', 't', 'l'));
            } else {
                riff::skip(r, kFmt);
                // The chunk is consumed before the identifier is compared.
            }
            ADD_FAILURE() << "no failure";
        } catch (const riff::x_data& x) {
            EXPECT_EQ(TagText(x, true), c.expected);
            EXPECT_EQ(TagText(x, false), c.got);
            EXPECT_NE(RaisedBy(x).find(" mv::riff::" + c.raised_by + "("), std::string::npos)
                << RaisedBy(x);
            if (what == "skip") {
                EXPECT_EQ(r.position(), 12u);
            }
        }
    }
}

TEST(RiffReader, DescendRiffReadsTheFormType) {
    MemoryRiff m(Riff("WAVE", {Chunk("fmt ", "ab")}));
    const riff::chunk_riff c = riff::descend_riff(*m.reader, riff::make_id('W', 'A', 'V', 'E'));
    // The size counts 4 bytes of form type, 8 of inner header and 2 of data. The offset is that of
    // the form type, while reading goes on at 12, so the inner data starts at 12 + 8 = 20.
    EXPECT_EQ(c.size, 14u);
    EXPECT_EQ(c.offset, 8u);
    EXPECT_EQ(c.type, riff::make_id('W', 'A', 'V', 'E'));
    const riff::chunk fmt = riff::descend(*m.reader, kFmt);
    EXPECT_EQ(fmt.offset, 20u);
}

TEST(RiffReader, FindDescendSkipsOtherChunks) {
    MemoryRiff m(Riff("WAVE", {Chunk("LIST", std::string(26, 'l')), Chunk("data", "1234")}));
    const riff::chunk_riff parent = riff::descend_riff(*m.reader);
    const riff::chunk found = riff::find_descend(*m.reader, parent, kData);
    EXPECT_EQ(found.id, kData);
    EXPECT_EQ(found.size, 4u);
    // The sub-chunks start at 12, the LIST takes 8 + 26 = 34 bytes, and the header of the wanted
    // chunk takes 8 more, which gives 54.
    EXPECT_EQ(found.offset, 12u + 34u + 8u);
    EXPECT_EQ(m.reader->position(), found.offset);
}

TEST(RiffReader, FindDescendFailsAtTheParentsEnd) {
    // The data chunk here lies behind the parent, whose 38 bytes end at 46, so the search must
    // stop there and not find it.
    MemoryRiff m(Riff("WAVE", {Chunk("LIST", std::string(26, 'l'))}) + Chunk("data", "x"));
    const riff::chunk_riff parent = riff::descend_riff(*m.reader);
    try {
        riff::find_descend(*m.reader, parent, kData);
        ADD_FAILURE() << "no failure";
    } catch (const riff::x_chunk_not_found& x) {
        EXPECT_EQ(TagText(x, true), "data");
        EXPECT_EQ(TagText(x, false), "<none>");
        EXPECT_EQ(m.reader->position(), parent.offset + parent.size);
        EXPECT_NE(dynamic_cast<const mv::x_not_found*>(&x), nullptr);
    }
}

TEST(RiffReader, FindDescendRefusesASubChunkRunningPastItsParent) {
    // The LIST claims more bytes than its parent holds.
    std::string body = "WAVE" + Chunk("LIST", "ab", 1000);
    // The parent ends at 22, but the LIST claims to end at 20 + 1000. The 2000 extra bytes keep
    // the stream long enough for that, so the failure has to come from the parent's limit and not
    // from the end of input.
    MemoryRiff m(Chunk("RIFF", body) + std::string(2000, 'x'));
    const riff::chunk_riff parent = riff::descend_riff(*m.reader);
    // An identifier other than LIST makes the search pass over that chunk, which is where its size
    // matters.
    EXPECT_THROW(riff::find_descend(*m.reader, parent, kList + 1), riff::x_data);
}

TEST(RiffReader, ChunkReaderStopsAtTheChunksEnd) {
    MemoryRiff m(Chunk("abcd", "0123456789") + "after");
    const riff::chunk c = riff::descend(*m.reader);
    boost::shared_ptr<mv::binary_reader> data = riff::data_reader(*m.reader, c);
    char out[16];
    // Asking for more than is left returns a short count. At the end, a read of 0 bytes still
    // succeeds, while a read of 1 fails.
    EXPECT_EQ(data->read(out, 16), 10u);
    EXPECT_EQ(std::string(out, 10), "0123456789");
    EXPECT_EQ(data->read(out, 0), 0u);
    EXPECT_THROW(data->read(out, 1), riff::x_eof);
    // The failure repeats on a further read, and code that catches the general mv::x_eof catches
    // it as well.
    EXPECT_THROW(data->read(out, 1), mv::x_eof);
}

TEST(RiffReader, ChunkReaderKeepsTheReaderAlive) {
    MemoryRiff m(Chunk("abcd", "0123"));
    const riff::chunk c = riff::descend(*m.reader);
    boost::shared_ptr<mv::binary_reader> data = riff::data_reader(*m.reader, c);
    // The bytes and the stream still belong to m, so this tests the lifetime of the reader alone.
    m.reader.reset();
    char out[4];
    mv::read_bytes(*data, out, 4);
    EXPECT_EQ(std::string(out, 4), "0123");
}

TEST(RiffReader, SkipAndReadInfo) {
    // JUNK takes 8 + 3 + 1 = 12 bytes with its pad. INAM stores a terminating zero within its 6
    // bytes, and read_info returns the text without it.
    MemoryRiff m(Chunk("JUNK", "abc") + Chunk("INAM", std::string("Title") + '\0') +
                 Chunk("ICMT", ""));
    const riff::chunk junk = riff::skip(*m.reader);
    EXPECT_EQ(junk.size, 3u);
    EXPECT_EQ(m.reader->position(), 12u);
    const riff::chunk name = riff::descend(*m.reader);
    EXPECT_EQ(riff::read_info(*m.reader, name), "Title");
    riff::ascend(*m.reader, name);
    const riff::chunk empty = riff::descend(*m.reader);
    EXPECT_EQ(riff::read_info(*m.reader, empty), "");
}

TEST(RiffReader, TruncatedHeaderIsAnEndOfData) {
    MemoryRiff m("RIFF\x10");
    EXPECT_THROW(riff::descend_riff(*m.reader), mv::x_eof);
}

TEST(RiffReader, GrowingReadAllocatesOnlyForDataThatArrives) {
    const std::string bytes(100, 'q');
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    std::vector<char> out;
    // The call asks for 2 GiB from a source of 100 bytes. The claimed size must not be reserved in
    // advance, so the capacity is held to 1 MiB after the failure.
    EXPECT_THROW(riff::read_growing(source, uint64_t(1) << 31, &out), mv::x_eof);
    EXPECT_LE(out.capacity(), size_t(1) << 20);

    mv::iterator_reader<const char*> whole(bytes.data(), bytes.size());
    // The vector is reused after the failed read; the comparison shows that what it still held is
    // replaced, not added to.
    riff::read_growing(whole, 100, &out);
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
}
