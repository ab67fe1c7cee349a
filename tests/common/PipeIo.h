#pragma once
// Whole-record reads and writes over the pipes between a multi-process test and the processes it
// forks. A read waits at most `waitMs` for each part of the record, so a process that died or
// hangs fails the test instead of blocking it.

#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace pipeio {

constexpr int kDefaultWaitMs = 120000;

inline bool ReadAll(int fd, void* data, size_t bytes, int waitMs = kDefaultWaitMs) {
    auto* out = static_cast<uint8_t*>(data);
    while (bytes > 0) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, waitMs) <= 0) {
            return false;
        }
        const ssize_t got = read(fd, out, bytes);
        if (got <= 0) {
            return false;
        }
        out += got;
        bytes -= static_cast<size_t>(got);
    }
    return true;
}

inline bool WriteAll(int fd, const void* data, size_t bytes) {
    return write(fd, data, bytes) == static_cast<ssize_t>(bytes);
}

}  // namespace pipeio
