#pragma once
// Deleter for shared pointers to caller-owned objects: the holder deals with one pointer kind,
// while the caller keeps the object alive for as long as the holder exists.

namespace mv {

struct null_deleter final {
    void operator()(const void*) const {}
};

}  // namespace mv
