/*
 * Follows character selection from the list on disk to the finished slots. CharacterListFiles
 * supplies the list and the character heads, and Init has to read them before characters can be
 * looked up; ReadFighters and SlotFixture do both for tests that need a few plain fighters. A
 * choice lives in an InfoStruct found by side and slot, which tests write through the pointer from
 * GetInfo before they call the function whose rule they check. Colours also depend on unlock
 * entries in the global save data, so these are set before a colour is chosen.
 */
#include "include_Z/Scene/CharSelect.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GameStateFiles.h"
#include "system/SaveData.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"

namespace {

using Info = CharSelect::InfoStruct;

// The default of -1 palettes is read back as a count of 0, as Beta shows in the list test.
TestCharacter Character(const std::string& name, uint8_t flags = TestCharacter::kShownAndSelectable,
                        int palettes = -1) {
    TestCharacter c;
    c.listName = name;
    c.flags = flags;
    c.palettes = palettes;
    return c;
}

// Fighters a0..a(n-1), shown and selectable, with `palettes` colours each, all unlocked.
void ReadFighters(CharacterListFiles* files, CharSelect* select, int n, int palettes) {
    std::vector<TestCharacter> list;
    for (int i = 0; i < n; ++i) {
        list.push_back(
            Character("a" + std::to_string(i), TestCharacter::kShownAndSelectable, palettes));
        for (int p = 1; p <= palettes; ++p) {
            // The key is the fighter's name, _Pal and the colour counted from 1. With a palette
            // count of 0 or less the loop writes no key.
            theSaveData.Set("a" + std::to_string(i) + "_Pal" + std::to_string(p), "U");
        }
    }
    files->AddListed(list);
    select->Init(CharacterListFiles::kListPath);
}

// Fields not named here keep the values of a new InfoStruct, so an expected slot built this way
// also demands that the others were cleared.
Info Slot(int state, int character, int color = 0) {
    Info info;
    info.mState = state;
    info.mCharacterIndex = character;
    info.mColor = color;
    return info;
}

}  // namespace

TEST(CharSelect, ReadsTheListKeepingCharactersInOrder) {
    CharacterListFiles files;
    TestCharacter fighter = Character("Fighter", TestCharacter::kShownAndSelectable, 4);
    fighter.displayName = "The Fighter";
    // The third number marks a default assist: 1 for the first and 2 for the second. Beam and beam
    // differ in case alone, to tell exact lookups from loose ones.
    fighter.assists = {{"Beam", 30, 2, {4, 5}}, {"Kick", -2, 1, {}}, {"beam", 9, 0, {}}};
    fighter.values = {0, 1};
    fighter.sizes = {1, 2, 3, 4};
    const uint8_t hiddenSelectable =
        CharacterSelectInfo::kIsCharacter | CharacterSelectInfo::kSelectable;
    files.Add(Character("Hidden", hiddenSelectable));
    files.Add(Character("Secret", CharacterSelectInfo::kIsCharacter));
    files.Add(Character("Prop", CharacterSelectInfo::kShown));
    files.Add(Character("Beta", TestCharacter::kShownAndSelectable |
                                    CharacterSelectInfo::kBetaOnly |
                                    CharacterSelectInfo::kFurtherFlag));
    files.Add(fighter);
    // A head cut short is skipped; so is a list line whose file does not exist.
    std::string cut = files.FoitBytes(Character("Cut"));
    cut.resize(cut.size() - 3);
    files.SetFile("temp/Cut.foit", cut);
    // The order of the lines decides the indices. Missing has no file, the empty line names
    // nothing, Prop lacks the character flag and Cut is damaged, so Hidden, Secret, Beta and
    // Fighter become 0 to 3.
    files.SetFile(CharacterListFiles::kListPath,
                  "Hidden\nMissing\n\nProp\nSecret\nCut\nBeta\nFighter\n");

    CharSelect select;
    select.Init(CharacterListFiles::kListPath);

    ASSERT_EQ(select.GetNumCharacters(), 4);
    const char* names[] = {"Hidden", "Secret", "Beta", "The Fighter"};
    // A shown character's display index is its real index and not its place among the shown ones:
    // Beta has 2 although it is the first of them. Characters that are not shown have -1.
    const int displayIndices[] = {-1, -1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const CharSelect::SelectData& c = *select.GetCharacterFileFromCharacterIndex(i);
        EXPECT_EQ(c.mDisplayName, names[i]);
        EXPECT_EQ(c.mDisplayIndex, displayIndices[i]);
        EXPECT_EQ(select.GetDisplayIndexFromRealIndex(i), displayIndices[i]);
    }
    // Being selectable does not depend on being shown: Hidden counts and Secret does not, which
    // makes three with Beta and Fighter.
    EXPECT_EQ(select.GetNumSelectableCharacters(), 3);
    const CharSelect::SelectData& beta = *select.GetCharacterFileFromCharacterIndex(2);
    EXPECT_TRUE(beta.mBetaOnly && beta.mFurtherFlag && beta.mShown && beta.mSelectable);
    EXPECT_EQ(beta.mPaletteCount, 0);

    const CharSelect::SelectData& f = *select.GetCharacterFileFromCharacterIndex(3);
    EXPECT_EQ(f.mListName, "Fighter");
    EXPECT_EQ(f.mFilePath, "temp/Fighter.foit");
    // The size is that of the whole file, so it is compared with the bytes the helper builds for
    // the same character.
    EXPECT_EQ(f.mFileSize, files.FoitBytes(fighter).size());
    EXPECT_EQ(f.mPaletteCount, 4);
    EXPECT_EQ(f.mExtraValue, 7u);
    EXPECT_EQ(f.mPaletteNames, (std::vector<std::string>{"palette-a", "palette-b"}));
    // The four sizes were given as 1, 2, 3 and 4, so a field read from the wrong place would show
    // a wrong number.
    EXPECT_EQ(f.mPointCharacterCPUBytes, 3);
    EXPECT_EQ(f.mAlwaysLoadedVRAMBytes, 2);
    EXPECT_EQ(f.mStreamingHelpArtBytes, 4);
    // Kick carries the mark 1 and is entry 1, Beam carries the mark 2 and is entry 0, so the two
    // defaults are 1 and 0.
    EXPECT_EQ(f.mDefaultAssists, (std::array<int, 2>{{1, 0}}));
    ASSERT_EQ(f.mAssists.size(), 3u);
    EXPECT_EQ(f.mAssists[0].mFramesUsed, (std::vector<uint16_t>{4, 5}));
    EXPECT_EQ(f.mAssists[0].mMotion.GetNumSteps(), 3);
    EXPECT_EQ(f.mValues, (std::vector<uint16_t>{0, 1}));

    int index = 0;
    EXPECT_EQ(select.GetCharacterFileFromDisplayName("The Fighter", index), &f);
    EXPECT_EQ(index, 3);
    // The display name has to match in case. A failed search sets the index to -1 and does not
    // leave the 3 found before.
    EXPECT_EQ(select.GetCharacterFileFromDisplayName("the fighter", index), nullptr);
    EXPECT_EQ(index, -1);

    // Display index 0 would be Hidden, which is not shown, and 4 is past the end, so both give -1,
    // as a negative index does.
    const int realFromDisplay[][2] = {{2, 2}, {3, 3}, {0, -1}, {4, -1}, {-1, -1}};
    for (const auto& row : realFromDisplay) {
        EXPECT_EQ(select.GetRealIndexFromDisplayIndex(row[0]), row[1]) << row[0];
    }
    // With four characters, 4 is the first index past the end.
    for (const int bad : {-1, 4, 1000}) {
        EXPECT_EQ(select.GetCharacterFileFromCharacterIndex(bad), nullptr) << bad;
        EXPECT_FALSE(select.IsValidCharacterIndex(bad)) << bad;
        EXPECT_EQ(select.GetDisplayIndexFromRealIndex(bad), -1) << bad;
    }
}

