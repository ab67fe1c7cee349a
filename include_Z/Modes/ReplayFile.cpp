/*
 * Turns a match's per-frame records into a replay file and back. Write puts out the header, the
 * records and the optional log in one pass through a buffered writer. Read wraps the caller's
 * bytes in a chunk reader, settles the byte order from the tag, checks version and count, and then
 * fills the output record by record, reporting the first problem it meets.
 */
#include "include_Z/Modes/ReplayFile.h"

#include <boost/make_shared.hpp>

#include "morvane/iterator_reader.h"
#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

namespace {

// The smallest input-sequence record of version 1: three directions, the charge time, the flag
// byte and 12 buttons.
constexpr size_t kMinSequenceRecordBytes = 3 + 2 + 1 + 12;

// Splitting the value by shifts gives the same file bytes whatever the byte order of the machine.
void WriteLE32(BufferedWriter* writer, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    writer->Write(bytes, 4);
}

}  // namespace

bool ReplayFile::Write(const std::string& path, const std::vector<TwoInputsPlus>& records,
                       const std::vector<std::string>& netLog) {
    // The size passed here covers header and records but not the log: 3600 records make 7 + 16 *
    // 3600 = 57607 bytes.
    BufferedWriter writer(path, static_cast<uint32_t>(kHeaderBytes + kRecordBytes * records.size()),
                          true);
    if (!writer.IO_OK()) {
        return false;
    }
    const uint8_t head[3] = {static_cast<uint8_t>(kTag & 0xFF), static_cast<uint8_t>(kTag >> 8),
                             kVersion};
    writer.Write(head, 3);
    WriteLE32(&writer, static_cast<uint32_t>(records.size()));
    for (const TwoInputsPlus& record : records) {
        record.p1.WriteToReplayFile(writer);
        record.p2.WriteToReplayFile(writer);
        WriteLE32(&writer, static_cast<uint32_t>(record.slotOpSeed));
        WriteLE32(&writer, static_cast<uint32_t>(record.soundSeed));
    }
    if (!netLog.empty()) {
        const std::string heading = "\n\nGGPO log:\n\n";
        writer.Write(heading.data(), static_cast<uint32_t>(heading.size()));
        for (const std::string& line : netLog) {
            writer.Write(line.data(), static_cast<uint32_t>(line.size()));
            writer.Write("\n", 1);
        }
    }
    // The single writes above are not checked; the result is the one Flush gives.
    return writer.Flush(0);
}

ReplayFile::ReadResult ReplayFile::Read(const uint8_t* bytes, size_t size, Form form,
                                        std::vector<TwoInputsPlus>* out) {
    out->clear();
    if (bytes == nullptr || size == 0) {
        return ReadResult::kNoData;
    }
    ChunkReader reader;
    reader.Open(boost::make_shared<mv::iterator_reader<const char*>>(
        reinterpret_cast<const char*>(bytes), size));
    uint16_t tag = 0;
    if (reader.Read(&tag, 2) != 2) {
        return ReadResult::kNoData;
    }
    // The byte order has to be settled before the count, the first multi-byte value after the tag.
    // The version between them is a single byte and reads the same either way.
    reader.mByteSwap = tag != kTag;
    uint8_t version = 0;
    if (reader.Read(&version, 1) != 1 || version != kVersion) {
        return ReadResult::kBadVersion;
    }
    uint32_t count = 0;
    if (reader.Read(&count, 4) != 4) {
        return ReadResult::kTruncated;
    }
    // Cannot wrap below zero, because the reads above have already taken seven bytes.
    const uint64_t available = size - kHeaderBytes;
    const uint64_t least = form == Form::kReplay ? kRecordBytes : 2 * kMinSequenceRecordBytes;
    // Checked before the resize, so a false count cannot cause a huge allocation. With 100 bytes,
    // 93 remain: five replay records need 80 and pass, six need 96 and fail. The product is formed
    // in 64 bits, where a 32-bit count cannot overflow it.
    if (static_cast<uint64_t>(count) * least > available) {
        return ReadResult::kBadCount;
    }
    out->resize(count);
    for (TwoInputsPlus& record : *out) {
        bool shortRead = false;
        if (form == Form::kReplay) {
            // The record readers return true when they run short. The |= still makes the later
            // reads of the record run after a failure.
            shortRead |= record.p1.ReadFromReplayFile(reader);
            shortRead |= record.p2.ReadFromReplayFile(reader);
            shortRead |= reader.Read(&record.slotOpSeed, 4) != 4;
            shortRead |= reader.Read(&record.soundSeed, 4) != 4;
        } else {
            shortRead |= record.p1.ReadFromSEQFile(reader, 1);
            shortRead |= record.p2.ReadFromSEQFile(reader, 1);
        }
        if (shortRead) {
            out->clear();
            return ReadResult::kTruncated;
        }
    }
    return ReadResult::kOk;
}
