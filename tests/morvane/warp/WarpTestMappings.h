/*
 * Splits integer pairs into the two parallel byte strings from which a mapping is constructed.
 */
#pragma once
// Builds attribute mappings for tests from {attribute, source} pairs.

#include <initializer_list>
#include <utility>

#include "morvane/warp/attr_mapping.h"

inline mv::warp::attr_mapping MappingOf(std::initializer_list<std::pair<int, int>> entries) {
    mv::warp::byte_string attrs;
    mv::warp::byte_string sources;
    for (const auto& [a, s] : entries) {
        // Values must fit in a byte: 256 would become 0.
        attrs.push_back(static_cast<unsigned char>(a));
        sources.push_back(static_cast<unsigned char>(s));
    }
    return mv::warp::attr_mapping(attrs, sources);
}
