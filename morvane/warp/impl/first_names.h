#pragma once
// The name queries of animations, skeletons and states: copy the names of the first entries of a
// table into a caller's array.

#include <algorithm>
#include <vector>

#include "morvane/name.h"

namespace mv::warp {

// Copies the names of the first min(max, entries) entries into out; returns how many it copied.
template <class Entry>
int copy_first_names(const std::vector<Entry>& entries, name Entry::*entry_name, name* out,
                     int max) {
    const int n = std::max(std::min(max, static_cast<int>(entries.size())), 0);
    for (int i = 0; i < n; ++i) {
        out[i] = entries[static_cast<size_t>(i)].*entry_name;
    }
    return n;
}

}  // namespace mv::warp
