/*
 * Feeds fight description text to FightDescriptionFile::Read and checks the slots, world, scripts,
 * seeds and match conditions that come back. FakeGame stands in for the game: Read asks it to turn
 * names into indices, to roll numbers and to supply the slots of sides the text does not name, and
 * it notes some of those calls for the tests to count. The fixture hands the same game and the
 * same conditions pointer to each Read of a test, so what one read leaves there is still present
 * at the next. Tests that need a fresh start reset the conditions, counters or recorded ranges
 * first.
 */
#include "include_Z/Scene/FightDescriptionFile.h"

#include <strings.h>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/LineByLineReader.h"
#include "system/OptionsContainer.h"

namespace {

// A character's position in the list is its character index, and an assist's position in `assists`
// is its assist index; the number beside the assist's name is the value a slot stores with it.
struct Character {
    std::string name;
    int palettes;
    std::vector<std::pair<std::string, int>> assists;
};

// A character list of two and a stage list of two; random picks are scripted.
class FakeGame final : public FightDescriptionFile::Host {
public:
    // Exact, case-sensitive match. On a miss `*record` is left untouched, so the null expected for
    // an unknown fighter has to come from the caller.
    int FindCharacter(const std::string& name,
                      const CharSelect::SelectData** record) const override {
        for (size_t i = 0; i < characters.size(); ++i) {
            if (characters[i].name == name) {
                *record = Record(static_cast<int>(i));
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // An index outside the list, such as the -1 of an unknown fighter, has 0 palettes, so a colour
    // held to this count ends at 0.
    int PaletteCount(int character) const override {
        return Valid(character) ? characters[static_cast<size_t>(character)].palettes : 0;
    }
    bool FindAssist(int character, const std::string& name, int* index, int* value) const override {
        // Counted before the index is checked, so even a lookup for an unknown character shows up
        // in the count. The method is const, hence the mutable counter.
        ++assistLookups;
        if (!Valid(character)) {
            return false;
        }
        const auto& assists = characters[static_cast<size_t>(character)].assists;
        for (size_t i = 0; i < assists.size(); ++i) {
            if (assists[i].first == name) {
                *index = static_cast<int>(i);
                *value = assists[i].second;
                return true;
            }
        }
        return false;
    }
    // Here the transition number is simply an index into the character's assists. On a miss the
    // slot is not written: `TransitionNum 7` on Brasca, who has two assists, leaves the slot's
    // assist as it was.
    bool SetupAssistByTransition(CharSelect::InfoStruct* slot, int assist) const override {
        if (!Valid(slot->mCharacterIndex)) {
            return false;
        }
        const auto& assists = characters[static_cast<size_t>(slot->mCharacterIndex)].assists;
        if (assist < 0 || assist >= static_cast<int>(assists.size())) {
            return false;
        }
        slot->mAssistIndex = assist;
        slot->mAssistValue = assists[static_cast<size_t>(assist)].second;
        return true;
    }
    // The pick is fixed to character 1, Lioth, and ignores who is already on the side. State 8 is
    // the same state that a fighter named in the text ends with.
    void MakeRandomCharacter(FightDescriptionFile::Slots* slots, int side, int fighter) override {
        CharSelect::InfoStruct& slot =
            (*slots)[static_cast<size_t>(side)][static_cast<size_t>(fighter)];
        slot.mCharacterIndex = 1;
        slot.mCharacterFile = Record(1);
        slot.mState = 8;
        ++randomCharacters;
    }
    void PickRandomCharacterColor(FightDescriptionFile::Slots* slots, int side,
                                  int fighter) override {
        (*slots)[static_cast<size_t>(side)][static_cast<size_t>(fighter)].mColor = 2;
    }
    // Ignores case, unlike FindCharacter: "yard" finds "Yard" at index 0.
    int FindWorld(const std::string& name) const override {
        for (size_t i = 0; i < worlds.size(); ++i) {
            if (strcasecmp(worlds[i].c_str(), name.c_str()) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Differs from the index 0 that an unknown world ends with, so a test can tell a random pick
    // from a failed lookup.
    int PickRandomWorld() override { return 1; }
    // Records the range asked for and returns the scripted number without holding it to that
    // range; a test must set `nextRandom` to something that fits.
    int RandomRange(int a, int b) override {
        ranges.push_back({a, b});
        return nextRandom;
    }
    // State 5 and a colour made of side and fighter mark a slot as taken from here: side 3,
    // fighter 2 gives 10 * 3 + 2 = 32. A slot filled from the text has state 8 instead.
    CharSelect::InfoStruct CurrentSlot(int side, int fighter) const override {
        CharSelect::InfoStruct slot;
        slot.mState = 5;
        slot.mColor = 10 * side + fighter;
        return slot;
    }
    const OptionsContainer* GameOptions() const override { return &options; }

    // The character-select data's entries; only their identity matters here.
    const CharSelect::SelectData* Record(int i) const { return &records[static_cast<size_t>(i)]; }
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(characters.size()); }

    std::vector<Character> characters{{"Brasca", 4, {{"Sweep", 10}, {"Rush", 20}}},
                                      {"Lioth", 2, {{"Guard", 5}}}};
    // Record(i) takes the address of entry i, so there must be at least as many records as
    // characters.
    std::vector<CharSelect::SelectData> records{2};
    std::vector<std::string> worlds{"Yard", "Dock"};
    OptionsContainer options;
    int nextRandom = 1;
    std::vector<std::pair<int, int>> ranges;
    int randomCharacters = 0;
    mutable int assistLookups = 0;
};

// Puts the text straight into a reader, so these tests need no file on disk.
std::shared_ptr<line_by_line_reader> Lines(const std::string& text) {
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText = text;
    return lines;
}

class FightFileFixture : public ::testing::Test {
protected:
    // Reads as a fight file unless told otherwise. `conditions` is passed by address because Read
    // may create the object; it stays null when no line calls for one.
    FightDescriptionFile::Result Read(
        const std::string& text,
        FightDescriptionFile::Source source = FightDescriptionFile::Source::FightFile) {
        return FightDescriptionFile::Read(Lines(text), source, &game, &conditions);
    }

    FakeGame game;
    std::shared_ptr<SpecialMatchConditions> conditions;
};

using FightDescriptionFileTest = FightFileFixture;

// Sides count from 0 here but from 1 in the text, so "Player 2" is side 1. The reference points
// into `r`; using it on a temporary result works only within the same full expression.
const CharSelect::InfoStruct& Slot(const FightDescriptionFile::Result& r, int side, int fighter) {
    return r.slots[static_cast<size_t>(side)][static_cast<size_t>(fighter)];
}

}  // namespace

TEST_F(FightDescriptionFileTest, KeywordsMatchIgnoringCaseOverTheirOwnLength) {
    struct Case {
        const char* line;
        int voiceChoice;
    };
    // ENVO and ALTVO also match longer words that begin with them, while JPVO does not: "ENVOX 1"
    // gives 0x80 but "JPVOX 1" gives 0. An argument of 0 to JPVO leaves the choice at 0.
    const Case
        cases[] =
            {
                {"jpvo 1", 0x81}, {"JPVOX 1", 0}, {"JPVO 0", 0},     {"ENVOX 1", 0x80},
                {"envo 7", 0x80}, {"ALTVO 1", 1}, {"AltVOice 1", 1}, {"JPV 1", 0},
                {"JPVO", 0},  // a keyword with no argument is no line at all
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The fighter comes first because the voice line acts on the fighter named before it, here
        // slot 0 of side 0.
        const auto r = Read(std::string("Player 1\nFighter Brasca\n") + c.line + "\n");
        EXPECT_EQ(Slot(r, 0, 0).mVoiceChoice, c.voiceChoice);
    }
    // Any keyword beginning with Scrip is a script file.
    const auto r = Read("Scripted path/a.txt\nLuaFile b.lua\n");
    ASSERT_EQ(r.scripts.size(), 2u);
    EXPECT_FALSE(r.scripts[0].lua);
    EXPECT_EQ(r.scripts[0].path, "path/a.txt");
    EXPECT_TRUE(r.scripts[1].lua);
}

TEST_F(FightDescriptionFileTest, SideFileWrittenByTheRecorderReadsBack) {
    FightDescriptionFile::SideFile file;
    file.world = "Dock";
    file.numRounds = 3;
    file.matchLength = 60;
    // After the name come colour, assist index and voice. Voice -1 reads back as 0x81, 0 as 0x80
    // and 1 as 1; assist -1 means none. Brasca's assist 1 is Rush, so value 20 comes back with it.
    file.sides[0] = {{"Brasca", 3, 1, -1}, {"Lioth", 2, -1, 1}};
    file.sides[1] = {{"Lioth", 1, 0, 0}};
    file.online = true;
    // Persona names are the players' own: they must not open lines of their own.
    file.playerNames = {{"Evil\nUseAI 1\rNoHUD 1", "x#y\nTrainingMode 1"}};
    // One seed is negative to show that the sign survives the trip through text.
    file.seeds = {{12345, -7}};
    const std::string text = FightDescriptionFile::WriteSideFile(file);
    EXPECT_EQ(text.find("\nUseAI"), std::string::npos);
    EXPECT_EQ(text.find("\nTrainingMode"), std::string::npos);

    const auto r = Read(text, FightDescriptionFile::Source::FightFile);
    ASSERT_TRUE(r.found);
    // The names contain UseAI, TrainingMode and NoHUD lines; these three fields keeping their
    // defaults shows that none of them was read as a line.
    EXPECT_EQ(r.useAI, -1);
    EXPECT_FALSE(r.trainingMode);
    EXPECT_EQ(r.displayType, 0);
    struct Expect {
        int side, fighter, character, colour, assist, assistValue, voice;
    };
    const Expect expected[] = {
        {0, 0, 0, 3, 1, 20, 0x81}, {0, 1, 1, 2, -1, 0, 1}, {1, 0, 1, 1, 0, 5, 0x80}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.side * 10 + e.fighter);
        const CharSelect::InfoStruct& s = Slot(r, e.side, e.fighter);
        EXPECT_EQ(s.mState, 8);
        EXPECT_EQ(s.mCharacterIndex, e.character);
        EXPECT_EQ(s.mCharacterFile, game.Record(e.character));
        EXPECT_EQ(s.mColor, e.colour);
        EXPECT_EQ(s.mAssistIndex, e.assist);
        EXPECT_EQ(s.mAssistValue, e.assistValue);
        EXPECT_EQ(s.mVoiceChoice, e.voice);
    }
    // Side 0 names two fighters and side 1 names one, so the first slot after them on each side
    // must stay empty.
    EXPECT_EQ(Slot(r, 0, 2).mCharacterFile, nullptr);
    EXPECT_EQ(Slot(r, 1, 1).mCharacterFile, nullptr);
    EXPECT_TRUE(r.worldChosen);
    EXPECT_TRUE(r.worldFromFile);
    EXPECT_EQ(r.worldIndex, 1);
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->mNumRounds, 3);
    EXPECT_EQ(conditions->mMatchLength, 60.0f);
    EXPECT_TRUE(r.seedGiven[0] && r.seedGiven[1]);
    EXPECT_EQ(r.seeds[0], 12345);
    EXPECT_EQ(r.seeds[1], -7);
}

TEST_F(FightDescriptionFileTest, ReplaySideFilesReadOnlyTheRecordersKeywords) {
    const std::string text =
        "Player 1\nFighter Brasca\nAssist Rush\nUseAI 1\nScriptFile a.txt\nLuaFile b.lua\n"
        "TrainingMode 1\nNoHUD 1\nForceReplace 3\nMusic a b\nColor 2\nRNG0 5\n";
    // The same text is read from both sources. This first read shows that the lines are well
    // formed and take effect, so the defaults seen in the second read can only come from the
    // source being different.
    const auto trusted = Read(text, FightDescriptionFile::Source::FightFile);
    EXPECT_EQ(trusted.useAI, 1);
    EXPECT_EQ(trusted.scripts.size(), 2u);
    EXPECT_TRUE(trusted.trainingMode);
    EXPECT_EQ(trusted.displayType, 2);
    EXPECT_EQ(Slot(trusted, 0, 0).mAssistIndex, 1);
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->mForceReplace, 3);

    // Without this the object made by the first read, with its mForceReplace of 3, would still be
    // there and the null check below would fail.
    conditions.reset();
    const auto shared = Read(text, FightDescriptionFile::Source::ReplaySideFile);
    EXPECT_EQ(shared.useAI, -1);
    EXPECT_TRUE(shared.scripts.empty());
    EXPECT_FALSE(shared.trainingMode);
    EXPECT_EQ(shared.displayType, 0);
    // "Assist Rush" is skipped from this source, although the same line chose assist 1 above.
    EXPECT_EQ(Slot(shared, 0, 0).mAssistIndex, -1);
    EXPECT_EQ(conditions, nullptr);
    // What the recorder writes still counts.
    EXPECT_EQ(Slot(shared, 0, 0).mCharacterIndex, 0);
    EXPECT_EQ(Slot(shared, 0, 0).mColor, 2);
    EXPECT_EQ(shared.seeds[0], 5);
}

TEST_F(FightDescriptionFileTest, OutsideValuesAreRefusedOrHeld) {
    // The assist value tells two failures apart: an Assist name that is not found sets it to -1,
    // while a refused TransitionNum, or no assist line at all, leaves it at 0.
    struct Case {
        const char* text;
        int side, fighter;
        int colour, assist, assistValue;
    };
    // In the refill case the slot held colour 4 from Brasca; Lioth has two palettes, so it comes
    // down to 2. With Nobody, who has none, the earlier colour 3 comes down to 0.
    const Case cases[] = {
        // Colours are held to the character's palettes; 0 (none) stays.
        {"Fighter Brasca\nColor 9\n", 0, 0, 4, -1, 0},
        {"Fighter Lioth\nColor -2\n", 0, 0, 0, -1, 0},
        {"Fighter Lioth\nColor 0\n", 0, 0, 0, -1, 0},
        // An unknown fighter has no palettes and no assists.
        {"Fighter Nobody\nColor 3\nAssist Sweep\n", 0, 0, 0, -1, -1},
        {"Fighter Brasca\nAssist Nothing\n", 0, 0, 0, -1, -1},
        {"Fighter Brasca\nTransitionNum 7\n", 0, 0, 0, -1, 0},
        // "Player" outside 1-4 changes no side: the fighter stays on side 1.
        {"Player 2\nPlayer 5\nFighter Lioth\nColor 1\n", 1, 0, 1, -1, 0},
        {"Player 0\nFighter Lioth\nColor 1\n", 0, 0, 1, -1, 0},
        // A side named again refills its slots: no colour or assist of the slot's last character
        // stays beyond what the new one has.
        {"Fighter Brasca\nColor 4\nAssist Rush\nPlayer 1\nFighter Lioth\n", 0, 0, 2, -1, 0},
        {"Fighter Brasca\nColor 3\nPlayer 1\nFighter Nobody\n", 0, 0, 0, -1, 0},
        // A fourth fighter and what follows it reach no slot.
        {"Fighter Brasca\nFighter Brasca\nFighter Lioth\nColor 2\nFighter Brasca\nColor 1\n", 0, 2,
         2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Read(std::string("Player 1\n") + c.text);
        const CharSelect::InfoStruct& s = Slot(r, c.side, c.fighter);
        EXPECT_EQ(s.mColor, c.colour);
        EXPECT_EQ(s.mAssistIndex, c.assist);
        EXPECT_EQ(s.mAssistValue, c.assistValue);
    }
    // The cases above have already looked up assists. From zero, the count proves that an Assist
    // line after an unknown fighter is turned away before the game is asked.
    game.assistLookups = 0;
    const auto unknown = Read("Player 1\nFighter Nobody\nAssist Sweep\n");
    EXPECT_EQ(Slot(unknown, 0, 0).mCharacterIndex, -1);
    EXPECT_EQ(Slot(unknown, 0, 0).mCharacterFile, nullptr);
    EXPECT_EQ(game.assistLookups, 0);
}

// Whole-number conditions are pulled to the nearest end of their range instead of being dropped:
// rounds 15 becomes 10 and 0 becomes 1, difficulty 9 becomes 5 and -4 becomes -1.
TEST_F(FightDescriptionFileTest, ConditionsAreClampedAndCreatedWithTheirDefaults) {
    struct Case {
        const char* line;
        int SpecialMatchConditions::*field;
        int expected;
    };
    const Case cases[] = {
        {"NumRounds 15", &SpecialMatchConditions::mNumRounds, 10},
        {"NumRounds 0", &SpecialMatchConditions::mNumRounds, 1},
        {"NumRounds 4", &SpecialMatchConditions::mNumRounds, 4},
        {"AIDifficulty 9", &SpecialMatchConditions::mAIDifficulty, 5},
        {"AIDifficulty -4", &SpecialMatchConditions::mAIDifficulty, -1},
        {"ForceReplace 5000", &SpecialMatchConditions::mForceReplace, 1000},
        {"OverrideForceReplace -3", &SpecialMatchConditions::mOverrideForceReplace, -1},
        {"OverrideForceReplace 12", &SpecialMatchConditions::mOverrideForceReplace, 12},
        {"StartInCorner 3", &SpecialMatchConditions::mStartInCorner, 1},
        {"StartInCorner -8", &SpecialMatchConditions::mStartInCorner, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Makes the object checked below the work of this one line, not a leftover of the previous
        // case.
        conditions.reset();
        Read(std::string(c.line) + "\n");
        ASSERT_NE(conditions, nullptr);
        EXPECT_EQ((*conditions).*(c.field), c.expected);
    }

    conditions.reset();
    // Health goes to the fighter named last and super to the whole side. Lioth is fighter 0 and
    // Brasca fighter 1 of side 1, so the health lines land at index 1 * 3 + 1 = 4 and the super at
    // index 1.
    Read(
        "Player 2\nFighter Lioth\nFighter Brasca\nStartingHealthByVal 500\n"
        "StartingHealthByPercent 1/2\nStartingSuper 250\nMusic start\nContinueMusic x\n"
        "Player 3\nFighter Lioth\nStartingHealthByVal 7\nStartingSuper 8\n");
    ASSERT_NE(conditions, nullptr);
    const SpecialMatchConditions& c = *conditions;
    // No line gave a match length or a number of rounds; -1 is how the conditions say "not given".
    EXPECT_EQ(c.mMatchLength, -1.0f);
    EXPECT_EQ(c.mNumRounds, -1);
    EXPECT_EQ(c.mStartingHealthByVal[4], 500.0f);
    EXPECT_EQ(c.mStartingHealthByPercent[4], 0.5f);
    EXPECT_EQ(c.mStartingSuper[1], 250.0f);
    EXPECT_EQ(c.mStartingSuper[0], -1.0f);
    // Sides 3 and 4 have no entries among the conditions: their lines change nothing.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.mStartingHealthByVal[static_cast<size_t>(i)], i == 4 ? 500.0f : -1.0f);
    }
    EXPECT_TRUE(c.mMusicOverride);
    EXPECT_EQ(c.mMusic[0], "start");
    EXPECT_EQ(c.mMusic[1], "");
    EXPECT_TRUE(c.mContinueMusic);

    // Numbers that are not finite count as not given.
    conditions.reset();
    // 1e60 is too large for a float and 5/0 has no finite result. Both lines still create the
    // conditions, but the fields keep -1.
    Read("MatchLength 1e60\nStartingSuper 5/0\n");
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->mMatchLength, -1.0f);
    EXPECT_EQ(conditions->mStartingSuper[0], -1.0f);
}

// Numbers outside what the fight can use keep the condition's default; those it understands
// pass.
TEST_F(FightDescriptionFileTest, ConditionNumbersOutsideTheirRangesAreNotUsed) {
    struct Case {
        const char* line;
        float SpecialMatchConditions::*field;
        float expected;
    };
    // -2 is a value of its own and passes, while its neighbour -3 and 0 fall back to -1. The -1
    // case gives the same result whether it is accepted or refused.
    const Case cases[] = {
        {"MatchLength 0", &SpecialMatchConditions::mMatchLength, -1.0f},
        {"MatchLength -3", &SpecialMatchConditions::mMatchLength, -1.0f},
        {"MatchLength 2147483647", &SpecialMatchConditions::mMatchLength, -1.0f},
        {"MatchLength 1e30", &SpecialMatchConditions::mMatchLength, -1.0f},
        {"MatchLength -2", &SpecialMatchConditions::mMatchLength, -2.0f},
        {"MatchLength -1", &SpecialMatchConditions::mMatchLength, -1.0f},
        {"MatchLength 99", &SpecialMatchConditions::mMatchLength, 99.0f},
    };
    for (const Case& c : cases) {
        conditions.reset();
        // Reading as a replay side file also shows that MatchLength is among the lines accepted
        // from that source.
        Read(std::string(c.line) + "\n", FightDescriptionFile::Source::ReplaySideFile);
        ASSERT_NE(conditions, nullptr) << c.line;
        EXPECT_EQ((*conditions).*(c.field), c.expected) << c.line;
    }
    conditions.reset();
    // Both treatments side by side: the starting super and health values are dropped to -1 when
    // out of range, whereas difficulty 99 and corner -7 are held to 5 and -1.
    Read(
        "Player 1\nFighter Brasca\nStartingSuper -5\nStartingHealthByVal 0\n"
        "StartingHealthByPercent 3\nAIDifficulty 99\nStartInCorner -7\n");
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->mStartingSuper[0], -1.0f);
    EXPECT_EQ(conditions->mStartingHealthByVal[0], -1.0f);
    EXPECT_EQ(conditions->mStartingHealthByPercent[0], -1.0f);
    EXPECT_EQ(conditions->mAIDifficulty, 5);
    EXPECT_EQ(conditions->mStartInCorner, -1);
}

// The text names side 1 alone, so the other sides come from CurrentSlot. Colour 1 is side 0,
// fighter 1, and colour 32 is side 3, fighter 2.
TEST_F(FightDescriptionFileTest, UnnamedSidesKeepTheCharacterSelectSlots) {
    const auto r = Read("Player 2\nFighter Brasca\n");
    EXPECT_EQ(Slot(r, 0, 1).mState, 5);
    EXPECT_EQ(Slot(r, 0, 1).mColor, 1);
    EXPECT_EQ(Slot(r, 3, 2).mColor, 32);
    EXPECT_EQ(Slot(r, 1, 0).mCharacterFile, game.Record(0));
    // Named side: its empty slots are empty, not the character-select ones.
    EXPECT_EQ(Slot(r, 1, 1).mState, 0);
    EXPECT_EQ(Slot(r, 1, 1).mAssistIndex, -1);
}

TEST_F(FightDescriptionFileTest, RandomTeamFillsTheSideUpToThree) {
    struct Case {
        const char* text;
        int random;
        int added;
        std::pair<int, int> range;
    };
    // The roll decides how many to add, limited by the room left: a weighted 20 adds one and 50
    // adds two, but 100 adds just one where two fighters already stand. "RandomTeam 1" needs no
    // roll, which the range {0, 0} stands for. "RandomTeam 2" rolls 1 to 3; "none" and 0 roll 1 to
    // 4.
    const Case cases[] = {
        {"Fighter Brasca\nFighter Lioth\nRandomTeam Weighted\n", 100, 1, {1, 100}},
        {"RandomTeam weighted\n", 20, 1, {1, 100}},
        {"RandomTeam Weighted\n", 50, 2, {1, 100}},
        {"RandomTeam 1\n", 0, 1, {0, 0}},
        {"RandomTeam 2\n", 3, 3, {1, 3}},
        {"RandomTeam none\n", 2, 2, {1, 4}},
        {"RandomTeam 0\n", 3, 3, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Ranges and the count of random characters pile up in the shared game, so each case has
        // to start from nothing.
        game.ranges.clear();
        game.randomCharacters = 0;
        game.nextRandom = c.random;
        Read(std::string("Player 1\n") + c.text);
        EXPECT_EQ(game.randomCharacters, c.added);
        if (c.range.second != 0) {
            ASSERT_EQ(game.ranges.size(), 1u);
            EXPECT_EQ(game.ranges[0], c.range);
        } else {
            EXPECT_TRUE(game.ranges.empty());
        }
    }
}

TEST_F(FightDescriptionFileTest, WorldsAndDifficultyColours) {
    struct Case {
        const char* text;
        bool fromFile;
        int index;
    };
    // A world counts as chosen in all three cases. "random" takes index 1 from PickRandomWorld, an
    // unknown name falls back to index 0, and neither is marked as coming from the file.
    const Case cases[] = {
        {"World yard\n", true, 0}, {"World random\n", false, 1}, {"World Nowhere\n", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Read(c.text);
        EXPECT_TRUE(r.worldChosen);
        EXPECT_EQ(r.worldFromFile, c.fromFile);
        EXPECT_EQ(r.worldIndex, c.index);
    }

    // Each line pairs a difficulty with a colour. With the option unset the line for 3 applies and
    // gives colour 2; with "Sleepwalk" the line for 0 applies and gives 4, which Brasca's four
    // palettes allow.
    const char* const text = "Player 1\nFighter Brasca\nDifficultyColor 3 2\nDifficultyColor 0 4\n";
    EXPECT_EQ(Slot(Read(text), 0, 0).mColor, 2);
    game.options.SetOptionString("OPT_STR_SPDIFFICULTY", "Sleepwalk");
    EXPECT_EQ(Slot(Read(text), 0, 0).mColor, 4);
}

TEST(FightDescriptionFile, AMissingFileIsReportedAndSetsNothing) {
    FakeGame game;
    std::shared_ptr<SpecialMatchConditions> conditions;
    // This form of Read takes a path instead of a reader, so the test brings its own game and
    // conditions rather than using the fixture.
    const auto r = FightDescriptionFile::Read(
        "temp/none.txt", FightDescriptionFile::Source::FightFile, &game, &conditions);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(conditions, nullptr);
}

TEST(FightDescriptionFile, NamesCannotOpenLinesOrComments) {
    EXPECT_EQ(FightDescriptionFile::SanitizeName("a\nb\rc#d"), "a_b_c_d");
    // An empty name still becomes one character; a keyword with nothing after it would not count
    // as a line.
    EXPECT_EQ(FightDescriptionFile::SanitizeName(""), "_");
    EXPECT_EQ(FightDescriptionFile::SanitizeName("Plain Name"), "Plain Name");
}