// Init ends the process with status 1 when no character is left to choose. EXPECT_EXIT runs it in
// a child process, so the test program goes on, and matches the message on standard error, which
// names the list file.
TEST(CharSelect, ListWithoutAValidHeadEndsTheStartUp) {
    struct Case {
        const char* what;
        std::vector<TestCharacter> listed;
        bool cutHeads;
    };
    // The rows reach an empty selection in different ways: nothing listed, heads that can be read
    // but are not characters, and heads that can't be read.
    const std::vector<Case> cases = {
        {"empty list", {}, false},
        {"no character flag",
         {Character("a", CharacterSelectInfo::kShown), Character("b", 0)},
         false},
        {"damaged heads", {Character("a"), Character("b")}, true},
    };
    for (const Case& c : cases) {
        CharacterListFiles files;
        files.AddListed(c.listed);
        if (c.cutHeads) {
            for (const TestCharacter& t : c.listed) {
                // Written after AddListed so that it replaces the whole file; twelve bytes are too
                // few for a head.
                files.SetFile("temp/" + t.listName + ".foit", files.FoitBytes(t).substr(0, 12));
            }
        }
        CharSelect select;
        EXPECT_EXIT(select.Init(CharacterListFiles::kListPath), ::testing::ExitedWithCode(1),
                    "No character can be selected.*temp/char_ruvur.txt")
            << c.what;
    }
    // A list naming only files that do not exist.
    CharacterListFiles files;
    files.SetFile(CharacterListFiles::kListPath, "Nobody\n");
    CharSelect select;
    EXPECT_EXIT(select.Init(CharacterListFiles::kListPath), ::testing::ExitedWithCode(1),
                "No character can be selected");
}

TEST(CharSelect, BudgetsKeepTheLargestValues) {
    CharacterListFiles files;
    // Seven characters: index i has always-loaded VRAM 10 * sizes[i], streaming art 100 *
    // sizes[i], point CPU and assist bytes from their own columns.
    const int32_t scale[] = {5, 1, 7, 3, 9, 2, 8};
    const int32_t point[] = {100, 5000, 4096, 0, 12, 4097, 1};
    const uint32_t assist[] = {30, 10, 70, 50, 20, 60, 40};
    std::vector<TestCharacter> list;
    for (int i = 0; i < 7; ++i) {
        TestCharacter c = Character("c" + std::to_string(i));
        // In order: the frame of the previous point character, always-loaded VRAM, the point
        // character's CPU bytes and the streaming art.
        c.sizes = {scale[i] * 1000, scale[i] * 10, point[i], scale[i] * 100};
        c.largestAssist = assist[i];
        list.push_back(c);
    }
    files.AddListed(list);
    CharSelect select;
    select.Init(CharacterListFiles::kListPath);

    const CharSelect::MemoryBudgets& b = select.GetMemoryBudgets();
    // Sorted upwards with the largest last. The smallest of the seven, 10, is dropped, so the sum
    // is 340 and not 350.
    EXPECT_EQ(b.mAlwaysLoadedVRAM, (std::array<int64_t, 6>{{20, 30, 50, 70, 80, 90}}));
    EXPECT_EQ(b.mAlwaysLoadedVRAMSum, 340);
    EXPECT_EQ(b.mStreamingHelpArt, (std::array<int64_t, 6>{{200, 300, 500, 700, 800, 900}}));
    EXPECT_EQ(b.mStreamingHelpArtSum, 3400);
    // A single largest value, not a list: 9 times 1000, from index 4.
    EXPECT_EQ(b.mLargestPrevPointCharacterFrame, 9000);
    EXPECT_EQ(b.mLargestAssistVRAM, (std::array<int64_t, 3>{{50, 60, 70}}));
    // The names move together with the values: 50 belongs to index 3, 60 to index 5 and 70 to
    // index 2.
    EXPECT_EQ(b.mLargestAssistNames, (std::array<std::string, 3>{{"c3", "c5", "c2"}}));
    EXPECT_EQ(b.mAssistVRAMSum, 180);
    // Two largest point characters 5000 and 4097: two pages each, plus one.
    EXPECT_EQ(b.mPointCharacterCPUBytes, 5 * 4096);
}

