#pragma once
// The replay file: the tag bytes 0x31 0x30 (12337 as a little-endian u16, which doubles as the
// byte-order mark), version 2, the record count (u32), then one record a frame: player 1's and
// player 2's inputs in the 4-byte replay form and the slot-op and sound-choice seeds (i32), 16
// bytes in all.
// Online replays end with the netcode log, which readers ignore. Replays are shared between
// players, so the reader checks the record count against the bytes present before it reads a
// record. The reader also takes the script's sequence form, where each record holds two
// input-sequence records of version 1 and no seeds. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/TwoInputsPlus.h"

class ReplayFile final {
public:
    static constexpr uint16_t kTag = 12337;
    static constexpr uint8_t kVersion = 2;
    static constexpr size_t kHeaderBytes = 7;
    static constexpr size_t kRecordBytes = 2 * ZInput::kReplaySize + 2 * sizeof(int32_t);

    enum class Form { kReplay, kSequence };
    enum class ReadResult {
        kOk,
        kNoData,      // nothing to read
        kBadVersion,  // not version 2
        kBadCount,    // more records announced than the bytes can hold
        kTruncated,   // a record ran short
    };

    // Writes the whole file on the physical file system; `netLog` lines follow the records
    // when there are any. False when the file does not open or a write fails.
    static bool Write(const std::string& path, const std::vector<TwoInputsPlus>& records,
                      const std::vector<std::string>& netLog);
    // Reads a whole file's bytes. `out` is emptied first and stays empty on any failure.
    static ReadResult Read(const uint8_t* bytes, size_t size, Form form,
                           std::vector<TwoInputsPlus>* out);
};
