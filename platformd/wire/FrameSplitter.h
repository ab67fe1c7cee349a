#pragma once
// Cuts a byte stream into frame bodies. Bytes arrive in any pieces; each complete body is handed
// out once. A length above the limit (or zero) makes the splitter fail for good: the stream can
// no longer be trusted, so its owner closes the connection.

#include <cstddef>
#include <cstdint>
#include <vector>

class FrameSplitter final {
public:
    explicit FrameSplitter(uint32_t maxBodyBytes) : mMaxBodyBytes(maxBodyBytes) {}

    void Append(const uint8_t* data, size_t size);
    // Moves the next complete body into `body`; false when none is complete (or after a failure).
    bool Next(std::vector<uint8_t>* body);
    bool Failed() const { return mFailed; }
    size_t Buffered() const { return mBuffer.size() - mStart; }

private:
    uint32_t mMaxBodyBytes;
    std::vector<uint8_t> mBuffer;
    size_t mStart = 0;
    bool mFailed = false;
};
