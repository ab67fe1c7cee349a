#pragma once
// Input sequence files: a recorded run of one player's inputs that scripts play back. A version
// byte (1; 0 is read as well), the record count (i32), then the records in the input-sequence
// form: 12 buttons in version 1, 14 in version 0. Sequences may come from mods, so the count is
// checked against the bytes present before any record is read. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"

class InputSequence final {
public:
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kHeaderBytes = 5;

    enum class ReadResult { kOk, kNoData, kBadVersion, kBadCount, kTruncated };

    // Reads a whole file's bytes into `out`, which is emptied first and stays empty on failure.
    static ReadResult Read(const uint8_t* bytes, size_t size, std::vector<ZInput>* out);
    // Writes version 1 on the physical file system. False when the file does not open or a
    // write fails.
    static bool Write(const std::string& path, const std::vector<ZInput>& inputs);

    // A direction other than neutral, or any button not up.
    static bool IsActive(const ZInput& input);
};