TEST(CharSelect, PointCharacterBytesRoundToPages) {
    struct Case {
        std::vector<int32_t> points;
        int64_t bytes;
    };
    // The two largest values are each rounded up to pages of 4096 bytes and one page is added. A
    // lone 0 leaves just the added page, two exact pages give three, and 8193 needs three pages
    // while -5 needs none, which makes four.
    const Case cases[] = {
        {{0}, 4096},
        {{4096, 4096}, 3 * 4096},
        {{1, 0, 0}, 2 * 4096},
        {{-5, 8193}, 4 * 4096},
    };
    for (const Case& c : cases) {
        CharacterListFiles files;
        std::vector<TestCharacter> list;
        for (size_t i = 0; i < c.points.size(); ++i) {
            TestCharacter t = Character("p" + std::to_string(i));
            t.sizes[2] = c.points[i];
            list.push_back(t);
        }
        files.AddListed(list);
        CharSelect select;
        select.Init(CharacterListFiles::kListPath);
        EXPECT_EQ(select.GetMemoryBudgets().mPointCharacterCPUBytes, c.bytes) << c.points[0];
    }
}

TEST(CharSelect, SlotsAndIsDone) {
    CharSelect select;
    // Sides run from 0 to 3 and slots from 0 to 2; outside them GetInfo gives null, so a caller
    // has to check.
    EXPECT_EQ(select.GetInfo(4, 0), nullptr);
    EXPECT_EQ(select.GetInfo(0, 3), nullptr);
    EXPECT_EQ(select.GetInfo(-1, 0), nullptr);
    ASSERT_NE(select.GetInfo(3, 2), nullptr);
    // What a slot holds before anything is chosen: state 8, the reset flag up and no assist, which
    // is -1.
    EXPECT_EQ(select.GetInfo(3, 2)->mState, 8);
    EXPECT_EQ(select.GetInfo(3, 2)->mResetFlag, 1);
    EXPECT_EQ(select.GetInfo(3, 2)->mAssistIndex, -1);

    struct Case {
        int teams;
        int side;
        int state;
        bool done;
    };
    // A slot in state 0 or 8 does not hold the selection up, one in 3 or 5 does, and only on a
    // side below the number of teams. A count of 9 is more than the four sides and acts like 4.
    const Case cases[] = {
        {0, 0, 3, true},   // no team in use
        {2, 1, 3, false},  // a used side picking
        {2, 2, 3, true},   // a side not in use
        {2, 1, 0, true},  {2, 0, 8, true}, {4, 3, 5, false}, {9, 3, 5, false},
    };
    for (const Case& c : cases) {
        CharSelect::Team teams[CharSelect::kNumSides];
        for (CharSelect::Team& team : teams) {
            for (Info& info : team) {
                // Starts every slot in a state that counts as done, so the one changed below
                // decides the result alone.
                info.mState = 8;
            }
        }
        teams[c.side][1].mState = c.state;
        select.SetInfo(teams);
        select.SetNumTeamsInUse(c.teams);
        EXPECT_EQ(select.IsDone(), c.done) << c.teams << " " << c.side << " " << c.state;
        EXPECT_EQ(select.GetInfo(c.side, 1)->mState, c.state);
    }
    // Null changes nothing: side 3 keeps the 5 that the last row put there.
    select.SetInfo(nullptr);
    EXPECT_EQ(select.GetInfo(3, 1)->mState, 5);
}

