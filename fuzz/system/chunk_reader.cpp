// ChunkReader over arbitrary bytes, driven by a small program. Byte 0 picks the buffer size,
// byte 1 the source (a file on disk, an engine stream, or a read-ahead engine stream that reports
// its end as x_eof) and the starting byte order, byte 2 the number of two-byte operations that
// follow; the rest is the data. Every read is checked against the data at the position the
// reader reports: no byte may come from anywhere else, and none may be stored beyond the count.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/buffered_reader.h"
#include "morvane/iterator_reader.h"
#include "system/ChunkReader.h"
#include "system/float_point_struct.h"
#include "system/float_rect_struct.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

namespace {

constexpr uint8_t kUnwritten = 0xA5;
constexpr uint32_t kBufferSizes[] = {1, 2, 3, 4, 5, 7, 8, 16, 64, 65536};

struct Content {
    const uint8_t* bytes;
    size_t size;
};

// What an element-wise read must have stored: element e of size s holds the data from `start`
// with each element's bytes reversed when `swap`; a short last element only where its bytes go.
void CheckStored(const Content& content, uint64_t start, const std::vector<uint8_t>& out,
                 uint32_t stored, uint32_t elementSize, bool swap) {
    FUZZ_CHECK(stored <= out.size());
    // A seek may go past the end; nothing can be read there.
    FUZZ_CHECK(stored == 0 || start + stored <= content.size);
    const bool reversed = swap && elementSize >= 2;
    for (uint32_t i = 0; i < stored; ++i) {
        const uint32_t element = i / elementSize;
        const uint32_t j = i % elementSize;
        const size_t place = reversed ? size_t{element} * elementSize + (elementSize - 1 - j) : i;
        FUZZ_CHECK(place < out.size());
        FUZZ_CHECK(out[place] == content.bytes[start + i]);
    }
    // Nothing is written past what a whole or partial element of the stored bytes covers.
    const size_t covered =
        reversed ? (size_t{stored} + elementSize - 1) / elementSize * elementSize : stored;
    for (size_t k = covered; k < out.size(); ++k) {
        FUZZ_CHECK(out[k] == kUnwritten);
    }
}

template <class T>
void TypedRead(ChunkReader& reader, const Content& content, uint32_t count) {
    std::vector<uint8_t> out(count + sizeof(T), kUnwritten);
    const uint64_t start = reader.GetPosition();
    const bool swap = reader.mByteSwap;
    const uint32_t stored = reader.Read(reinterpret_cast<T*>(out.data()), count);
    FUZZ_CHECK(stored <= count / sizeof(T) * sizeof(T));
    CheckStored(content, start, out, stored, sizeof(T), swap);
    FUZZ_CHECK(reader.GetPosition() == start + stored);
}

void RunOp(ChunkReader& reader, const Content& content, uint8_t op, uint8_t arg) {
    switch (op % 13) {
        case 0: {
            std::vector<uint8_t> out(arg, kUnwritten);
            const uint64_t start = reader.GetPosition();
            const uint32_t stored = reader.Read(static_cast<void*>(out.data()), arg);
            CheckStored(content, start, out, stored, 1, false);
            FUZZ_CHECK(reader.GetPosition() == start + stored);
            break;
        }
        case 1:
            TypedRead<uint32_t>(reader, content, arg);
            break;
        case 2:
            TypedRead<int32_t>(reader, content, arg);
            break;
        case 3:
            TypedRead<float>(reader, content, arg);
            break;
        case 4:
            TypedRead<uint16_t>(reader, content, arg);
            break;
        case 5:
            TypedRead<int16_t>(reader, content, arg);
            break;
        case 6: {
            const uint32_t elementSize = 1 + arg % 16;
            const uint32_t elementCount = arg >> 4;
            std::vector<uint8_t> out(size_t{elementSize} * elementCount, kUnwritten);
            const uint64_t start = reader.GetPosition();
            const bool swap = reader.mByteSwap;
            const uint32_t stored = reader.ReadInOrder(out.data(), elementSize, elementCount);
            CheckStored(content, start, out, stored, elementSize, swap);
            FUZZ_CHECK(reader.GetPosition() == start + stored);
            break;
        }
        case 7: {
            // Back, forwards and past the end.
            const uint32_t offset = uint32_t{arg} * 3;
            reader.SetPosition(offset);
            const uint32_t now = reader.GetPosition();
            FUZZ_CHECK(now == offset || reader.GetFileName().empty());
            break;
        }
        case 8:
            reader.FillBuffer();
            break;
        case 9:
            reader.mByteSwap = !reader.mByteSwap;
            break;
        case 10: {
            int_rect_struct rect;
            rect.ReadFromFile(reader);
            int_point_struct point;
            point.ReadFromFile(reader);
            break;
        }
        case 11: {
            float_rect_struct rect;
            rect.ReadFromFile(reader);
            float_point_struct point;
            point.ReadFromFile(reader);
            break;
        }
        default: {
            // Zero-sized and overflowing element requests store nothing.
            uint8_t none = kUnwritten;
            FUZZ_CHECK(reader.ReadInOrder(&none, 0, arg) == 0);
            FUZZ_CHECK(reader.ReadInOrder(&none, 0x10000, 0x10000) == 0);
            FUZZ_CHECK(none == kUnwritten);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("chunk");
    if (size < 3) {
        return 0;
    }
    const uint32_t bufferSize = kBufferSizes[data[0] % (sizeof(kBufferSizes) / sizeof(uint32_t))];
    const uint8_t source = data[1];
    const size_t opCount = std::min<size_t>(data[2], (size - 3) / 2);
    const uint8_t* ops = data + 3;
    const Content content{ops + 2 * opCount, size - 3 - 2 * opCount};

    ChunkReader reader(bufferSize);
    reader.mByteSwap = (source & 4) != 0;
    mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(content.bytes),
                                            content.size);
    switch (source % 4) {
        case 0:
            if (!scratch.Write(content.bytes, content.size)) {
                return 0;
            }
            reader.Open(scratch.Path());
            FUZZ_CHECK(reader.FileExists());
            break;
        case 1:
            reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
            break;
        default:
            reader.Open(boost::make_shared<mv::buffered_reader>(memory, 1 + (source >> 3)));
            break;
    }
    FUZZ_CHECK(reader.GetPosition() == 0);
    for (size_t i = 0; i < opCount; ++i) {
        RunOp(reader, content, ops[2 * i], ops[2 * i + 1]);
    }
    reader.Close();
    FUZZ_CHECK(!reader.FileExists());
    return 0;
}
