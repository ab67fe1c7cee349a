/*
 * Converts between the bytes of an input sequence and ZInput records. Read checks the version, the
 * header length and the record count in that order, and only then reserves storage and decodes.
 * Write emits the same layout with the version fixed at kVersion, so a version 0 sequence that is
 * read and written again comes out as version 1.
 */
#include "include_Z/Modes/InputSequence.h"

#include <boost/make_shared.hpp>

#include "morvane/iterator_reader.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Three directions, the charge time, the flag byte, then the buttons.
constexpr size_t MinRecordBytes(int version) {
    // With 14 buttons a version 0 record takes 20 bytes and a version 1 record 18.
    return 3 + 2 + 1 + (version == 0 ? ZInput::kNumButtons : ZInput::kNumButtons - 2);
}

}  // namespace

InputSequence::ReadResult InputSequence::Read(const uint8_t* bytes, size_t size,
                                              std::vector<ZInput>* out) {
    out->clear();
    if (bytes == nullptr || size == 0) {
        return ReadResult::kNoData;
    }
    const int version = bytes[0];
    if (version > kVersion) {
        ZOutputFunc("Cannot play inputs, invalid version number %d (expected %d or less).\n",
                    version, kVersion);
        return ReadResult::kBadVersion;
    }
    if (size < kHeaderBytes) {
        return ReadResult::kTruncated;
    }
    int32_t count = 0;
    for (int i = 0; i < 4; ++i) {
        count |= static_cast<int32_t>(static_cast<uint32_t>(bytes[1 + i]) << (8 * i));
    }
    // The product is taken in 64 bits so that a huge count cannot wrap below the limit. In version
    // 1, 23 bytes leave 18 after the header: a count of 1 passes, 2 is refused. Surplus bytes are
    // accepted.
    if (count < 0 || static_cast<uint64_t>(count) * MinRecordBytes(version) > size - kHeaderBytes) {
        return ReadResult::kBadCount;
    }
    ChunkReader reader;
    reader.Open(boost::make_shared<mv::iterator_reader<const char*>>(
        reinterpret_cast<const char*>(bytes + kHeaderBytes), size - kHeaderBytes));
    out->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        out->emplace_back(ZInput::kDirNeutral, false);
        // A true return means failure; the records already decoded are dropped along with the
        // broken one.
        if (out->back().ReadFromSEQFile(reader, version)) {
            out->clear();
            return ReadResult::kTruncated;
        }
    }
    return ReadResult::kOk;
}

bool InputSequence::Write(const std::string& path, const std::vector<ZInput>& inputs) {
    BufferedWriter writer(path, 1024, true);
    if (!writer.IO_OK()) {
        return false;
    }
    const int32_t count = static_cast<int32_t>(inputs.size());
    // Low byte first, matching the shifts in Read: a count of 300 is stored as 44, 1, 0, 0.
    const uint8_t head[kHeaderBytes] = {
        kVersion, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
        static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    writer.Write(head, kHeaderBytes);
    for (const ZInput& input : inputs) {
        input.WriteToSEQFile(writer);
    }
    return writer.Flush(0);
}

bool InputSequence::IsActive(const ZInput& input) {
    if (input.GetDir() != ZInput::kDirNeutral) {
        return true;
    }
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        if (input.GetButton(b) != ZInput::kUp) {
            return true;
        }
    }
    return false;
}