TEST(CharSelect, AssistLookups) {
    CharacterListFiles files;
    TestCharacter plain = Character("Plain");
    TestCharacter fighter = Character("Fighter");
    fighter.assists = {{"Beam", 30, 0, {4, 5}},
                       {"Kick", -2, 2, {}},
                       {"beam", 9, 1, {}},
                       {"Beam", 1, 0, {}},
                       {"Toss", 6, 0, {}}};
    files.AddListed({plain, fighter});
    CharSelect select;
    select.Init(CharacterListFiles::kListPath);

    int index = 0;
    int value = 0;
    // This lookup ignores case and takes the first match, so BEAM gives entry 0 with its value 30,
    // not the 9 of beam or the 1 of the second Beam.
    select.GetAssistFromDisplayName(1, "BEAM", index, value);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(value, 30);
    // Plain has no assists, and 2 and -1 are no characters. Both results are set to -1, so nothing
    // remains from the search before.
    for (const int character : {0, 2, -1}) {
        select.GetAssistFromDisplayName(character, "Beam", index, value);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(value, -1);
    }
    // Distinct names in order: Beam, Kick, beam, Toss.
    const std::pair<const char*, int> positions[] = {{"Beam", 0}, {"Kick", 1},  {"beam", 2},
                                                     {"Toss", 3}, {"BEAM", -1}, {"None", -1}};
    for (const auto& p : positions) {
        // Unlike the lookup above, this one compares case and counts each name once. The second
        // Beam is passed over, so Toss is at position 3 here although it is entry 4 of the
        // character's assists. The two numbers must not be mixed up.
        EXPECT_EQ(select.GetAssistIndexFromDisplayName(1, p.first), p.second) << p.first;
    }
    EXPECT_EQ(select.GetAssistIndexFromDisplayName(0, "Beam"), -1);

    // beam carries the mark 1 and Kick the mark 2, so they are defaults 0 and 1 whatever their
    // place in the list.
    EXPECT_STREQ(select.GetDefaultAssistNameByCharacterIndex(1, 0), "beam");
    EXPECT_STREQ(select.GetDefaultAssistNameByCharacterIndex(1, 1), "Kick");
    EXPECT_EQ(select.GetDefaultAssistNameByCharacterIndex(0, 0), nullptr);
    // There are two defaults, so 2 is out of range even for a character with five assists.
    EXPECT_EQ(select.GetDefaultAssistNameByCharacterIndex(1, 2), nullptr);
    EXPECT_STREQ(select.GetAssistNameByCharacterIndex(1, 4), "Toss");
    for (const auto& bad : {std::make_pair(1, 5), std::make_pair(1, -1), std::make_pair(-1, 0)}) {
        EXPECT_EQ(select.GetAssistNameByCharacterIndex(bad.first, bad.second), nullptr);
    }

    Info* slot = select.GetInfo(1, 2);
    slot->mCharacterIndex = 1;
    // Names and assists are read through this record and not through the index, so a slot filled
    // by hand needs both.
    slot->mCharacterFile = select.GetCharacterFileFromCharacterIndex(1);
    // The last argument chooses between the two defaults: 1 means Kick, entry 1, with the value
    // -2.
    select.SetDefaultAssistInformation(1, 2, 1);
    EXPECT_EQ(slot->mAssistIndex, 1);
    EXPECT_EQ(slot->mAssistValue, -2);
    EXPECT_STREQ(select.GetAssistStateNameFor(1, 2), "Kick");
    EXPECT_STREQ(select.GetDisplayNameFor(1, 2), "Fighter");
    // Here the number is an entry of the assist list and not a default, so 0 is Beam with 30.
    EXPECT_TRUE(select.SetupAssistByTransition(slot, 0));
    EXPECT_EQ(slot->mAssistValue, 30);
    ASSERT_NE(select.GetAssistFramesUsedFor(1, 2), nullptr);
    EXPECT_EQ(*select.GetAssistFramesUsedFor(1, 2), (std::vector<uint16_t>{4, 5}));
    // The five assists end at entry 4. Each refused call leaves the slot on entry 0, as the check
    // after them shows.
    EXPECT_FALSE(select.SetupAssistByTransition(slot, 5));
    EXPECT_FALSE(select.SetupAssistByTransition(slot, -1));
    EXPECT_FALSE(select.SetupAssistByTransition(nullptr, 0));
    EXPECT_EQ(slot->mAssistIndex, 0);

    // A character without a default assist leaves none.
    Info* other = select.GetInfo(0, 0);
    other->mCharacterIndex = 0;
    other->mCharacterFile = select.GetCharacterFileFromCharacterIndex(0);
    // A leftover index, to show that it is cleared when the character has no default assist.
    other->mAssistIndex = 3;
    select.SetDefaultAssistInformation(0, 0, 0);
    EXPECT_EQ(other->mAssistIndex, -1);
    // A slot without an assist has the value 0, unlike the -1 that a failed
    // GetAssistFromDisplayName reports.
    EXPECT_EQ(other->mAssistValue, 0);
    EXPECT_EQ(select.GetAssistStateNameFor(0, 0), nullptr);
    EXPECT_EQ(select.GetAssistFramesUsedFor(0, 0), nullptr);
    EXPECT_STREQ(select.GetDisplayNameFor(0, 0), "Plain");

    // Slots without a character record, or outside the table, give null.
    other->mCharacterFile = nullptr;
    // Side 0 slot 0 is a real slot that just lost its record; the other two pairs lie outside the
    // table.
    for (const auto& at : {std::make_pair(0, 0), std::make_pair(4, 0), std::make_pair(0, -1)}) {
        EXPECT_EQ(select.GetDisplayNameFor(at.first, at.second), nullptr);
        EXPECT_EQ(select.GetAssistStateNameFor(at.first, at.second), nullptr);
    }
}

TEST(CharSelect, CharacterStaysUniqueOnATeam) {
    CharacterListFiles files;
    CharSelect select;
    ReadFighters(&files, &select, 5, 1);

    struct Case {
        // For slots 0 and 2 of the team, on both sides of the slot being placed. In state 4 their
        // character is taken, in state 3 it is still free.
        int otherStates[2];
        int otherCharacters[2];
        int start;
        int step;
        int expected;
    };
    // Traced with five fighters, 0 to 4: from 1 forwards, 2 is taken too and 3 is free. From 1
    // backwards, 0 is taken and the next step wraps to 4. From 4 with step 0 it goes one forwards,
    // wraps to 0, which is taken, and ends on 1.
    const Case cases[] = {
        {{4, 4}, {1, 2}, 1, 1, 3},   // steps past both
        {{4, 4}, {1, 0}, 1, -1, 4},  // backwards, wrapping
        {{4, 4}, {4, 0}, 4, 0, 1},   // step 0 counts as 1 and wraps
        {{3, 4}, {1, 2}, 1, 1, 1},   // the character of a slot still picking is free
        {{4, 4}, {1, 2}, 0, 1, 0},   // no clash
    };
    for (const Case& c : cases) {
        Info* team = select.GetInfo(1, 0);
        team[0] = Slot(c.otherStates[0], c.otherCharacters[0]);
        team[2] = Slot(c.otherStates[1], c.otherCharacters[1]);
        Info slot = Slot(2, c.start);
        // The slot is passed apart from the table, so side and slot number tell which member of
        // the team it is.
        select.EnsureUniqueCharacterOnTeam(slot, 1, 1, c.step);
        EXPECT_EQ(slot.mCharacterIndex, c.expected) << c.start << " step " << c.step;
        EXPECT_TRUE(select.CheckCharacterUniqueness(c.expected, 1, 1)) << c.start;
    }
    Info* team = select.GetInfo(1, 0);
    team[0] = Slot(4, 2);
    team[2] = Slot(3, 4);
    EXPECT_FALSE(select.CheckCharacterUniqueness(2, 1, 1));
    EXPECT_TRUE(select.CheckCharacterUniqueness(4, 1, 1));
    // Slot 0 holds character 2 itself, and its own choice is no clash.
    EXPECT_TRUE(select.CheckCharacterUniqueness(2, 1, 0));
    // The rule covers one team: side 0 may have the character that side 1 has taken.
    EXPECT_TRUE(select.CheckCharacterUniqueness(2, 0, 1));
}

