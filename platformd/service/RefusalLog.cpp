/*
 * Keeps a count per cause in a map; a new cause starts at zero, which triggers its single log
 * line.
 */
#include "platformd/service/RefusalLog.h"

#include <cstdio>

void RefusalLog::Note(const std::string& cause) {
    if (mCounts[cause]++ == 0) {
        std::fprintf(stderr, "platformd: refused: %s (logged once; later ones are counted)\n",
                     cause.c_str());
    }
}

size_t RefusalLog::Count(const std::string& cause) const {
    const auto found = mCounts.find(cause);
    return found == mCounts.end() ? 0 : found->second;
}
