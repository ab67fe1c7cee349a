#pragma once
// What the service refused and why: the first refusal of each cause is logged (standard error),
// later ones only counted, so a flood cannot fill the log. Event thread only.

#include <cstddef>
#include <map>
#include <string>

class RefusalLog final {
public:
    // Counts one refusal of `cause` ("sign-in throttled for an address", ...); logs the first.
    void Note(const std::string& cause);
    size_t Count(const std::string& cause) const;

private:
    std::map<std::string, size_t> mCounts;
};
