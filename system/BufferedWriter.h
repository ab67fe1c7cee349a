#pragma once
// Writer of the game's binary data files: everything written is kept in memory and reaches the
// file in one write when the writer is flushed or destroyed. A writer whose file did not open
// ignores writes. Main thread only.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class BufferedWriter final {
public:
    // Opens `path` for writing: with `direct` by plain stdio, otherwise through the game's file
    // lookup. `initialCapacity` bytes are reserved once the file is open.
    BufferedWriter(const std::string& path, uint32_t initialCapacity, bool direct);
    // Writes what is still pending when the file is open.
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    // The file is open.
    bool IO_OK() const;
    void Write(const void* bytes, uint32_t count);
    // Bytes written since the file was opened; 0 when it did not open. Lets
    // writers of files with inner offsets learn where a record begins.
    uint64_t GetPosition() const { return mWritten; }
    // Writes the pending bytes, pads the file with 1 to `block` zero bytes up to the next whole
    // multiple of `block` (a whole block when already a multiple; nothing for 0) and closes it.
    // Returns false when any write failed.
    bool Flush(uint32_t block);

private:
    struct FileCloser {
        void operator()(FILE* file) const;
    };

    bool WritePending();

    std::vector<uint8_t> mPending;
    uint64_t mWritten = 0;
    std::unique_ptr<FILE, FileCloser> mFile;
};