TEST(CharSelect, EveryCharacterTakenKeepsTheSlotsCharacter) {
    CharacterListFiles files;
    CharSelect select;
    ReadFighters(&files, &select, 2, 1);
    Info* team = select.GetInfo(0, 0);
    team[1] = Slot(4, 0);
    team[2] = Slot(8, 1);
    Info slot = Slot(2, 1);
    // Two fighters sit on the other two slots, so there is no other one to step to. The search has
    // to end anyway and leave the slot on character 1.
    select.EnsureUniqueCharacterOnTeam(slot, 0, 0, 1);
    EXPECT_EQ(slot.mCharacterIndex, 1);
}

TEST(CharSelect, ColorChoiceSkipsTakenAndLockedColors) {
    struct Case {
        const char* what;
        int palettes;
        // 0 is local versus and 4 is story, as the rows use them. The tournament flag opens locked
        // colours with 0 and has no such effect with 2.
        int fightType;
        bool tournament;
        int takenColor;   // by side 1's first slot, state 5, same character; 0 none
        int lockedColor;  // 0 none
        int color;
        bool remap;
        int expected;
    };
    // A colour is first brought into 1 up to the palette count. If it is then taken or locked, the
    // next one is tried, wrapping after the last: colour 4 of 4, when taken, becomes 1. With no
    // other colour to go to it is kept. In the last row code 4 is remapped to colour 3, which is
    // taken, so the result is 4 again.
    const Case cases[] = {
        {"free colour", 4, 2, false, 0, 0, 2, false, 2},
        {"taken moves on", 4, 2, false, 2, 0, 2, false, 3},
        {"taken wraps", 4, 2, false, 4, 0, 4, false, 1},
        {"locked moves on", 4, 2, false, 0, 3, 3, false, 4},
        {"locked allowed in tournament versus", 4, 0, true, 0, 3, 3, false, 3},
        {"tournament only in local versus", 4, 2, true, 0, 3, 3, false, 4},
        {"clamped up", 4, 2, false, 0, 0, 0, false, 1},
        {"clamped down", 4, 2, false, 0, 0, 9, false, 4},
        {"one colour, taken: kept", 1, 2, false, 1, 0, 1, false, 1},
        {"no palette count: colour 1", 0, 2, false, 0, 0, 3, false, 1},
        {"no palette count, taken: kept", 0, 2, false, 1, 0, 1, false, 1},
        {"story: colour 1 only", 4, 4, false, 0, 0, 3, false, 1},
        {"remapped button code", 8, 2, false, 0, 0, 8, true, 4},
        {"remap then taken", 8, 2, false, 3, 0, 4, true, 4},
    };
    for (const Case& c : cases) {
        CharacterListFiles files;
        CharSelect select;
        ReadFighters(&files, &select, 2, c.palettes);
        if (c.lockedColor != 0) {
            // Takes back the unlock that ReadFighters made for this colour, so it has to come
            // after that call.
            theSaveData.Set("a1_Pal" + std::to_string(c.lockedColor), "");
        }
        int fightType = c.fightType;
        bool tournament = c.tournament;
        CharSelect::SceneLinks links;
        // The links hold addresses, so both locals have to live until the colour has been chosen.
        links.fightType = &fightType;
        links.tournamentMode = &tournament;
        select.SetSceneLinks(links);
        // Brings side 1 into play; on a side not in use its colour would not count as taken.
        select.SetNumTeamsInUse(2);
        *select.GetInfo(1, 0) = Slot(c.takenColor != 0 ? 5 : 4, 1, c.takenColor);
        // The same colour on another character never counts.
        *select.GetInfo(1, 1) = Slot(5, 0, c.color);
        Info slot = Slot(4, 1, c.color);
        select.EnsureUniqueColorChoice(slot, c.remap);
        EXPECT_EQ(slot.mColor, c.expected) << c.what;
    }
}

TEST(CharSelect, ColorsOfTeamsNotInUseAreFree) {
    CharacterListFiles files;
    CharSelect select;
    ReadFighters(&files, &select, 1, 3);
    *select.GetInfo(2, 0) = Slot(5, 0, 1);
    select.SetNumTeamsInUse(2);
    Info slot = Slot(4, 0, 1);
    select.EnsureUniqueColorChoice(slot, false);
    EXPECT_EQ(slot.mColor, 1);
    // With three teams side 2 is in use. Its colour 1 on the same fighter is now taken, and the
    // slot moves on to 2.
    select.SetNumTeamsInUse(3);
    select.EnsureUniqueColorChoice(slot, false);
    EXPECT_EQ(slot.mColor, 2);
}

TEST(CharSelect, PaletteCodes) {
    // Turns a button code, in which button i counts as 1 shifted left by i, into a palette number.
    // The last three buttons are 8 + 16 + 32 = 56 and give palette 8. The eight codes that change
    // map onto the same eight numbers, so no two share a palette and the mapping can be reversed.
    const int remap[][2] = {{3, 16}, {4, 3},  {5, 32}, {6, 56}, {8, 4}, {16, 5},
                            {32, 6}, {56, 8}, {1, 1},  {2, 2},  {7, 7}, {0, 0}};
    for (const auto& row : remap) {
        EXPECT_EQ(CharSelect::RemapPaletteNumberHelper(row[0]), row[1]) << row[0];
    }
    struct Buttons {
        int palette;
        bool expected[6];
    };
    // The reverse of the table above: the code behind the palette is found and its bits are spread
    // over the buttons. Palette 16 comes from code 3, which is 1 + 2, so buttons 0 and 1 are set.
    // A number the mapping leaves alone is its own code, so 63 sets all six.
    const Buttons buttons[] = {
        {3, {false, false, true, false, false, false}},  // code 4
        {4, {false, false, false, true, false, false}},  // code 8
        {5, {false, false, false, false, true, false}},  // code 16
        {6, {false, false, false, false, false, true}},  // code 32
        {8, {false, false, false, true, true, true}},    // code 56
        {16, {true, true, false, false, false, false}},  // code 3
        {32, {true, false, true, false, false, false}},  // code 5
        {56, {false, true, true, false, false, false}},  // code 6
        {1, {true, false, false, false, false, false}},  // itself
        {2, {false, true, false, false, false, false}},  // itself
        {63, {true, true, true, true, true, true}},      // itself
    };
    for (const Buttons& b : buttons) {
        // Has no starting values, so the function must write all six, the false ones included.
        bool out[6];
        CharSelect::GetButtonsCorrespondingToPalette(b.palette, out);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i], b.expected[i]) << b.palette << " button " << i;
        }
    }
}

