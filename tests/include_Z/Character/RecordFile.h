#pragma once
// Round trips of binary records through the game's own writer and reader, via a temp file.

#include <functional>
#include <memory>
#include <string>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

class RecordFile final {
public:
    // The bytes `write` produces through a BufferedWriter.
    std::string Write(const std::function<void(BufferedWriter&)>& write) const {
        const std::string path = mDir.file("written.bin");
        {
            BufferedWriter writer(path, 256, true);
            write(writer);
        }
        return mDir.read("written.bin");
    }

    // A reader over `bytes`.
    std::unique_ptr<ChunkReader> Reader(const std::string& bytes) const {
        auto reader = std::make_unique<ChunkReader>();
        reader->Open(mDir.write("read.bin", bytes));
        return reader;
    }

private:
    TempDir mDir;
};
