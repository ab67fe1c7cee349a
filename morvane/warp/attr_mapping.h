#pragma once
// Ordered pairs that tie an attribute index of a state to a position elsewhere: a track index of
// an animation (accumulate_attr), a joint index of a skeleton (apply_hierarchy) or an element of a
// caller's array (the state's array accessors). Entry i is (attr_indices()[i],
// source_indices()[i]); both strings always have the same length. Mappings are plain values.

#include "morvane/warp/attr_set.h"

namespace mv {
class name;
}

namespace mv::warp {

class attr_mapping final {
public:
    attr_mapping() = default;
    // Unequal lengths throw std::invalid_argument.
    attr_mapping(byte_string attr_indices, byte_string source_indices);

    const byte_string& attr_indices() const { return mAttrIndices; }
    const byte_string& source_indices() const { return mSourceIndices; }
    int size() const { return static_cast<int>(mAttrIndices.size()); }

    friend void swap(attr_mapping& a, attr_mapping& b) noexcept {
        a.mAttrIndices.swap(b.mAttrIndices);
        a.mSourceIndices.swap(b.mSourceIndices);
    }

private:
    byte_string mAttrIndices;
    byte_string mSourceIndices;
};

inline bool operator==(const attr_mapping& a, const attr_mapping& b) {
    return a.attr_indices() == b.attr_indices() && a.source_indices() == b.source_indices();
}
inline bool operator!=(const attr_mapping& a, const attr_mapping& b) {
    return !(a == b);
}

// True when the mapping has no entry.
bool is_empty(const attr_mapping& mapping);

// The set's indices in ascending order, paired with 0, 1, ..., count-1.
attr_mapping make_attr_mapping(const attr_set& set);

// Pairs every index v of the set whose name names[v] occurs among the source names with the
// position of that source (the first one when a name occurs more than once); indices without a
// match are left out. An index v not below num_names, or a matching source position above 255,
// is refused with mv::warp::x_bad_state_attr_index (detail xt_state_attr_index = v).
attr_mapping make_attr_mapping(const attr_set& set, const name* names, int num_names,
                               const name* source_names, int num_source_names);

// Exchanges the roles of the two strings, ordered by the former source index; of several entries
// with one source index the last one wins.
attr_mapping flip(const attr_mapping& mapping);

}  // namespace mv::warp