TEST(CharSelect, RenderClearsTheScreen) {
    CharSelect select;
    EXPECT_FALSE(select.GetRenderGroup().clearColor);
    // The clear flags are off in a new object and set by this call; nothing is added to the group
    // to be drawn.
    select.Render();
    EXPECT_TRUE(select.GetRenderGroup().clearColor);
    EXPECT_TRUE(select.GetRenderGroup().clearDepth);
    EXPECT_TRUE(select.GetRenderGroup().renderables.empty());
}

TEST(CharSelect, FlagOfAFileOnDisk) {
    CharacterListFiles files;
    TempDir dir;
    const std::string yes = files.FoitBytes(Character("Yes"));
    const std::string no = files.FoitBytes(Character("No", CharacterSelectInfo::kShown));
    // Seven bytes before the first head; read as a head, their flags byte lacks bit 0.
    const std::string padding("abcd\x02yz", 7);
    const std::string path = dir.write("pack.bin", padding + yes + no);
    struct Case {
        uint64_t offset;
        bool expected;
    };
    // Offset 7 is the head of Yes, and its size further on is No, which is shown but not a
    // character. The third offset leaves two bytes, too few for a head, and 0 reads the padding.
    const Case cases[] = {
        {7, true}, {7 + yes.size(), false}, {7 + yes.size() + no.size() - 2, false}, {0, false}};
    for (const Case& c : cases) {
        GameState::physical_file file;
        file.disk_path = path;
        file.offset = c.offset;
        EXPECT_EQ(FoitCharSelectUsefulStringFunc(file), c.expected) << c.offset;
    }
    // A file without a path gives false instead of failing.
    EXPECT_FALSE(FoitCharSelectUsefulStringFunc(GameState::physical_file()));
}

namespace {

// Two fighters with four colours; the second offers two assists.
struct SlotFixture {
    SlotFixture() {
        TestCharacter plain = Character("Plain", TestCharacter::kShownAndSelectable, 4);
        TestCharacter fighter = Character("Fighter", TestCharacter::kShownAndSelectable, 4);
        fighter.assists = {{"Beam", 30, 0, {}}, {"Kick", -2, 0, {}}};
        files.AddListed({plain, fighter});
        select.Init(CharacterListFiles::kListPath);
        select.SetNumTeamsInUse(2);
        for (int p = 1; p <= 4; ++p) {
            // The key uses the display name, which can be asked for only after Init has read the
            // list. The first fighter's colours get no entry here.
            theSaveData.Set(select.GetCharacterFileFromCharacterIndex(1)->mDisplayName + "_Pal" +
                                std::to_string(p),
                            "U");
        }
    }
    CharacterListFiles files;
    CharSelect select;
};

// Compares field by field so that a failure names the field. A field added to InfoStruct needs a
// line here, or changes to it go unnoticed.
void ExpectSlot(const Info& got, const Info& want, const char* what) {
    EXPECT_EQ(got.mState, want.mState) << what;
    EXPECT_EQ(got.mResetFlag, want.mResetFlag) << what;
    EXPECT_EQ(got.mCharacterIndex, want.mCharacterIndex) << what;
    EXPECT_EQ(got.mRandomFlag, want.mRandomFlag) << what;
    EXPECT_EQ(got.mColor, want.mColor) << what;
    EXPECT_EQ(got.mCharacterFile, want.mCharacterFile) << what;
    EXPECT_EQ(got.mAssistIndex, want.mAssistIndex) << what;
    EXPECT_EQ(got.mAssistValue, want.mAssistValue) << what;
    EXPECT_EQ(got.mVoiceChoice, want.mVoiceChoice) << what;
    EXPECT_EQ(got.mFirstOfCharacter, want.mFirstOfCharacter) << what;
}

}  // namespace

