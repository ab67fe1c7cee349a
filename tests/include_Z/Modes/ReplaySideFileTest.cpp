#include "include_Z/Modes/ReplaySideFile.h"

#include <gtest/gtest.h>

#include <string>

#include "include_Z/Scene/FightDescriptionFile.h"

// The chooser reads what the fight description writer writes, persona names made safe included:
// a line break cannot start a keyword line, and a "#" comes back as it was.
TEST(ReplaySideFile, DisplayReadsTheWrittenSideFile) {
    FightDescriptionFile::SideFile file;
    file.world = "Harbour";
    file.sides[0] = {{"Ostra", 3, 1, -1}, {"Vell", 0, -1, 1}};
    file.sides[1] = {{"Kett", 5, -1, 0}};
    file.online = true;
    file.playerNames = {"Mal\nP2Name Fake", "#1 fan"};
    const ReplayDisplayInfo info =
        ReplaySideFile::ReadDisplay(FightDescriptionFile::WriteSideFile(file));
    EXPECT_EQ(info.p1Name, "Mal_P2Name Fake");
    EXPECT_EQ(info.p2Name, "#1 fan");
    EXPECT_EQ(info.display, "Ostra / Vell -- Mal_P2Name Fake\n vs. \nKett -- #1 fan");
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
        // Bytes from 0x80 up split words and are not shown; 0x07 shows as '#'.
        {"P1Name caf\xc3\xa9 bar\n", " -- caf bar\n vs. \n", "caf bar"},
        {"P1Name \x07"
         "1\n",
         "", "#1"},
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
