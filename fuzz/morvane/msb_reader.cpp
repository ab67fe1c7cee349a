// The msb archive over arbitrary bytes. The input is a small program and the archive's bytes:
// byte 0 gives the program length n and the source's shape, bytes 1..n pick one typed read each,
// everything after is read. Ending early with an x_eof-family failure is the documented result;
// anything else that escapes, or a read that reports more bytes than arrived, is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/archive_read.h"
#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "morvane/name.h"
#include "morvane/track_position_reader.h"

namespace {

// Hands out at most `mMaxPerCall` bytes per read, so the archive's refill loops get exercised.
class TrickleReader final : public mv::binary_reader {
public:
    TrickleReader(const uint8_t* data, size_t size, size_t max_per_call)
        : mData(data), mSize(size), mMaxPerCall(max_per_call) {}
    size_t read(void* buffer, size_t n) override {
        const size_t count = std::min({n, mMaxPerCall, mSize - mPos});
        if (count > 0) {
            std::memcpy(buffer, mData + mPos, count);
        }
        mPos += count;
        return count;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mMaxPerCall;
    size_t mPos = 0;
};

template <class T>
void ReadScalar(mv::msb_reader& ar) {
    T value{};
    ar.read(value);
}

template <class T>
void ReadArray(mv::msb_reader& ar, unsigned long n) {
    std::vector<T> values(n);
    ar.read_array(values.data(), n);
}

template <class T>
void ReadComposite(mv::msb_reader& ar) {
    T value{};
    mv::read(ar, value);
}

void RunOp(mv::msb_reader& ar, uint8_t op) {
    // The high bits give array lengths 0..31.
    const unsigned long n = op >> 3;
    switch (op % 24) {
        case 0:
            ReadScalar<bool>(ar);
            break;
        case 1:
            ReadScalar<wchar_t>(ar);
            break;
        case 2:
            ReadScalar<char>(ar);
            break;
        case 3:
            ReadScalar<short>(ar);
            break;
        case 4:
            ReadScalar<unsigned int>(ar);
            break;
        case 5:
            ReadScalar<long>(ar);
            break;
        case 6:
            ReadScalar<unsigned long>(ar);
            break;
        case 7:
            ReadScalar<float>(ar);
            break;
        case 8:
            ReadScalar<double>(ar);
            break;
        case 9:
            ReadArray<unsigned char>(ar, n);
            break;
        case 10:
            ReadArray<short>(ar, n);
            break;
        case 11:
            ReadArray<int>(ar, n);
            break;
        case 12:
            ReadArray<float>(ar, n);
            break;
        case 13:
            ReadArray<double>(ar, n);
            break;
        case 14:
            ReadArray<wchar_t>(ar, n);
            break;
        case 15: {
            unsigned long size = 0;
            ar.read_size(size);
            break;
        }
        case 16: {
            std::string text(n, '\0');
            ar.read_text(text.empty() ? nullptr : &text[0], n);
            break;
        }
        case 17:
            ReadComposite<std::string>(ar);
            break;
        case 18:
            ReadComposite<mv::name>(ar);
            break;
        case 19:
            ReadComposite<std::vector<float>>(ar);
            break;
        case 20:
            ReadComposite<std::vector<int>>(ar);
            break;
        case 21:
            ReadComposite<std::vector<std::string>>(ar);
            break;
        case 22:
            ReadComposite<mv::float44>(ar);
            break;
        default:
            ReadComposite<mv::fquat>(ar);
            break;
    }
}

void RunProgram(mv::msb_reader& ar, const uint8_t* ops, size_t count) {
    try {
        for (size_t i = 0; i < count; ++i) {
            RunOp(ar, ops[i]);
        }
        // Whatever is left is read as strings until the data runs out.
        for (;;) {
            ReadComposite<std::string>(ar);
        }
    } catch (const mv::x_eof&) {
        // Truncated data: the documented end of every read.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t op_count = std::min<size_t>(data[0] & 31, size - 1);
    const int shape = data[0] >> 5;
    const uint8_t* ops = data + 1;
    const uint8_t* bytes = ops + op_count;
    const size_t byte_count = size - 1 - op_count;

    // The same bytes through the source shapes the engine uses: memory, a trickling stream, a
    // read-ahead buffer of a few bytes, and the position counter of the package parser.
    switch (shape % 4) {
        case 0: {
            mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(bytes),
                                                    byte_count);
            mv::msb_reader ar(source);
            RunProgram(ar, ops, op_count);
            break;
        }
        case 1: {
            TrickleReader source(bytes, byte_count, 1 + (shape >> 2));
            mv::msb_reader ar(source);
            RunProgram(ar, ops, op_count);
            break;
        }
        case 2: {
            TrickleReader source(bytes, byte_count, 3);
            auto buffered = boost::make_shared<mv::buffered_reader>(source, 1 + (shape >> 2) * 7);
            mv::msb_reader ar(buffered);
            RunProgram(ar, ops, op_count);
            break;
        }
        default: {
            mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(bytes),
                                                    byte_count);
            auto counter = boost::make_shared<mv::track_position_reader>(source);
            mv::msb_reader ar(counter);
            RunProgram(ar, ops, op_count);
            FUZZ_CHECK(counter->position() <= byte_count);
            break;
        }
    }
    return 0;
}
