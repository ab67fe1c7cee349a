/*
 * Lets several readers share one open stream. Each HeldReader keeps its own position, and
 * SharedStream records which reader the stream's real position belongs to, so a seek is needed
 * only when that changes. HeldInputFile hands out such readers behind a 64 KiB buffer. The stream
 * stays open as long as the input file or one of its readers holds the shared state.
 */
#include "system/File/HeldInputFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <limits>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/exception.h"
#include "system/File/FileIO.h"
#include "system/File/NamedInputFile.h"
#include "system/LoadingAnimationScoped.h"

namespace {

constexpr size_t kReadBufferBytes = 65536;

// The held stream and which reader last moved it.
struct SharedStream {
    boost::shared_ptr<FILE> stream;
    // Compared by address and never dereferenced. Null means that the stream position matches no
    // reader, so the next read must seek.
    const void* lastReader = nullptr;
};

class HeldReader final : public mv::binary_reader {
public:
    HeldReader(const boost::shared_ptr<SharedStream>& shared, uint64_t position, uint64_t size)
        : mShared(shared), mPosition(position), mSize(size) {}

    size_t read(void* buffer, size_t n) override {
        // The position never exceeds the size: open_read refuses larger offsets, and read and skip
        // clamp their steps. The subtraction therefore cannot wrap. At the end, read returns 0
        // instead of raising an error.
        const uint64_t left = mSize - mPosition;
        if (n > left) {
            n = static_cast<size_t>(left);
        }
        if (n == 0) {
            return 0;
        }
        FILE* stream = mShared->stream.get();
        // If A has read bytes 0 to 99 and B then reads, A's next read seeks back to 100. A reader
        // that goes on alone does not seek.
        if (mShared->lastReader != this) {
            if (std::fseek(stream, static_cast<long>(mPosition), SEEK_SET) != 0) {
                MV_FAIL(mv::x_file_seek()) << boost::errinfo_api_function("fseek");
            }
            mShared->lastReader = this;
        }
        const GameState::LoadingAnimationScoped loading;
        const size_t count = fread_(buffer, 1, n, stream);
        if (count == 0 && std::ferror(stream)) {
            // The error flag is sticky and the stream is shared, so it is cleared to keep this
            // failure from being blamed on a later read. The position after a failed read is
            // uncertain, hence the reset of lastReader.
            std::clearerr(stream);
            mShared->lastReader = nullptr;
            MV_FAIL(mv::x_file_read()) << boost::errinfo_api_function("fread");
        }
        mPosition += count;
        return count;
    }
    size_t skip(size_t n) override {
        const uint64_t left = mSize - mPosition;
        if (n > left) {
            n = static_cast<size_t>(left);
        }
        mPosition += n;
        // Only the stored position moves; forgetting the last reader makes the next read seek
        // there. At position 90 of 100, skip(20) returns 10 and stops at 100.
        mShared->lastReader = nullptr;
        return n;
    }

    ~HeldReader() {
        // A later reader may be allocated at this same address. Without the reset it would pass
        // for the last reader and read from the wrong position.
        if (mShared->lastReader == this) {
            mShared->lastReader = nullptr;
        }
    }

private:
    boost::shared_ptr<SharedStream> mShared;
    uint64_t mPosition;
    uint64_t mSize;
};

class HeldInputFile final : public NamedInputFile {
public:
    HeldInputFile(const boost::shared_ptr<SharedStream>& shared, const std::string& fileName,
                  uint64_t size)
        : NamedInputFile(fileName), mShared(shared), mSize(size) {}

    uint64_t size() const override { return mSize; }

    boost::shared_ptr<mv::binary_reader> open_read(unsigned long offset) override {
        // An offset equal to the size is allowed and gives a reader that is already at its end.
        if (offset > mSize) {
            MV_FAIL(mv::x_file_eof()) << boost::errinfo_file_name(FileName());
        }
        return boost::make_shared<mv::buffered_reader>(
            boost::make_shared<HeldReader>(mShared, offset, mSize), kReadBufferBytes);
    }

private:
    boost::shared_ptr<SharedStream> mShared;
    uint64_t mSize;
};

}  // namespace

boost::shared_ptr<mv::input_file> held_input_file(const boost::shared_ptr<FILE>& stream,
                                                  const std::string& fileName) {
    struct stat status {};
    // Sizes above the range of long are refused because HeldReader passes its position to fseek as
    // a long.
    if (!stream || fstat(fileno(stream.get()), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uint64_t>(status.st_size) >
            static_cast<uint64_t>(std::numeric_limits<long>::max())) {
        return boost::shared_ptr<mv::input_file>();
    }
    auto shared = boost::make_shared<SharedStream>();
    shared->stream = stream;
    return boost::make_shared<HeldInputFile>(shared, fileName,
                                             static_cast<uint64_t>(status.st_size));
}
