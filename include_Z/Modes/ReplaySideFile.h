#pragma once
// The replay chooser's reader of a replay's side file "round_%04d.ini" (the fight description
// file's keyword form, written by the fight description writer): it takes only what the chooser
// shows, the two teams' fighter names and the online players' names. Side files travel with
// shared replays, so a side shows at most three members and a name at most 40 characters; the
// byte 0x07, which older side files wrote for '#', shows as '#'. Main thread only.

#include <cstddef>
#include <string>

// What the replay chooser shows of a side file.
struct ReplayDisplayInfo {
    // Side 1's fighters " / "-separated, " -- " and player 1's name if any, "\n vs. \n", then
    // side 2 the same way.
    std::string display;
    std::string p1Name;
    std::string p2Name;
};

class ReplaySideFile final {
public:
    static constexpr size_t kMaxShownName = 40;
    static constexpr int kMaxTeamMembers = 3;

    // Reads the teams and player names for display; keywords match by prefix, ignoring case.
    static ReplayDisplayInfo ReadDisplay(const std::string& text);
};
