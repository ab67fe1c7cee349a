// The record/replay file bundle. Byte 0 gives the program length n (low 5 bits) and how many
// bytes the stream hands out per read (high 3 bits); bytes 1..n are operations (read or skip one
// of three files, opened on first use); everything after is used twice:
// - as a recorded stream played back: a refusal is x_data (a header missing or naming another
//   file) or x_eof (the stream ended inside a header); a read never reports more than asked nor
//   hands out a whole record header;
// - as the contents of the three files, recorded through a recording bundle while the program
//   runs, then played back by the same program: every read must give what the recording gave
//   (unless a file holds what may start a record header, which playback may cut differently).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/binary_reader.h"
#include "morvane/binary_writer.h"
#include "morvane/exception.h"
#include "morvane/file_bundle.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFiles = 3;
const char* const kNames[kFiles] = {"data/a.txt", "b.bin", "Temp/Levels/c.lvl"};
const char kMagic[] = "Chunk2.0";

// Hands out at most `mMaxPerCall` bytes per read; ends by answering 0.
class MemoryReader final : public mv::binary_reader {
public:
    MemoryReader(Bytes bytes, size_t max_per_call)
        : mBytes(std::move(bytes)), mMaxPerCall(max_per_call) {}
    size_t read(void* buffer, size_t n) override {
        const size_t count = std::min({n, mMaxPerCall, mBytes.size() - mPos});
        if (count > 0) {
            std::memcpy(buffer, mBytes.data() + mPos, count);
        }
        mPos += count;
        return count;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

private:
    Bytes mBytes;
    size_t mMaxPerCall;
    size_t mPos = 0;
};

class MemoryWriter final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        mBytes.insert(mBytes.end(), bytes, bytes + n);
        return n;
    }
    void flush() override {}
    Bytes mBytes;
};

bool IsTagDigit(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A whole record header: the magic and eight upper-case hexadecimal digits.
bool HoldsHeader(const Bytes& bytes) {
    for (size_t p = 0; p + 16 <= bytes.size(); ++p) {
        if (std::memcmp(bytes.data() + p, kMagic, 8) == 0 &&
            std::all_of(bytes.begin() + static_cast<long>(p) + 8,
                        bytes.begin() + static_cast<long>(p) + 16, IsTagDigit)) {
            return true;
        }
    }
    return false;
}

// Where a file holds what may begin a record header, playback may hand its bytes out in other
// pieces than the recording did, which a piece-by-piece comparison cannot allow for.
bool MayStartHeader(const Bytes& bytes) {
    return std::find(bytes.begin(), bytes.end(), static_cast<uint8_t>(kMagic[0])) != bytes.end();
}

// Runs the program on `bundle`; answers what every operation gave (one entry per operation).
std::vector<Bytes> Run(mv::file_bundle& bundle, const Bytes& program) {
    std::vector<Bytes> results;
    boost::shared_ptr<mv::binary_reader> readers[kFiles];
    for (uint8_t op : program) {
        const int file = (op >> 2) % kFiles;
        const size_t n = static_cast<size_t>(op >> 4) * 5;
        Bytes got;
        // Each file is opened once: a second reader of the same file would add to its record,
        // which playback cannot tell apart.
        if (!readers[file]) {
            readers[file] = mv::open_file(bundle, kNames[file]);
        } else if (op % 4 == 3) {
            // Like reads, a skip may move less than asked; ask again as skip_bytes does.
            size_t total = 0;
            while (total < n) {
                const size_t count = readers[file]->skip(n - total);
                FUZZ_CHECK(count <= n - total);
                if (count == 0) {
                    break;
                }
                total += count;
            }
            got.push_back(static_cast<uint8_t>(total));
        } else {
            // A read may deliver fewer bytes than asked; like the engine's whole-block reads,
            // ask again until the block is full or a read delivers nothing.
            got.assign(n + 1, 0xA5);
            size_t total = 0;
            while (total < n) {
                const size_t count = readers[file]->read(got.data() + total, n - total);
                FUZZ_CHECK(count <= n - total);
                if (count == 0) {
                    break;
                }
                total += count;
            }
            FUZZ_CHECK(got[n] == 0xA5);
            got.resize(total);
        }
        results.push_back(got);
    }
    return results;
}

void PlayBack(const Bytes& program, const Bytes& stream, size_t per_call) {
    const boost::shared_ptr<mv::file_bundle> bundle =
        mv::open_file_bundle(boost::make_shared<MemoryReader>(stream, per_call));
    FUZZ_CHECK(mv::is_bundled(*bundle));
    try {
        for (const Bytes& got : Run(*bundle, program)) {
            FUZZ_CHECK(!HoldsHeader(got));
        }
    } catch (const mv::x_data&) {
    } catch (const mv::x_eof&) {
    }
}

void RecordAndReplay(const Bytes& program, const Bytes& contents) {
    Bytes files[kFiles];
    for (size_t i = 0; i < contents.size(); ++i) {
        files[i % kFiles].push_back(contents[i]);
    }
    const mv::file_opener open = [&files](const char* name) {
        for (int i = 0; i < kFiles; ++i) {
            if (std::strcmp(name, kNames[i]) == 0) {
                return boost::shared_ptr<mv::binary_reader>(
                    boost::make_shared<MemoryReader>(files[i], files[i].size()));
            }
        }
        FUZZ_CHECK(false && "the bundle opened a file it was not asked for");
        return boost::shared_ptr<mv::binary_reader>();
    };
    const auto recording = boost::make_shared<MemoryWriter>();
    const boost::shared_ptr<mv::file_bundle> recorder = mv::create_file_bundle(open, recording);
    FUZZ_CHECK(!mv::is_bundled(*recorder));
    const std::vector<Bytes> recorded = Run(*recorder, program);

    if (std::any_of(std::begin(files), std::end(files), MayStartHeader)) {
        return;
    }
    const boost::shared_ptr<mv::file_bundle> player = mv::open_file_bundle(
        boost::make_shared<MemoryReader>(recording->mBytes, recording->mBytes.size()));
    FUZZ_CHECK(Run(*player, program) == recorded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t length = std::min<size_t>(data[0] & 31, size - 1);
    const size_t per_call = 1 + (size_t{1} << (data[0] >> 5)) / 2;
    const Bytes program(data + 1, data + 1 + length);
    const Bytes rest(data + 1 + length, data + size);
    PlayBack(program, rest, per_call);
    RecordAndReplay(program, rest);
    return 0;
}
