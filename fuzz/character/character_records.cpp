// Character data records over arbitrary bytes: byte 0 picks the record (slot-op chain, motion,
// hit) and the ChunkReader's buffer size, the rest is the record. A short or malformed record is
// the documented false result. A record that reads must write back to bytes that read back whole
// and write back identically.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZMotion.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

namespace {

constexpr uint32_t kBufferSizes[] = {1, 3, 8, 64, 65536};

template <class Record>
std::vector<uint8_t> Write(const Record& record, const fuzz::ScratchFile& scratch) {
    {
        BufferedWriter writer(scratch.Path(), 64, true);
        record.WriteToFile(writer);
        FUZZ_CHECK(writer.Flush(0));
    }
    return fuzz::ReadFile(scratch.Path());
}

// Reads one record of type Record from the bytes; when it reads, checks the round trip.
template <class Record>
void RoundTrip(const uint8_t* data, size_t size, uint32_t bufferSize,
               const fuzz::ScratchFile& scratch) {
    mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(data), size);
    ChunkReader reader(bufferSize);
    reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
    Record record;
    if (!record.ReadFromFile(reader)) {
        return;
    }
    FUZZ_CHECK(reader.GetPosition() <= size);
    const std::vector<uint8_t> first = Write(record, scratch);
    // The first write may differ from the input: reserved flag bits come back cleared, and a
    // projectile flag over the no-projectile value drops the value. The written form is canonical.
    ChunkReader again(bufferSize);
    again.Open(scratch.Path());
    Record copy;
    FUZZ_CHECK(copy.ReadFromFile(again));
    FUZZ_CHECK(again.GetPosition() == first.size());
    again.Close();
    FUZZ_CHECK(Write(copy, scratch) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::ScratchFile scratch("character_records");
    if (size == 0) {
        return 0;
    }
    const uint32_t bufferSize =
        kBufferSizes[(data[0] >> 2) % (sizeof(kBufferSizes) / sizeof(kBufferSizes[0]))];
    try {
        switch (data[0] % 3) {
            case 0:
                RoundTrip<SlotOpChain>(data + 1, size - 1, bufferSize, scratch);
                break;
            case 1:
                RoundTrip<ZMotion>(data + 1, size - 1, bufferSize, scratch);
                break;
            default:
                RoundTrip<HitInfo>(data + 1, size - 1, bufferSize, scratch);
                break;
        }
    } catch (const mv::x_exception&) {
        // A stream failure the engine reports through its own family.
    }
    return 0;
}
