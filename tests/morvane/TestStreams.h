#pragma once
// Streams for the engine library's tests: a memory source that records each request and can cap
// how much one call delivers, and a memory sink that can cap how much one call takes.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/binary_writer.h"

class RecordingReader final : public mv::binary_reader {
public:
    explicit RecordingReader(std::string bytes, size_t max_per_call = ~size_t(0))
        : mBytes(std::move(bytes)), mMaxPerCall(max_per_call) {}

    size_t read(void* buffer, size_t n) override {
        requests.push_back(n);
        const size_t count = std::min({n, mMaxPerCall, mBytes.size() - mPos});
        if (count > 0) {  // a zero-size request may come with a null buffer
            std::memcpy(buffer, mBytes.data() + mPos, count);
        }
        mPos += count;
        return count;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

    size_t position() const { return mPos; }
    std::vector<size_t> requests;

private:
    std::string mBytes;
    size_t mMaxPerCall;
    size_t mPos = 0;
};

class RecordingWriter final : public mv::binary_writer {
public:
    explicit RecordingWriter(size_t max_per_call = ~size_t(0)) : mMaxPerCall(max_per_call) {}

    size_t write(const void* buffer, size_t n) override {
        writes.push_back(n);
        const size_t count = std::min(n, mMaxPerCall);
        bytes.append(static_cast<const char*>(buffer), count);
        return count;
    }
    void flush() override { ++flushes; }

    std::string bytes;
    std::vector<size_t> writes;
    int flushes = 0;

private:
    size_t mMaxPerCall;
};

// Bytes from a list of values 0..255.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// Everything left in `reader`, read in small pieces until it returns 0.
inline std::string ReadAll(mv::binary_reader& reader) {
    std::string out;
    char chunk[3];
    while (size_t count = reader.read(chunk, sizeof(chunk))) {
        out.append(chunk, count);
    }
    return out;
}

// Heap blocks for in-memory file caches, freed with their last holder.
inline boost::shared_ptr<void> HeapAllocate(int size) {
    std::shared_ptr<char[]> bytes(new char[size > 0 ? size : 1]);
    return boost::shared_ptr<void>(bytes.get(), [bytes](void*) {});
}
