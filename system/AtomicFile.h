#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target ("<target>.tmp"), are flushed to the disk and then renamed over the target, so
// a crash or a kill at any moment leaves either the old file or the new one. A stale temporary
// file from an interrupted write is simply replaced by the next write. A replaced file keeps its
// permission bits. Any thread, but one writer
// per target at a time.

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
    // does not open or any step of the write fails.
    static bool Copy(const std::string& source, const std::string& target);
    // The temporary file a write of `path` goes through.
    static std::string TemporaryPath(const std::string& path);
};
