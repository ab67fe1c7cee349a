#include "include_Z/Modes/ReplaySideFile.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "system/BufferedWriter.h"

#include "morvane/poison_clock.h"

namespace {

constexpr char kCommentStandIn = '\x07';

void AddLine(std::string* text, const std::string& line) {
    text->append(line, 0, ReplaySideFile::kMaxLineLength);
    text->push_back('\n');
}

std::string Keyword(const char* keyword, int value) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %d", keyword, value);
    return line;
}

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
    for (char& c : name) {
        if (c == kCommentStandIn) {
            c = '#';
        }
    }
    return name;
}

}  // namespace

std::string ReplaySideFile::SafeValue(const std::string& value) {
    std::string safe = value;
    for (char& c : safe) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        } else if (c == '#') {
            c = kCommentStandIn;
        }
    }
    return safe;
}

std::string ReplaySideFile::Text(const ReplayFightInfo& info) {
    std::string text;
    AddLine(&text, "World " + SafeValue(info.world));
    AddLine(&text, Keyword("NumRounds", info.numRounds));
    AddLine(&text, Keyword("MatchLength", info.matchLengthSeconds));
    for (int side = 0; side < 2; ++side) {
        AddLine(&text, Keyword("Player", side + 1));
        for (const ReplayFightInfo::Member& member : info.teams[side]) {
            AddLine(&text, "Fighter " + SafeValue(member.fighter));
            AddLine(&text, Keyword("Color", member.color));
            if (member.transitionNum >= 0) {
                AddLine(&text, Keyword("TransitionNum", member.transitionNum));
            }
            AddLine(&text, member.voiceSet == -1  ? "JPVO 1"
                           : member.voiceSet == 1 ? "AltVO 1"
                                                  : "ENVO 1");
        }
    }
    if (info.online) {
        AddLine(&text, "P1Name " + SafeValue(info.p1Name));
        AddLine(&text, "P2Name " + SafeValue(info.p2Name));
    }
    AddLine(&text, Keyword("RNG0", info.roundStartSeeds[0]));
    AddLine(&text, Keyword("RNG1", info.roundStartSeeds[1]));
    return text;
}

bool ReplaySideFile::Write(const std::string& path, const ReplayFightInfo& info) {
    BufferedWriter writer(path, 1024, true);
    if (!writer.IO_OK()) {
        return false;
    }
    const std::string text = Text(info);
    writer.Write(text.data(), static_cast<uint32_t>(text.size()));
    return writer.Flush(0);
}

ReplayDisplayInfo ReplaySideFile::ReadDisplay(const std::string& text) {
    std::array<std::string, 2> teams;
    std::array<int, 2> fighters{};
    ReplayDisplayInfo info;
    int side = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 2) {
            continue;
        }
        if (IsKeyword(tokens[0], "Player")) {
            // Only sides 1 and 2 exist; anything else leaves the side as it was.
            if (tokens[1] == "1" || tokens[1] == "2") {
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
    info.display += "\n vs. \n" + teams[1];
    if (!info.p2Name.empty()) {
        info.display += " -- " + info.p2Name;
    }
    return info;
}
