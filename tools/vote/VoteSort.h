#pragma once
// A candidate's first-choice count in one round of the count.

#include <cstdint>
#include <string>

struct VoteSort {
    std::string mCandidate;
    int32_t mVotes = 0;

    // Most votes first.
    static bool SortFunc(const VoteSort& a, const VoteSort& b);
};
