/*
 * Checks the parser for move-list text files, the mapping between character names and file names,
 * and the list of characters. Most input is given as text, so the parser runs without files. Bad
 * lines do not stop it: it goes on with the next line and collects messages with file name and
 * line number in the list's problems.
 */
#include "include_Z/Modes/MoveListFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The file name is only needed for the problem messages; the text comes from the argument.
MoveListFile::List Read(const std::string& text) {
    MoveListFile::List list;
    MoveListFile::ParseText(text, "movelist_Test.ini", &list);
    return list;
}

TEST(MoveListFile, MovesTakeTheirKeysInAnyOrder) {
    // Keys match in any case, but type values do not: "TYPE: Super1" works and "super1" is
    // unknown, leaving type 6. Runs of blanks shrink to one, and the last title or name wins.
    // Indents are held between 0 and 101, so 150 becomes 101 and -5 becomes 0, while "12abc" still
    // gives 12.
    const MoveListFile::List list = Read(
        "Text: Before # no move yet\n"
        "TopText: First\nRAWTopText:   Two   words  \n"
        "Move:\nTYPE: Super1\nText:   Big    Hit   # comment\nDescription: KEY_DESC\n"
        "Move: glued text is ignored\nType: super1\nRAWText: Raw\nText: Later\nIndent: 150\n"
        "move:\nType: Special\nRAWDescription: D, DF, F + P\nIndent: -5\n"
        "Move:\nIndent: 12abc\nType: Normal\n"
        "Move:\nIndent: abc\n"
        "Move:\nText:Glued\nWeird: x\n");
    EXPECT_EQ(list.title, "Two words");
    EXPECT_TRUE(list.titleRaw);
    ASSERT_EQ(list.moves.size(), 6u);
    EXPECT_EQ(list.moves[0].mType, 1u);
    EXPECT_EQ(list.moves[0].mName, "Big Hit");
    EXPECT_FALSE(list.moves[0].mNameRaw);
    EXPECT_EQ(list.moves[0].mDescription, "KEY_DESC");
    EXPECT_EQ(list.moves[1].mType, 6u);
    EXPECT_EQ(list.moves[1].mName, "Later");
    // The later plain Text line replaces the name but does not clear the raw flag set by RAWText.
    EXPECT_TRUE(list.moves[1].mNameRaw);
    EXPECT_EQ(list.moves[1].mIndent, 101);
    EXPECT_EQ(list.moves[2].mType, 0u);
    EXPECT_TRUE(list.moves[2].mDescriptionRaw);
    EXPECT_EQ(list.moves[2].mDescription, "D, DF, F + P");
    EXPECT_EQ(list.moves[2].mIndent, 0);
    EXPECT_EQ(list.moves[3].mIndent, 12);
    EXPECT_EQ(list.moves[4].mIndent, 0);
    // Without a blank after the colon, "Text:Glued" sets no name, and it is not listed as a
    // problem either.
    EXPECT_EQ(list.moves[5].mName, "");
    const std::vector<std::string> expected = {
        "movelist_Test.ini:1: \"Text:\" comes before the first Move: line",
        "movelist_Test.ini:9: unknown move type \"super1\"",
        "movelist_Test.ini:21: the indent is not a number",
        "movelist_Test.ini:24: unknown key \"Weird:\"",
    };
    EXPECT_EQ(list.problems, expected);
}

TEST(MoveListFile, TitleKeepsItsValueWithoutTitleLinesAndBytesAboveAsciiSplitWords) {
    MoveListFile::List list;
    list.title = "Kept";
    // The two bytes above ASCII act as separators and together leave one blank, which turns the
    // word into "Caf ine".
    MoveListFile::ParseText("Move:\nText: Caf\xC3\xA9ine\n", "f.ini", &list);
    EXPECT_EQ(list.title, "Kept");
    ASSERT_EQ(list.moves.size(), 1u);
    EXPECT_EQ(list.moves[0].mName, "Caf ine");
}

TEST(MoveListFile, FileNamesAndTheCharacterList) {
    EXPECT_EQ(MoveListFile::FileNameOf("Brasca"), "movelist_Brasca.ini");
    // The prefix is removed when present, and the name ends at ".ini" even if more follows, as in
    // "movelist_Lioth.ini.bak".
    const char* const cases[][2] = {{"movelist_A_B.ini", "A_B"},
                                    {"Brasca.ini", "Brasca"},
                                    {"movelist_Vesk", "Vesk"},
                                    {"movelist_Lioth.ini.bak", "Lioth"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MoveListFile::CharacterOf(c[0]), c[1]) << c[0];
    }
    // Only the first word of an option's text names the character, so "Brasca extra" gives
    // "Brasca". BetaOnly hides just the option it stands in: Secret is dropped unless beta entries
    // are wanted, Vesk after it stays, and the BetaOnly line ahead of the first option hides
    // nothing.
    const std::string text =
        "BetaOnly\nTopText: MENU\nOption:\nText: Universal\nKeyword: ACT_MOVELIST\n"
        "Option:\nText: Brasca extra\nOption:\nText: Secret\nBetaOnly\nOption:\nText: Vesk\n";
    EXPECT_EQ(MoveListFile::ParseCharacterList(text, false),
              (std::vector<std::string>{"Universal", "Brasca", "Vesk"}));
    EXPECT_EQ(MoveListFile::ParseCharacterList(text, true),
              (std::vector<std::string>{"Universal", "Brasca", "Secret", "Vesk"}));
}

TEST(MoveListFile, ANameThatIsAPathReadsNothing) {
    // Slashes of both kinds are refused, so a name cannot lead into another folder. The single
    // problem must be about the name, not about a file that could not be opened.
    for (const char* name :
         {"movelist_../../secret.ini", "movelist_a/b.ini", "movelist_a\\b.ini"}) {
        MoveListFile::List list;
        MoveListFile::Read(name, &list);
        EXPECT_TRUE(list.moves.empty()) << name;
        ASSERT_EQ(list.problems.size(), 1u) << name;
        EXPECT_NE(list.problems[0].find("not a move-list file name"), std::string::npos);
    }
}

}  // namespace
