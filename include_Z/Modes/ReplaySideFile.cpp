/*
 * Parses a side file line by line into the text the chooser shows. Tokens splits a line, IsKeyword
 * sorts it by its first token, and ReadDisplay gathers fighters for the current side and names for
 * either player. The pieces are joined once the whole text is read, so name lines may come before
 * or after the teams.
 */
#include "include_Z/Modes/ReplaySideFile.h"

#include <array>
#include <cctype>
#include <sstream>
#include <vector>

#include "morvane/poison_clock.h"

namespace {

constexpr char kCommentStandIn = '\x07';

// The side file's tokens: whitespace, control bytes and every byte from 0x80 up separate them; a
// '#' ends the line.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '#') {
            break;
        }
        const bool separator = byte >= 0x80 || (byte <= ' ' && c != kCommentStandIn);
        if (separator) {
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        tokens.push_back(current);
    }
    return tokens;
}

// A longer token matches too, so "Fighters" counts as "Fighter", but a shorter one such as "Fight"
// does not.
bool IsKeyword(const std::string& token, const char* keyword) {
    size_t i = 0;
    for (; keyword[i] != '\0'; ++i) {
        if (i >= token.size() || std::tolower(static_cast<unsigned char>(token[i])) !=
                                     std::tolower(static_cast<unsigned char>(keyword[i]))) {
            return false;
        }
    }
    return true;
}

// Joins the tokens after the keyword with single spaces, so runs of blanks shrink to one. The loop
// may overshoot the limit by its last token: 38 characters, a space and 5 more make 44, cut to 40.
std::string ShownName(const std::vector<std::string>& tokens) {
    std::string name;
    for (size_t i = 1; i < tokens.size() && name.size() < ReplaySideFile::kMaxShownName; ++i) {
        if (!name.empty()) {
            name.push_back(' ');
        }
        name += tokens[i];
    }
    if (name.size() > ReplaySideFile::kMaxShownName) {
        name.resize(ReplaySideFile::kMaxShownName);
    }
    // Done after the split, because a real '#' in the line would have ended it there.
    for (char& c : name) {
        if (c == kCommentStandIn) {
            c = '#';
        }
    }
    return name;
}

}  // namespace

ReplayDisplayInfo ReplaySideFile::ReadDisplay(const std::string& text) {
    std::array<std::string, 2> teams;
    std::array<int, 2> fighters{};
    ReplayDisplayInfo info;
    // Fighter lines before the first Player line count for side 1.
    int side = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> tokens = Tokens(line);
        // Drops blank and lone-keyword lines, which also makes tokens[1] valid below.
        if (tokens.size() < 2) {
            continue;
        }
        if (IsKeyword(tokens[0], "Player")) {
            // Only sides 1 and 2 exist; anything else leaves the side as it was.
            if (tokens[1] == "1" || tokens[1] == "2") {
                // Turns "1" into index 0 and "2" into index 1.
                side = tokens[1][0] - '1';
            }
        } else if (IsKeyword(tokens[0], "Fighter")) {
            // A team has three members; a longer list is not a replay's.
            if (++fighters[side] > kMaxTeamMembers) {
                continue;
            }
            if (!teams[side].empty()) {
                teams[side] += " / ";
            }
            teams[side] += tokens[1];
        } else if (IsKeyword(tokens[0], "P1Name")) {
            info.p1Name = ShownName(tokens);
        } else if (IsKeyword(tokens[0], "P2Name")) {
            info.p2Name = ShownName(tokens);
        }
    }
    info.display = teams[0];
    if (!info.p1Name.empty()) {
        info.display += " -- " + info.p1Name;
    }
    // Added even when both teams are empty, so a side file that was read never gives an empty
    // display; the chooser sees an empty one just when reading failed.
    info.display += "\n vs. \n" + teams[1];
    if (!info.p2Name.empty()) {
        info.display += " -- " + info.p2Name;
    }
    return info;
}
