#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target with a name no other writer uses ("<target>.XXXXXX.tmp", IsTemporaryName),
// are flushed to the disk and then renamed over the target, so a crash or a kill at any moment
// leaves either the old file or the new one, and two writers never share a temporary file. A
// temporary file left by an interrupted write stays until its folder's owner removes it. A
// replaced file keeps its permission bits; a new one gets 0644. Any thread.

#include <cstddef>
#include <string>

class AtomicFile final {
public:
    // Replaces `path` with `size` bytes. False when the temporary file cannot be created, written,
    // flushed or renamed; the old file is then untouched and `*errorNumber` (when given) holds the
    // system error number of the failing step.
    static bool Write(const std::string& path, const void* bytes, size_t size,
                      int* errorNumber = nullptr);
    // Replaces `target` with a copy of `source`. False, with `target` untouched, when `source`
    // does not open or any step of the write fails; `*errorNumber` (when given) then holds the
    // system error number.
    static bool Copy(const std::string& source, const std::string& target,
                     int* errorNumber = nullptr);
    // Whether a file name (no folder) has the form of a temporary file of a write.
    static bool IsTemporaryName(const std::string& name);
};
