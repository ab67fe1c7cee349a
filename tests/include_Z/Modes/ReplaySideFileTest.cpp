#include "include_Z/Modes/ReplaySideFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ReplayFightInfo SampleInfo() {
    ReplayFightInfo info;
    info.world = "Harbour";
    info.numRounds = 2;
    info.matchLengthSeconds = -1;
    info.teams[0] = {{"Ostra", 3, 1, -1}, {"Vell", 0, -1, 1}};
    info.teams[1] = {{"Kett", 5, -1, 0}};
    info.roundStartSeeds = {12345, -7};
    return info;
}

}  // namespace

TEST(ReplaySideFile, WritesEveryItemInOrderEndingWithTheSeeds) {
    ReplayFightInfo info = SampleInfo();
    EXPECT_EQ(ReplaySideFile::Text(info),
              "World Harbour\nNumRounds 2\nMatchLength -1\n"
              "Player 1\nFighter Ostra\nColor 3\nTransitionNum 1\nJPVO 1\n"
              "Fighter Vell\nColor 0\nAltVO 1\n"
              "Player 2\nFighter Kett\nColor 5\nENVO 1\n"
              "RNG0 12345\nRNG1 -7\n");
    info.online = true;
    info.p1Name = "Ace";
    info.p2Name = "Bee";
    const std::string online = ReplaySideFile::Text(info);
    EXPECT_NE(online.find("ENVO 1\nP1Name Ace\nP2Name Bee\nRNG0 12345\nRNG1 -7\n"),
              std::string::npos);
}

// Names come from other players: they must not start lines or comments of their own.
TEST(ReplaySideFile, NamesCannotInjectKeywords) {
    ReplayFightInfo info = SampleInfo();
    info.online = true;
    info.p1Name = "Mal\nRNG0 1\r\nWorld Void";
    info.p2Name = "#1 fan";
    const std::string text = ReplaySideFile::Text(info);
    EXPECT_NE(text.find("P1Name Mal RNG0 1  World Void\n"), std::string::npos);
    EXPECT_NE(text.find("P2Name \x07"
                        "1 fan\n"),
              std::string::npos);
    EXPECT_EQ(text.find("\nRNG0 1\n"), std::string::npos);
    EXPECT_EQ(text.find("\nWorld Void"), std::string::npos);
    // The chooser shows the '#' again.
    EXPECT_EQ(ReplaySideFile::ReadDisplay(text).p2Name, "#1 fan");
}

TEST(ReplaySideFile, DisplayReadsTeamsAndNames) {
    struct Case {
        const char* text;
        const char* display;
        const char* p1;
    };
    const Case cases[] = {
        {"Player 1\nFighter A\nFighter B\nPlayer 2\nfighter C\n", "A / B\n vs. \nC", ""},
        {"Player 1\nFighter A\nP1Name  two   words\nPlayer 2\nFighter C\nP2Name Zed\n",
         "A -- two words\n vs. \nC -- Zed", "two words"},
        // Bytes from 0x80 up split words and are not shown.
        {"P1Name caf\xc3\xa9 bar\n", " -- caf bar\n vs. \n", "caf bar"},
        // A long name is cut to 40 characters.
        {"P1Name 0123456789012345678901234567890123456789ABCDEFGHIJ\n", "",
         "0123456789012345678901234567890123456789"},
        // Sides other than 1 and 2 and members past three are ignored.
        {"Player 7\nFighter A\nPlayer 2\nFighter B\nFighter C\nFighter D\nFighter E\n",
         "A\n vs. \nB / C / D", ""},
    };
    for (const Case& c : cases) {
        const ReplayDisplayInfo info = ReplaySideFile::ReadDisplay(c.text);
        if (c.display[0] != '\0') {
            EXPECT_EQ(info.display, c.display) << c.text;
        }
        EXPECT_EQ(info.p1Name, c.p1) << c.text;
    }
}
