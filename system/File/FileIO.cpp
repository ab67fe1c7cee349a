/*
 * Opens files through theVFS and wraps them as the engine library's input files and readers. An
 * input file holds a name and opens a new stream for each reader, so readers do not disturb each
 * other's position. Data flows from fread_ into a 64 KiB buffer and from there to the caller.
 * Failures to open or read surface as engine exceptions, except in fs_open, fs_open_impl and
 * qz_input_file, which return null when the open fails.
 */
#include "system/File/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/host.h"
#include "system/File/NamedInputFile.h"
#include "system/File/UniqueFile.h"
#include "system/VFS.h"
#include "system/ZOutput.h"

namespace {

constexpr size_t kBufferBytes = 65536;

[[noreturn]] void FailOpen(const std::string& name, const std::string& mode) {
    MV_FAIL(mv::x_file_open()) << boost::errinfo_file_name(name)
                               << boost::errinfo_file_open_mode(mode);
}

// A buffered reader over one file it owns; reading past the end is a failure, not a short read.
class fs_br final : public mv::binary_reader {
public:
    fs_br(const std::string& name, const std::string& mode, uint64_t offset)
        : mFile(theVFS.FOpen(name.c_str(), mode.c_str())) {
        if (!mFile) {
            FailOpen(name, mode);
        }
        // An offset beyond the end of a regular file is not refused here, since fseek allows it;
        // the first read then raises x_file_eof.
        if (offset != 0) {
            // A refused seek leaves the error flag clear, so its result is checked as well.
            if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max()) ||
                std::fseek(mFile.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
                std::ferror(mFile.get())) {
                FailOpen(name, mode);
            }
        }
    }

    // Returns at most what the buffer still holds, so one call can deliver less than n. With 100
    // bytes buffered and n = 300 it returns 100, and only the next call refills. Callers that need
    // all n bytes must loop.
    size_t read(void* buffer, size_t n) override {
        if (n == 0) {
            return 0;
        }
        // Refilling only an empty buffer means that no unread bytes are overwritten.
        if (mCount == 0) {
            mBuffer.resize(kBufferBytes);
            const size_t count = fread_(mBuffer.data(), 1, kBufferBytes, mFile.get());
            // The error flag is tested before the count, so that a failed read is reported as
            // x_file_read and not mistaken for the end of the file. A short but non-empty block is
            // normal near the end.
            if (std::ferror(mFile.get())) {
                MV_FAIL(mv::x_file_read()) << boost::errinfo_api_function("fread");
            }
            if (count == 0) {
                MV_FAIL(mv::x_file_eof());
            }
            mPosition = 0;
            mCount = count;
        }
        const size_t k = n < mCount ? n : mCount;
        std::copy(mBuffer.data() + mPosition, mBuffer.data() + mPosition + k,
                  static_cast<unsigned char*>(buffer));
        mPosition += k;
        mCount -= k;
        return k;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

private:
    UniqueFile mFile;
    std::vector<unsigned char> mBuffer;
    size_t mPosition = 0;
    size_t mCount = 0;
};

// Keeps the size measured by fs_input_file, so size() does not follow later changes to the file.
// The name is opened again, with the same mode, for each reader.
class input_file_ final : public NamedInputFile {
public:
    input_file_(const std::string& name, const std::string& mode, uint64_t size)
        : NamedInputFile(name), mMode(mode), mSize(size) {}

    uint64_t size() const override { return mSize; }
    boost::shared_ptr<mv::binary_reader> open_read(unsigned long offset) override {
        return boost::make_shared<fs_br>(FileName(), mMode, offset);
    }

private:
    std::string mMode;
    uint64_t mSize;
};

// Leaves opening and measuring to the engine's own file input file and adds the remembered name
// and the buffering.
class input_file_impl final : public NamedInputFile {
public:
    explicit input_file_impl(const std::string& name)
        : NamedInputFile(name), mFile(mv::file_input_file(name, "rb")) {}

    uint64_t size() const override { return mFile->size(); }
    boost::shared_ptr<mv::binary_reader> open_read(unsigned long offset) override {
        return boost::make_shared<mv::buffered_reader>(mFile->open_read(offset), kBufferBytes);
    }

private:
    boost::shared_ptr<mv::input_file> mFile;
};

}  // namespace

FILE* fs_open(const char* path, const char* mode) {
    return theVFS.FOpen(path, mode);
}

FILE* fs_open_impl(const char* path, const char* mode) {
    FILE* file = std::fopen(path, mode);
    // The trace line is written for failed opens too, with a null pointer in the brackets.
    ZOutputFunc("FILE OPEN: %s [%p]\n", path, static_cast<void*>(file));
    return file;
}

size_t fread_(void* buffer, size_t size, size_t count, FILE* file) {
    // The scope object lives until after fread has returned, so the loading bracket covers the
    // whole read.
    const mv::loading_scope loading;
    return std::fread(buffer, size, count, file);
}

std::string fs_full_name(const char* path) {
    return path;
}

boost::shared_ptr<mv::input_file> qz_input_file(const std::string& path) {
    // The probe only answers whether the file opens now and is closed at once. Readers open the
    // path again later, so that open can still fail.
    FILE* probe = fs_open(path.c_str(), "rb");
    if (probe == nullptr) {
        return boost::shared_ptr<mv::input_file>();
    }
    std::fclose(probe);
    return boost::make_shared<input_file_impl>(path);
}

std::string file_name(const mv::input_file& file) {
    // The cast gives null for input files not derived from NamedInputFile, and those yield the
    // empty string.
    const auto* named = dynamic_cast<const NamedInputFile*>(&file);
    return named != nullptr ? named->FileName() : std::string();
}

boost::shared_ptr<mv::binary_reader> fs_binary_reader(const char* path, const char* mode) {
    return boost::make_shared<fs_br>(path, mode, 0);
}

boost::shared_ptr<mv::binary_reader> fs_binary_reader(const std::string& path, const char* mode) {
    return fs_binary_reader(path.c_str(), mode);
}

boost::shared_ptr<mv::input_file> fs_input_file(const char* path, const char* mode) {
    // This stream serves only to check and measure the file; it closes when the function returns
    // or throws.
    const UniqueFile file(theVFS.FOpen(path, mode));
    if (!file) {
        FailOpen(path, mode);
    }
    std::fseek(file.get(), 0, SEEK_END);
    const long end = std::ftell(file.get());
    // An empty file and a failed ftell, which returns -1, both give size 0.
    return boost::make_shared<input_file_>(path, mode, end > 0 ? static_cast<uint64_t>(end) : 0);
}

boost::shared_ptr<mv::input_file> fs_input_file(const std::string& path, const char* mode) {
    return fs_input_file(path.c_str(), mode);
}
