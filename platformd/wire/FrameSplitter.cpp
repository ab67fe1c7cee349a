/*
 * Collects stream bytes and cuts them at each length prefix. After an Append, the owner calls Next
 * until it returns false, then checks Failed().
 */
#include "platformd/wire/FrameSplitter.h"

#include "platformd/wire/Frame.h"

void FrameSplitter::Append(const uint8_t* data, size_t size) {
    if (mFailed) {
        return;
    }
    // Drop what was handed out before growing, so the buffer holds at most one frame plus a read.
    if (mStart > 0) {
        mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(mStart));
        mStart = 0;
    }
    mBuffer.insert(mBuffer.end(), data, data + size);
}

bool FrameSplitter::Next(std::vector<uint8_t>* body) {
    if (mFailed || Buffered() < frame::kLengthBytes) {
        return false;
    }
    const uint8_t* head = mBuffer.data() + mStart;
    // Bytes 10 01 00 00 in hex give 272.
    const uint32_t length = uint32_t{head[0]} | (uint32_t{head[1]} << 8) |
                            (uint32_t{head[2]} << 16) | (uint32_t{head[3]} << 24);
    // The lower bound means a body handed out always holds a full header.
    if (length < frame::kHeaderBytes || length > mMaxBodyBytes) {
        mFailed = true;
        return false;
    }
    // mStart stays on the length, so a later call parses it again.
    if (Buffered() - frame::kLengthBytes < length) {
        return false;
    }
    body->assign(head + frame::kLengthBytes, head + frame::kLengthBytes + length);
    mStart += frame::kLengthBytes + length;
    return true;
}
