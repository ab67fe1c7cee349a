#pragma once
// Rows handed to a list screen (leaderboard rows, found rooms): who, where they stand, and the
// texts of the columns to draw.

#include <cstdint>
#include <string>
#include <vector>

struct UIListEntry {
    std::string name;
    uint64_t userId = 0;
    int32_t rank = 0;
    // How many rows the page had when this row was read (a full page reads one more).
    int32_t entryCount = 0;
    bool isLocalUser = false;
    std::vector<std::string> columns;
};

struct UIListEntries {
    std::vector<UIListEntry> entries;
};
