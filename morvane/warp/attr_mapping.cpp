/*
 * Builds the index pairs that connect a state's attributes with positions in another table. The
 * pairs are held as two byte strings of equal length, so every position has to fit in a byte. Both
 * make functions walk an attribute set in ascending order, and flip() sorts again by its new key,
 * so the attribute indices they return ascend.
 */
#include "morvane/warp/attr_mapping.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/failures.h"

namespace mv::warp {

attr_mapping::attr_mapping(byte_string attr_indices, byte_string source_indices)
    : mAttrIndices(std::move(attr_indices)), mSourceIndices(std::move(source_indices)) {
    // The test reads the members because the parameters have already been moved from.
    if (mAttrIndices.size() != mSourceIndices.size()) {
        throw std::invalid_argument(
            "mv::warp::attr_mapping: " + std::to_string(mAttrIndices.size()) +
            " attribute indices, " + std::to_string(mSourceIndices.size()) + " source indices");
    }
}

bool is_empty(const attr_mapping& mapping) {
    return mapping.attr_indices().empty();
}

// The set {3, 7, 9} gives the pairs (3,0), (7,1) and (9,2). A set has at most 256 entries, so k
// fits in a byte.
attr_mapping make_attr_mapping(const attr_set& set) {
    byte_string sources(set.bytes().size(), 0);
    for (size_t k = 0; k < sources.size(); ++k) {
        sources[k] = static_cast<unsigned char>(k);
    }
    return attr_mapping(set.bytes(), std::move(sources));
}

attr_mapping make_attr_mapping(const attr_set& set, const name* names, int num_names,
                               const name* source_names, int num_source_names) {
    byte_string matched;
    byte_string sources;
    for (const unsigned char v : set.bytes()) {
        // The name tables come from data (joint and track lists): never read past their end.
        if (v >= num_names) {
            MV_FAIL(x_bad_state_attr_index()) << xt_state_attr_index(v);
        }
        for (int j = 0; j < num_source_names; ++j) {
            if (names[v] != source_names[j]) {
                continue;
            }
            // Tested only on a match, so a source table longer than 256 names is accepted as long
            // as its matches lie in the first 256.
            if (j >= k_max_indices) {
                MV_FAIL(x_bad_state_attr_index()) << xt_state_attr_index(v);
            }
            matched.push_back(v);
            sources.push_back(static_cast<unsigned char>(j));
            break;
        }
    }
    return attr_mapping(std::move(matched), std::move(sources));
}

// For example (1,5), (2,3), (4,5) becomes (3,2), (5,4): the entry (4,5) overwrites the 5 stored by
// (1,5).
attr_mapping flip(const attr_mapping& mapping) {
    std::map<unsigned char, unsigned char> by_source;
    for (int i = 0; i < mapping.size(); ++i) {
        by_source[mapping.source_indices()[i]] = mapping.attr_indices()[i];
    }
    // The map walks its keys ascending, so appending keeps the new attribute indices sorted.
    byte_string keys;
    byte_string values;
    for (const auto& [source, attr] : by_source) {
        keys.push_back(source);
        values.push_back(attr);
    }
    return attr_mapping(std::move(keys), std::move(values));
}

}  // namespace mv::warp