TEST(CharSelect, NamedSlotChangesKeepTheSlotsRules) {
    SlotFixture f;
    const CharSelect::SelectData* fighter = f.select.GetCharacterFileFromCharacterIndex(1);
    ASSERT_NE(fighter, nullptr);
    // A slot midway: the fighter fixed in colour 3 with its first assist and the other voice.
    Info midway = Slot(SLOT_PICK_ASSIST, 1, 3);
    midway.mCharacterFile = fighter;
    midway.mAssistIndex = 0;
    midway.mAssistValue = 30;
    midway.mVoiceChoice = 1;
    midway.mResetFlag = 0;
    // Takes the slot by value, so each row alters its own copy and midway stays as it is.
    auto with = [](Info info, auto change) {
        change(&info);
        return info;
    };
    // Carries no record and no assist value, since these must come from this machine's list. A
    // character index unknown here, 5, stays in the slot but sends it back to picking a fighter,
    // and a state of 42 turns into SLOT_EMPTY.
    auto peer = [](int state, int character, int assist) {
        Info info = Slot(state, character, 2);
        info.mAssistIndex = assist;
        return info;
    };
    struct Case {
        const char* what;
        Info start;
        std::function<bool(CharSelect&)> change;  // on side 1, slot 1
        bool accepted;
        Info expected;  // the slot afterwards (the start when refused)
    };
    // Some numbers traced: button 3 adds 1 << 3 = 8 to the code 1 and gives 9. The code 8 settles
    // on colour 4 through the remapping. Colour 9 is cut to the fighter's 4 palettes and 0 is
    // raised to 1. Choosing a character drops the earlier colour 3 and moves the slot on to the
    // colour.
    const Case cases[] = {
        {"cleared to a state", midway,
         [](CharSelect& s) { return s.ClearSlot(1, 1, SLOT_WAITING); }, true,
         Slot(SLOT_WAITING, 0)},
        {"clear to a state out of range", midway,
         [](CharSelect& s) { return s.ClearSlot(1, 1, 9); }, false, midway},
        {"clear of a slot out of range", midway,
         [](CharSelect& s) { return s.ClearSlot(1, 3, SLOT_EMPTY); }, false, midway},
        {"state moves on, the choices stay", midway,
         [](CharSelect& s) { return s.SetSlotState(1, 1, SLOT_DONE); }, true,
         with(midway, [](Info* i) { i->mState = SLOT_DONE; })},
        {"state out of range", midway, [](CharSelect& s) { return s.SetSlotState(1, 1, -1); },
         false, midway},
        {"cursor character while picking", Slot(SLOT_PICK_FIGHTER, 0),
         [](CharSelect& s) { return s.PointAtCharacter(1, 1, 1); }, true,
         Slot(SLOT_PICK_FIGHTER, 1)},
        {"cursor character once fixed", Slot(SLOT_PICK_COLOR, 0),
         [](CharSelect& s) { return s.PointAtCharacter(1, 1, 1); }, false,
         Slot(SLOT_PICK_COLOR, 0)},
        {"cursor character off the list", Slot(SLOT_PICK_FIGHTER, 0),
         [](CharSelect& s) { return s.PointAtCharacter(1, 1, 2); }, false,
         Slot(SLOT_PICK_FIGHTER, 0)},
        {"character drawn: colour from none", Slot(SLOT_PICK_FIGHTER, 0, 3),
         [](CharSelect& s) { return s.ChooseCharacter(1, 1, 1, true); }, true,
         with(Slot(SLOT_PICK_COLOR, 1), [](Info* i) { i->mRandomFlag = 1; })},
        {"character off the list", Slot(SLOT_PICK_FIGHTER, 0),
         [](CharSelect& s) { return s.ChooseCharacter(1, 1, -1, false); }, false,
         Slot(SLOT_PICK_FIGHTER, 0)},
        {"held button joins the code", Slot(SLOT_PICK_COLOR, 1, 1),
         [](CharSelect& s) { return s.AddColourButton(1, 1, 3); }, true,
         Slot(SLOT_PICK_COLOR, 1, 9)},
        {"button out of range", Slot(SLOT_PICK_COLOR, 1, 1),
         [](CharSelect& s) { return s.AddColourButton(1, 1, 6); }, false,
         Slot(SLOT_PICK_COLOR, 1, 1)},
        {"colour clamped to the palettes", Slot(SLOT_PICK_COLOR, 1),
         [](CharSelect& s) { return s.SetColour(1, 1, 9); }, true, Slot(SLOT_PICK_COLOR, 1, 4)},
        {"colour from the first", Slot(SLOT_PICK_COLOR, 1),
         [](CharSelect& s) { return s.SetColour(1, 1, 0); }, true, Slot(SLOT_PICK_COLOR, 1, 1)},
        {"colour settled from a button code", Slot(SLOT_PICK_COLOR, 1, 8),
         [](CharSelect& s) { return s.SettleColour(1, 1, true); }, true,
         Slot(SLOT_PICK_COLOR, 1, 4)},
        {"colour accepted: record in, assist anew", midway,
         [](CharSelect& s) { return s.AcceptColour(1, 1); }, true,
         with(midway,
              [](Info* i) {
                  // No assist is an index of -1 with a value of 0. Colour 3 is unlocked and not
                  // taken, so it stays.
                  i->mAssistIndex = -1;
                  i->mAssistValue = 0;
              })},
        {"voice set", Slot(SLOT_PICK_COLOR, 1),
         [](CharSelect& s) { return s.SetAlternateVoice(1, 1, true); }, true,
         with(Slot(SLOT_PICK_COLOR, 1), [](Info* i) { i->mVoiceChoice = 1; })},
        {"recorded assist awaits a yes", midway,
         [](CharSelect& s) { return s.ChooseRecordedAssist(1, 1, 1); }, true,
         with(midway,
              [](Info* i) {
                  // The value -2 is looked up from entry 1, Kick. The flag goes up together with
                  // the state, and SetKeepRecordedAssist later writes the answer into the same
                  // flag.
                  i->mState = SLOT_ASSIST_CHOSEN;
                  i->mAssistIndex = 1;
                  i->mAssistValue = -2;
                  i->mResetFlag = 1;
              })},
        {"recorded assist the character lacks", midway,
         [](CharSelect& s) { return s.ChooseRecordedAssist(1, 1, 2); }, false, midway},
        {"answer to keeping it", midway,
         [](CharSelect& s) { return s.SetKeepRecordedAssist(1, 1, true); }, true,
         with(midway, [](Info* i) { i->mResetFlag = 1; })},
        {"assist dropped", midway, [](CharSelect& s) { return s.ClearAssist(1, 1); }, true,
         with(midway,
              [](Info* i) {
                  // Just the assist goes; state, character, colour and voice stay, whereas
                  // ClearSlot drops them all.
                  i->mAssistIndex = -1;
                  i->mAssistValue = 0;
              })},
        {"first of its character", midway,
         [](CharSelect& s) { return s.SetFirstOfCharacter(1, 1, true); }, true,
         with(midway, [](Info* i) { i->mFirstOfCharacter = 1; })},
        {"peer's slot: record and assist of this machine", midway,
         [peer](CharSelect& s) { return s.TakePeerSlot(1, 1, peer(SLOT_DONE, 1, 1)); }, true,
         with(Slot(SLOT_DONE, 1, 2),
              [fighter](Info* i) {
                  // The peer's slot replaces the old one whole, so the alternate voice of midway
                  // is gone. Record and value are filled in from the list here, with -2 for entry
                  // 1.
                  i->mCharacterFile = fighter;
                  i->mAssistIndex = 1;
                  i->mAssistValue = -2;
              })},
        {"peer's assist the character lacks", midway,
         [peer](CharSelect& s) { return s.TakePeerSlot(1, 1, peer(SLOT_DONE, 1, 7)); }, true,
         with(Slot(SLOT_DONE, 1, 2), [fighter](Info* i) { i->mCharacterFile = fighter; })},
        {"peer's character unknown here: back to the fighter", midway,
         [peer](CharSelect& s) { return s.TakePeerSlot(1, 1, peer(SLOT_DONE, 5, 0)); }, true,
         Slot(SLOT_PICK_FIGHTER, 5, 2)},
        {"saved member: done with record, assist and voice", Slot(SLOT_EMPTY, 0),
         [](CharSelect& s) { return s.TakeSavedMember(1, 1, 1, 3, 1, true); }, true,
         with(Slot(SLOT_DONE, 1, 3),
              [fighter](Info* i) {
                  // The member goes straight to done, so everything a player would have picked is
                  // filled in at once. In the next row colour 9 is cut to 4 and the assist 7,
                  // which the fighter lacks, becomes none without the member being refused.
                  i->mCharacterFile = fighter;
                  i->mAssistIndex = 1;
                  i->mAssistValue = -2;
                  i->mVoiceChoice = 1;
              })},
        {"saved member's assist the character lacks: none", Slot(SLOT_EMPTY, 0),
         [](CharSelect& s) { return s.TakeSavedMember(1, 1, 1, 9, 7, false); }, true,
         with(Slot(SLOT_DONE, 1, 4), [fighter](Info* i) { i->mCharacterFile = fighter; })},
        {"saved member off the list", midway,
         [](CharSelect& s) { return s.TakeSavedMember(1, 1, 2, 1, 0, false); }, false, midway},
        {"peer's state out of range: unused, no record", midway,
         [peer](CharSelect& s) { return s.TakePeerSlot(1, 1, peer(42, 1, 0)); }, true,
         Slot(SLOT_EMPTY, 1, 2)},
    };
    // All rows share one fixture, so each begins by writing its own start into the slot and does
    // not depend on the row before.
    for (const Case& c : cases) {
        *f.select.GetInfo(1, 1) = c.start;
        // A copy taken before the change; a reference would compare the slot with itself.
        const Info neighbour = *f.select.GetInfo(1, 2);
        EXPECT_EQ(c.change(f.select), c.accepted) << c.what;
        ExpectSlot(*f.select.GetInfo(1, 1), c.expected, c.what);
        // A change stays in its slot.
        ExpectSlot(*f.select.GetInfo(1, 2), neighbour, c.what);
    }
}

