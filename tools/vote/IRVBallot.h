#pragma once
// One voter's ballot: candidate names, most preferred first. Eliminated names are removed, so the
// first name is always the voter's current choice; an empty ballot counts for nobody.

#include <string>
#include <vector>

struct IRVBallot {
    std::vector<std::string> mChoices;
};
