/*
 * Serves reads from one fixed buffer that is refilled from a file or an engine stream. The buffer
 * is a window onto the source: it covers the offsets from mWindowEnd - mBufferFill up to
 * mWindowEnd, and mBufferPos is the next unread byte inside it. Open fills the window at once,
 * Read refills it as soon as it is used up, and an empty window therefore means that there is no
 * more data. The typed reads all go through ReadInOrder, which reverses bytes when asked and
 * otherwise copies straight through.
 */
#include "system/ChunkReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "system/File/FileIO.h"

namespace {

constexpr uint32_t kDefaultBufferSize = 65536;

}  // namespace

void ChunkReader::FileCloser::operator()(FILE* file) const {
    std::fclose(file);
}

ChunkReader::ChunkReader() : ChunkReader(kDefaultBufferSize) {}

ChunkReader::ChunkReader(uint32_t bufferSize)
    : mBuffer(std::make_unique<uint8_t[]>(bufferSize)), mBufferSize(bufferSize) {}

ChunkReader::~ChunkReader() = default;

void ChunkReader::Open(const std::string& path) {
    Close();
    mFile.reset(fs_open(path.c_str(), "rb"));
    if (!mFile) {
        return;
    }
    mFileName = path;
    FillBuffer();
}

void ChunkReader::Open(const boost::shared_ptr<mv::binary_reader>& stream) {
    Close();
    mSource = stream;
    if (mSource) {
        FillBuffer();
    }
}

// Resets the window together with the source, since Open counts offsets from 0 again. The buffer
// itself is kept for the next source.
void ChunkReader::Close() {
    mFile.reset();
    mFileName.clear();
    mSource.reset();
    mBufferPos = 0;
    mBufferFill = 0;
    mWindowEnd = 0;
}

bool ChunkReader::FileExists() const {
    return mSource || mFile;
}

uint32_t ChunkReader::GetPosition() const {
    // Window start plus the place inside it: after a first fill of 65536 bytes and a read of 100,
    // this is 65536 - 65536 + 100 = 100.
    return static_cast<uint32_t>(mWindowEnd - mBufferFill + mBufferPos);
}

void ChunkReader::SetPosition(uint32_t offset) {
    const uint64_t windowStart = mWindowEnd - mBufferFill;
    if (offset >= windowStart && offset < mWindowEnd) {
        mBufferPos = static_cast<uint32_t>(offset - windowStart);
        return;
    }
    if (mFile) {
        if (std::fseek(mFile.get(), static_cast<long>(offset), SEEK_SET) != 0) {
            // Nothing sensible to serve from an unknown position: the reader ends here.
            mBufferPos = 0;
            mBufferFill = 0;
            return;
        }
        // FillBuffer adds what it obtains to mWindowEnd, so setting it to the offset first makes
        // the new window start exactly there.
        mWindowEnd = offset;
        FillBuffer();
        return;
    }
    // A stream cannot go back; forwards it is read on until the window holds the offset.
    while (mSource && mBufferFill != 0 && offset >= mWindowEnd) {
        FillBuffer();
    }
    // For a stream, an offset before the window fails this test and the position stays as it was.
    if (offset >= mWindowEnd - mBufferFill && offset < mWindowEnd) {
        mBufferPos = static_cast<uint32_t>(offset - (mWindowEnd - mBufferFill));
    }
}

uint64_t ChunkReader::FillBuffer() {
    size_t obtained = 0;
    if (mSource) {
        try {
            obtained = mSource->read(mBuffer.get(), mBufferSize);
        } catch (const mv::x_eof&) {
            // Buffered engine streams report their end as a failure; here it is just the end.
            obtained = 0;
        }
    } else if (mFile) {
        obtained = fread_(mBuffer.get(), 1, mBufferSize, mFile.get());
    }
    // The fill must not exceed the buffer, because Read copies up to mBufferFill without another
    // check.
    obtained = std::min<size_t>(obtained, mBufferSize);
    mBufferPos = 0;
    mBufferFill = obtained;
    mWindowEnd += obtained;
    return mBufferFill;
}

uint32_t ChunkReader::Read(void* bytes, uint32_t count) {
    if (count == 0 || mBufferFill == 0) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(bytes);
    uint32_t stored = 0;
    while (stored < count) {
        const uint64_t available = mBufferFill - mBufferPos;
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(available, count - stored));
        std::memcpy(out + stored, mBuffer.get() + mBufferPos, take);
        stored += take;
        mBufferPos += take;
        // Refills even when the request is already satisfied, which keeps the rule that an empty
        // window means the end. With 10 bytes left, a read of 25 takes 10, refills and takes 15
        // more.
        if (mBufferPos == mBufferFill && FillBuffer() == 0) {
            break;
        }
    }
    return stored;
}

uint32_t ChunkReader::ReadInOrder(void* bytes, uint32_t elementSize, uint32_t elementCount) {
    // Multiplied in 64 bits: 65536 elements of 65536 bytes would wrap to 0 in 32 bits and pass as
    // an empty read.
    const uint64_t total = static_cast<uint64_t>(elementSize) * elementCount;
    if (total > UINT32_MAX) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(bytes);
    if (!mByteSwap || elementSize < 2) {
        return Read(out, static_cast<uint32_t>(total));
    }
    // Byte j of element e goes to e * s + (s - 1 - j); a short last element fills only the
    // places its bytes belong to, so each element passes through a scratch copy.
    uint8_t small[8];
    std::vector<uint8_t> large;
    uint8_t* element = small;
    if (elementSize > sizeof(small)) {
        large.resize(elementSize);
        element = large.data();
    }
    uint32_t stored = 0;
    for (uint32_t e = 0; e < elementCount; ++e) {
        const uint32_t got = Read(element, elementSize);
        uint8_t* target = out + static_cast<size_t>(e) * elementSize;
        for (uint32_t j = 0; j < got; ++j) {
            // The bytes 01 02 03 04 are stored as 04 03 02 01. If only two of four arrive, they go
            // to places 3 and 2, and places 0 and 1 keep what the caller had there.
            target[elementSize - 1 - j] = element[j];
        }
        stored += got;
        if (got < elementSize) {
            break;
        }
    }
    return stored;
}

uint32_t ChunkReader::ReadWholeElements(void* values, uint32_t elementSize, uint32_t count) {
    // A count of 10 for 4-byte values gives 2 elements, so 8 bytes are read and the other 2 stay
    // unread in the source.
    const uint32_t elements = count / elementSize;
    if (elements == 0) {
        return 0;
    }
    return ReadInOrder(values, elementSize, elements);
}

uint32_t ChunkReader::Read(uint32_t* values, uint32_t count) {
    return ReadWholeElements(values, sizeof(*values), count);
}

uint32_t ChunkReader::Read(int32_t* values, uint32_t count) {
    return ReadWholeElements(values, sizeof(*values), count);
}

uint32_t ChunkReader::Read(float* values, uint32_t count) {
    return ReadWholeElements(values, sizeof(*values), count);
}

uint32_t ChunkReader::Read(uint16_t* values, uint32_t count) {
    return ReadWholeElements(values, sizeof(*values), count);
}

uint32_t ChunkReader::Read(int16_t* values, uint32_t count) {
    return ReadWholeElements(values, sizeof(*values), count);
}