TEST(CharSelect, SideChangesOpenAndClearTheTeam) {
    struct Case {
        const char* what;
        std::function<bool(CharSelect&)> change;  // on side 2
        bool accepted;
        std::array<int, 3> states;  // side 2's slots afterwards
    };
    // In a team of one the other slots are empty, while in a team of three they wait for their
    // turn. ClearSide gives its state to the first slot and empties the rest. Sizes outside 1 to 3
    // and side 4 are refused and leave the slots done.
    const Case cases[] = {
        {"team of one",
         [](CharSelect& s) { return s.OpenTeam(2, 1); },
         true,
         {{SLOT_PICK_FIGHTER, SLOT_EMPTY, SLOT_EMPTY}}},
        {"team of three",
         [](CharSelect& s) { return s.OpenTeam(2, 3); },
         true,
         {{SLOT_PICK_FIGHTER, SLOT_WAITING, SLOT_WAITING}}},
        {"no team of none",
         [](CharSelect& s) { return s.OpenTeam(2, 0); },
         false,
         {{SLOT_DONE, SLOT_DONE, SLOT_DONE}}},
        {"no team of four",
         [](CharSelect& s) { return s.OpenTeam(2, 4); },
         false,
         {{SLOT_DONE, SLOT_DONE, SLOT_DONE}}},
        {"cleared to the size choice",
         [](CharSelect& s) { return s.ClearSide(2, SLOT_TEAM_SIZE); },
         true,
         {{SLOT_TEAM_SIZE, SLOT_EMPTY, SLOT_EMPTY}}},
        {"no side five",
         [](CharSelect& s) { return s.ClearSide(4, SLOT_EMPTY); },
         false,
         {{SLOT_DONE, SLOT_DONE, SLOT_DONE}}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, since one change rewrites a whole side. Two teams are in
        // use, so side 2 is not among them, and it can be opened all the same.
        SlotFixture f;
        // Side 2 finished with the fighter in colour 2; side 1 likewise.
        for (int side : {1, 2}) {
            for (int slot = 0; slot < 3; ++slot) {
                *f.select.GetInfo(side, slot) = Slot(SLOT_DONE, 1, 2);
            }
        }
        EXPECT_EQ(c.change(f.select), c.accepted) << c.what;
        for (int slot = 0; slot < 3; ++slot) {
            const Info& info = *f.select.GetInfo(2, slot);
            EXPECT_EQ(info.mState, c.states[static_cast<size_t>(slot)]) << c.what << slot;
            // An opened or cleared slot starts from nothing chosen.
            EXPECT_EQ(info.mCharacterIndex, c.accepted ? 0 : 1) << c.what << slot;
            // The side next to it has to stay done, which shows that the change did not reach
            // beyond its own three slots.
            EXPECT_EQ(f.select.GetInfo(1, slot)->mState, SLOT_DONE) << c.what << slot;
        }
    }
}
