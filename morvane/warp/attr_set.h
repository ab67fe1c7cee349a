#pragma once
// Index sets of the animation library. A state's attributes, an animation's tracks and a
// skeleton's joints are addressed by small indices 0..255 stored one per byte; an attr_set holds
// such indices strictly ascending (no duplicates). -1 is the library's "not found" index, which
// add and remove ignore. Sets are plain values: copying copies the bytes.

#include <string>
#include <utility>

namespace mv::warp {

using byte_string = std::basic_string<unsigned char>;

// The highest number of indices a set or mapping can address (indices are single bytes).
constexpr int k_max_indices = 256;

class attr_set final {
public:
    attr_set() = default;
    // Takes the bytes as they are: neither tested nor sorted.
    explicit attr_set(byte_string bytes) : mBytes(std::move(bytes)) {}

    const byte_string& bytes() const { return mBytes; }
    int size() const { return static_cast<int>(mBytes.size()); }

    friend void swap(attr_set& a, attr_set& b) noexcept { a.mBytes.swap(b.mBytes); }
    friend bool add(attr_set& set, int i);
    friend bool remove(attr_set& set, int i);

private:
    byte_string mBytes;
};

namespace attr_set_detail {
// True when the bytes are strictly ascending; 0 or 1 bytes are sorted.
bool is_sorted(const byte_string& bytes);
}  // namespace attr_set_detail

inline bool operator==(const attr_set& a, const attr_set& b) {
    return a.bytes() == b.bytes();
}
inline bool operator!=(const attr_set& a, const attr_set& b) {
    return !(a == b);
}

bool is_empty(const attr_set& set);
bool contains(const attr_set& set, int i);
// Inserts i at its ascending place; returns false (no change) when i is -1 or already present.
// An i outside -1..255 is misuse and throws std::out_of_range.
bool add(attr_set& set, int i);
// Removes i; returns false (no change) when i is -1 or absent.
bool remove(attr_set& set, int i);

attr_set set_union(const attr_set& a, const attr_set& b);
attr_set set_intersection(const attr_set& a, const attr_set& b);
// Every index of a that is not in b.
attr_set set_difference(const attr_set& a, const attr_set& b);

// {0, 1, ..., n-1}; empty for 0. An n below 0 or above 256 throws std::length_error.
attr_set attr_set_all_n(int n);

}  // namespace mv::warp
