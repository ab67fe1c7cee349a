#pragma once
// Buffered reader of the game's binary data files. Reads in blocks of its buffer size (64 KiB by
// default) from a game file or from an engine stream, and serves typed reads from memory. Typed
// reads reverse the bytes of every element while mByteSwap is set (replays written on a machine
// of the other byte order). Reads past the end return what was obtained; a reader whose file did
// not open reads 0 bytes. Main thread only.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

namespace mv {
class binary_reader;
}

class ChunkReader final {
public:
    ChunkReader();
    explicit ChunkReader(uint32_t bufferSize);
    ~ChunkReader();
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // Opens a game file (through fs_open) and fills the buffer. A file or stream still attached
    // is closed first; when the file does not open, the reader has no data.
    void Open(const std::string& path);
    // Reads from `stream` instead of a file; a null stream leaves the reader without data.
    void Open(const boost::shared_ptr<mv::binary_reader>& stream);
    void Close();

    // A stream or a file is attached.
    bool FileExists() const;
    // The name of the open file; empty for a stream or a closed reader.
    const std::string& GetFileName() const { return mFileName; }
    // Offset of the next unread byte from the start of the file (or of the stream).
    uint32_t GetPosition() const;
    // Moves within the buffered window without touching the file, else seeks and refills. A
    // stream can only move forwards past its window (by reading on).
    void SetPosition(uint32_t offset);

    // Copies up to `count` bytes as they are; returns the number stored.
    uint32_t Read(void* bytes, uint32_t count);
    // Typed reads take a byte count, rounded down to whole elements, and return bytes stored.
    uint32_t Read(uint32_t* values, uint32_t count);
    uint32_t Read(int32_t* values, uint32_t count);
    uint32_t Read(float* values, uint32_t count);
    uint32_t Read(uint16_t* values, uint32_t count);
    uint32_t Read(int16_t* values, uint32_t count);
    // Reads elementSize * elementCount bytes, reversing each element while mByteSwap is set.
    // Returns 0 when the product does not fit 32 bits.
    uint32_t ReadInOrder(void* bytes, uint32_t elementSize, uint32_t elementCount);

    // Refills the buffer from the source now, dropping what was buffered; returns the new fill.
    uint64_t FillBuffer();

    // Set by callers that know the data was written in the other byte order; survives Close.
    bool mByteSwap = false;

private:
    struct FileCloser {
        void operator()(FILE* file) const;
    };

    uint32_t ReadWholeElements(void* values, uint32_t elementSize, uint32_t count);

    std::unique_ptr<uint8_t[]> mBuffer;
    uint32_t mBufferSize = 0;
    uint32_t mBufferPos = 0;
    uint64_t mBufferFill = 0;
    std::unique_ptr<FILE, FileCloser> mFile;
    boost::shared_ptr<mv::binary_reader> mSource;
    std::string mFileName;
    // Offset just past the buffered window, counted from the start of the file or stream.
    uint64_t mWindowEnd = 0;
};
