/*
 * Implements a set of attribute indices as a string of bytes in strictly ascending order. Lookups,
 * insertions and removals find their place by binary search, and the set operations merge two
 * strings in one pass. All of them depend on that order and keep it, so code that builds such a
 * string by other means must deliver it sorted and without duplicates.
 */
#include "morvane/warp/attr_set.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace mv::warp {

namespace {

// Position of the first stored index not less than i (bytes compared as unsigned values).
byte_string::const_iterator lower_bound_of(const byte_string& bytes, int i) {
    // The wanted index stays an int: cut to a byte, 300 would become 44 and could match a stored
    // 44.
    return std::lower_bound(bytes.begin(), bytes.end(), i,
                            [](unsigned char stored, int wanted) { return stored < wanted; });
}

void check_index(int i) {
    if (i < -1 || i >= k_max_indices) {
        throw std::out_of_range("mv::warp attribute index " + std::to_string(i) +
                                " is outside -1..255");
    }
}

}  // namespace

namespace attr_set_detail {
// Looks for a neighbouring pair that does not rise. Using >= makes duplicates fail too, so 1 1 2
// is not sorted; strings of zero or one byte are.
bool is_sorted(const byte_string& bytes) {
    return std::adjacent_find(bytes.begin(), bytes.end(), [](unsigned char a, unsigned char b) {
               return a >= b;
           }) == bytes.end();
}
}  // namespace attr_set_detail

bool is_empty(const attr_set& set) {
    return set.bytes().empty();
}

// Takes any int without throwing, since an index outside 0..255 equals no stored byte.
bool contains(const attr_set& set, int i) {
    const auto at = lower_bound_of(set.bytes(), i);
    return at != set.bytes().end() && *at == i;
}

bool add(attr_set& set, int i) {
    // An index out of range throws before the set is touched.
    check_index(i);
    // -1 is what a failed name lookup such as bind_track() returns, so it counts as nothing to
    // add.
    if (i == -1) {
        return false;
    }
    const auto at = lower_bound_of(set.mBytes, i);
    if (at != set.mBytes.end() && *at == i) {
        return false;
    }
    // Inserting at the lower bound keeps the order: adding 4 to {2, 5, 9} lands before 5 and gives
    // {2, 4, 5, 9}.
    set.mBytes.insert(at, static_cast<unsigned char>(i));
    return true;
}

bool remove(attr_set& set, int i) {
    check_index(i);
    if (i == -1) {
        return false;
    }
    const auto at = lower_bound_of(set.mBytes, i);
    // The lower bound may be a larger index, so equality is needed before erasing.
    if (at == set.mBytes.end() || *at != i) {
        return false;
    }
    set.mBytes.erase(at);
    return true;
}

attr_set set_union(const attr_set& a, const attr_set& b) {
    byte_string out;
    // Both inputs ascend without duplicates, so an index found in both comes out once and the
    // result needs no sorting.
    std::set_union(a.bytes().begin(), a.bytes().end(), b.bytes().begin(), b.bytes().end(),
                   std::back_inserter(out));
    return attr_set(std::move(out));
}

attr_set set_intersection(const attr_set& a, const attr_set& b) {
    byte_string out;
    std::set_intersection(a.bytes().begin(), a.bytes().end(), b.bytes().begin(), b.bytes().end(),
                          std::back_inserter(out));
    return attr_set(std::move(out));
}

// Not symmetric: {1, 2, 5} minus {2, 5, 8} is {1}, and the other way round it is {8}.
attr_set set_difference(const attr_set& a, const attr_set& b) {
    byte_string out;
    std::set_difference(a.bytes().begin(), a.bytes().end(), b.bytes().begin(), b.bytes().end(),
                        std::back_inserter(out));
    return attr_set(std::move(out));
}

attr_set attr_set_all_n(int n) {
    if (n < 0) {
        // The byte string's own length failure.
        throw std::length_error("basic_string::_S_create");
    }
    // Exactly 256 is allowed, because the highest index is then 255; 0 gives an empty set.
    if (n > k_max_indices) {
        throw std::length_error("mv::warp::attr_set_all_n(" + std::to_string(n) +
                                "): byte indices hold 0..256 entries");
    }
    byte_string bytes(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        bytes[static_cast<size_t>(k)] = static_cast<unsigned char>(k);
    }
    return attr_set(std::move(bytes));
}

}  // namespace mv::warp
