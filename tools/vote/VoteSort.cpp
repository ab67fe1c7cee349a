/*
 * Puts higher counts first; the strict comparison leaves ties equivalent, as sorting requires.
 */
#include "tools/vote/VoteSort.h"

bool VoteSort::SortFunc(const VoteSort& a, const VoteSort& b) {
    return a.mVotes > b.mVotes;
}
