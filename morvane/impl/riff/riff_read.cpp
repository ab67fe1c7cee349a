/*
 * Walks RIFF chunks over a single forward cursor, the reader's track_position_reader. Chunk values
 * only remember an offset and a size, and all functions compare these with the current position.
 * Streams from data_reader move the same cursor, so reading the parent in between shifts what they
 * deliver. Nested chunks are therefore left from the inside out, each with ascend before its
 * parent continues.
 */
#include "morvane/impl/riff/riff_read.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/riff_failures.h"

namespace mv {
namespace riff {

namespace {

// A chunk's data as a stream of at most `limit` bytes; keeps the RIFF reader alive.
class chunk_reader final : public binary_reader {
public:
    chunk_reader(const boost::shared_ptr<reader>& owner, uint64_t limit)
        : mOwner(owner), mLimit(limit) {}

    size_t read(void* buffer, size_t n) override {
        // An empty read succeeds even at the limit, where any other read fails.
        if (n == 0) {
            return 0;
        }
        // Running past the data is a failure, not a return of 0: with a limit of 10, reads of 8
        // can give 8, then 2, then x_eof.
        if (mDelivered >= mLimit) {
            MV_FAIL(riff::x_eof());
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(n, mLimit - mDelivered));
        const size_t got = mOwner->stream().read(buffer, count);
        // Counts what really arrived, so a short read leaves the rest available.
        mDelivered += got;
        return got;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

private:
    boost::shared_ptr<reader> mOwner;
    uint64_t mDelivered = 0;
    uint64_t mLimit;
};

// Assembling the value byte by byte makes the result independent of the host's byte order.
uint32_t read_u32(reader& r) {
    unsigned char bytes[4];
    read_bytes(r.stream(), bytes, sizeof bytes);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// An identifier mismatch, raised at the public function's own site so that the failure names it.
#define MV_RIFF_FAIL_TAG(expected, got) \
    MV_FAIL(riff::x_data()) << xt_expected_tag(expected) << xt_got_tag(got)

uint64_t chunk_end(const chunk& c) {
    return c.offset + c.size;
}

// Compares with the unpadded end, so a reader that has already consumed the pad byte counts as
// beyond it.
bool beyond_end(reader& r, const chunk& c) {
    return r.position() > chunk_end(c);
}

// To the padded end of c, from a position not beyond its unpadded end.
void skip_to_padded_end(reader& r, const chunk& c) {
    // Rounds up to an even position, counted since open: an end at 25 gives 26, and one at 24
    // stays 24. A position past the target would make the subtraction wrap.
    const uint64_t target = (chunk_end(c) + 1) & ~uint64_t(1);
    skip_bytes(r.stream(), static_cast<size_t>(target - r.position()));
}

// A "RIFF" or "LIST" header and its type.
template <class Chunk>
Chunk descend_typed(reader& r, uint32_t container) {
    Chunk c;
    c.id = read_tag(r, container);
    c.size = read_u32(r);
    // The offset is taken before the type is read, so the reader ends up four bytes into the data:
    // for size 36, left then gives 32. With a size below 4 the reader is already beyond the end,
    // and ascend or left raises x_data.
    c.offset = r.position();
    c.type = read_u32(r);
    return c;
}

}  // namespace

std::string id_to_string(uint32_t id) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Code 0x46464952 gives 0x52, 0x49, 0x46, 0x46, which is "RIFF".
        text[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
    }
    return text;
}

reader::reader(binary_reader& source) : mStream(source) {}

reader::reader(const boost::shared_ptr<binary_reader>& source) : mStream(source) {}

boost::shared_ptr<reader> open(binary_reader& source) {
    return boost::make_shared<reader>(source);
}

boost::shared_ptr<reader> open(const boost::shared_ptr<binary_reader>& source) {
    return boost::make_shared<reader>(source);
}

uint32_t read_tag(reader& r) {
    return read_u32(r);
}

uint32_t read_tag(reader& r, uint32_t expected) {
    const uint32_t got = read_u32(r);
    if (got != expected) {
        MV_RIFF_FAIL_TAG(expected, got);
    }
    return got;
}

chunk descend(reader& r) {
    chunk c;
    c.id = read_u32(r);
    c.size = read_u32(r);
    c.offset = r.position();
    return c;
}

chunk descend(reader& r, uint32_t expected) {
    chunk c;
    c.id = read_tag(r, expected);
    c.size = read_u32(r);
    c.offset = r.position();
    return c;
}

chunk_riff descend_riff(reader& r) {
    return descend_typed<chunk_riff>(r, make_id('R', 'I', 'F', 'F'));
}

chunk_riff descend_riff(reader& r, uint32_t expected_form) {
    const chunk_riff c = descend_riff(r);
    // The type is tested after the whole 12-byte header has been consumed.
    if (c.type != expected_form) {
        MV_RIFF_FAIL_TAG(expected_form, c.type);
    }
    return c;
}

chunk_list descend_list(reader& r) {
    return descend_typed<chunk_list>(r, make_id('L', 'I', 'S', 'T'));
}

chunk_list descend_list(reader& r, uint32_t expected_type) {
    const chunk_list c = descend_list(r);
    if (c.type != expected_type) {
        MV_RIFF_FAIL_TAG(expected_type, c.type);
    }
    return c;
}

void ascend(reader& r, const chunk& c) {
    if (beyond_end(r, c)) {
        MV_FAIL(riff::x_data());
    }
    skip_to_padded_end(r, c);
}

chunk skip(reader& r) {
    // Right after its header the reader is at the chunk's start, never beyond its end.
    const chunk c = descend(r);
    skip_to_padded_end(r, c);
    return c;
}

chunk skip(reader& r, uint32_t expected) {
    // On a mismatch the reader already stands at the next chunk, whereas descend with an expected
    // tag fails right after the four tag bytes.
    const chunk c = skip(r);
    if (c.id != expected) {
        MV_RIFF_FAIL_TAG(expected, c.id);
    }
    return c;
}

uint64_t left(reader& r, const chunk& c) {
    // Without this test the unsigned subtraction below would wrap to a huge count.
    if (beyond_end(r, c)) {
        MV_FAIL(riff::x_data());
    }
    return chunk_end(c) - r.position();
}

// Expects the reader at the first data byte. For "Hello" stored with size 6 it reads 5 bytes;
// ascend then passes the NUL and any padding.
std::string read_info(reader& r, const chunk& c) {
    if (c.size == 0) {
        return std::string();
    }
    std::vector<char> bytes;
    read_growing(r.stream(), c.size - 1, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

boost::shared_ptr<binary_reader> data_reader(reader& r, const chunk& c) {
    // shared_from_this requires that a shared pointer already holds the reader, as open() ensures.
    return boost::make_shared<chunk_reader>(r.shared_from_this(), c.size);
}

// Searches onward from the current position, so chunks already passed are not found again. To look
// for another chunk after a match, ascend from the match first.
chunk find_descend(reader& r, const chunk& parent, uint32_t id) {
    const uint64_t end = chunk_end(parent);
    for (;;) {
        const uint64_t here = r.position();
        if (here > end) {
            MV_FAIL(riff::x_data());
        }
        if (here == end) {
            MV_FAIL(x_chunk_not_found()) << xt_expected_tag(id);
        }
        // Each pass reads a header, so the search always advances.
        const chunk c = descend(r);
        // This also catches a header cut off by the parent: one starting 4 bytes before the end
        // finishes 4 bytes after it, so even size 0 fails.
        if (chunk_end(c) > end) {
            MV_FAIL(riff::x_data()) << xt_got_tag(c.id);
        }
        if (c.id == id) {
            return c;
        }
        skip_to_padded_end(r, c);
    }
}

void read_growing(binary_reader& source, uint64_t n, std::vector<char>* out) {
    constexpr uint64_t kFirstBlock = uint64_t(1) << 20;
    out->clear();
    uint64_t have = 0;
    while (have < n) {
        // The first block is at most 1 MiB and the total then at most doubles: 5 MiB arrives in
        // steps ending at 1, 2, 4 and 5 MiB. For n of 0 the loop does not run and *out stays
        // empty.
        const uint64_t capacity = std::min(n, std::max(kFirstBlock, have * 2));
        // Reserving first requests this capacity directly instead of leaving the growth to resize.
        out->reserve(static_cast<size_t>(capacity));
        out->resize(static_cast<size_t>(capacity));
        read_bytes(source, out->data() + have, static_cast<size_t>(capacity - have));
        have = capacity;
    }
}

}  // namespace riff
}  // namespace mv
