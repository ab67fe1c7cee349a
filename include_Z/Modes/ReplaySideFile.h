#pragma once
// The replay's side file "round_%04d.ini": a text file in the fight description's keyword form,
// one item a line, that names the stage, rounds, time limit, both teams with colours and voices,
// online player names and the round-start random seeds ("RNG0 %d", "RNG1 %d", last). Side files
// travel with shared replays: text values are written so that they cannot start a line or a
// comment of their own (line breaks become spaces, '#' becomes the byte 0x07, which readers turn
// back), and the chooser's reader takes only what it shows. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a side file records of one fight.
struct ReplayFightInfo {
    struct Member {
        std::string fighter;  // display name
        int color = 0;
        int transitionNum = -1;  // written when 0 or more
        int voiceSet = 0;        // -1 Japanese, 1 alternative, else English
    };

    std::string world;
    int numRounds = 0;
    int matchLengthSeconds = 0;  // -1: no time limit
    // Per side, the members with a character, in round-start order.
    std::array<std::vector<Member>, 2> teams;
    bool online = false;
    std::string p1Name;
    std::string p2Name;
    std::array<int32_t, 2> roundStartSeeds{};
};

// What the replay chooser shows of a side file.
struct ReplayDisplayInfo {
    std::string display;
    std::string p1Name;
    std::string p2Name;
};

class ReplaySideFile final {
public:
    static constexpr size_t kMaxLineLength = 499;
    static constexpr size_t kMaxShownName = 40;
    static constexpr int kMaxTeamMembers = 3;

    static std::string Text(const ReplayFightInfo& info);
    // False when the file does not open or the write fails.
    static bool Write(const std::string& path, const ReplayFightInfo& info);
    // A text value made safe for one keyword line.
    static std::string SafeValue(const std::string& value);

    // Reads the teams and player names for display.
    static ReplayDisplayInfo ReadDisplay(const std::string& text);
};
