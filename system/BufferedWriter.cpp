/*
 * Collects written bytes in memory and hands them to stdio in one go. Write only appends;
 * WritePending empties the buffer into the file, called either by Flush, which also pads and
 * closes, or by the destructor. Only Flush reports failures, so a caller who must know the outcome
 * has to call it.
 */
#include "system/BufferedWriter.h"

#include "system/File/FileIO.h"

void BufferedWriter::FileCloser::operator()(FILE* file) const {
    std::fclose(file);
}

BufferedWriter::BufferedWriter(const std::string& path, uint32_t initialCapacity, bool direct)
    : mFile(direct ? fs_open_impl(path.c_str(), "wb") : fs_open(path.c_str(), "wb")) {
    if (mFile && initialCapacity != 0) {
        mPending.reserve(initialCapacity);
    }
}

BufferedWriter::~BufferedWriter() {
    if (mFile) {
        WritePending();
    }
}

bool BufferedWriter::IO_OK() const {
    return mFile != nullptr;
}

void BufferedWriter::Write(const void* bytes, uint32_t count) {
    if (!mFile || count == 0) {
        return;
    }
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    // The vector doubles its capacity when full, so many small writes stay cheap.
    mPending.insert(mPending.end(), begin, begin + count);
    mWritten += count;
}

bool BufferedWriter::WritePending() {
    bool ok = true;
    if (!mPending.empty()) {
        ok = std::fwrite(mPending.data(), 1, mPending.size(), mFile.get()) == mPending.size();
    }
    // The flush stands left of the && so that it runs even after a short write.
    ok = std::fflush(mFile.get()) == 0 && ok;
    mPending.clear();
    return ok;
}

bool BufferedWriter::Flush(uint32_t block) {
    if (!mFile) {
        return false;
    }
    bool ok = WritePending();
    if (block > 0) {
        long length = -1;
        if (std::fseek(mFile.get(), 0, SEEK_END) == 0) {
            length = std::ftell(mFile.get());
        }
        if (length >= 0) {
            // With block 64, a length of 100 gets 28 zeros (64 - 36) and ends at 128; a length of
            // 128 gets a full 64.
            const std::vector<uint8_t> zeros(block - static_cast<uint64_t>(length) % block, 0);
            ok = std::fwrite(zeros.data(), 1, zeros.size(), mFile.get()) == zeros.size() && ok;
        } else {
            ok = false;
        }
    }
    // release() empties mFile, so the file is not closed twice and later calls find no open file.
    ok = std::fclose(mFile.release()) == 0 && ok;
    mPending.shrink_to_fit();
    return ok;
}
