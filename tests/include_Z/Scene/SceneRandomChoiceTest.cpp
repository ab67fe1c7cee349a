// SceneRandomPicks::MakeRandomCharacter and PickRandomCharacterColor over fixed generator seeds.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/ZRNG.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"

namespace {

using Info = CharSelect::InfoStruct;
// Enough seeds for sets of at most five possible results, so a test can demand that each allowed
// value turns up as well as that no other does. The seeds are fixed, so the outcome is the same on
// each run.
constexpr uint32_t kSeeds = 200;

// Fixture that writes a character list, reads it into a scene and runs single picks into its own
// team table. A test calls Read first, then ClearTeams before a pick that must not see the records
// of the last one.
class SceneRandomChoice : public ::testing::Test {
protected:
    // Characters c0..c(n-1), shown, with `palettes` colours; the listed ones changed by `edit`.
    void Read(int n, int palettes, const std::function<void(int, TestCharacter*)>& edit = {}) {
        std::vector<TestCharacter> list;
        for (int i = 0; i < n; ++i) {
            TestCharacter c;
            c.listName = "c" + std::to_string(i);
            c.palettes = palettes;
            // An empty std::function tests false here; calling it would throw
            // std::bad_function_call.
            if (edit) {
                edit(i, &c);
            }
            list.push_back(c);
        }
        files.AddListed(list);
        scene->mCharSelect.Init(CharacterListFiles::kListPath);
    }

    // A fresh table of teams, every slot unused.
    void ClearTeams() {
        for (CharSelect::Team& team : teams) {
            for (Info& info : team) {
                info = Info();
            }
        }
    }

    int Pick(uint32_t seed, int side, int slot) {
        // Reseeding the shared generator before each pick makes the result depend on the seed, not
        // on earlier picks or tests.
        SceneRandomPicks::GetGlobalRNGForOfflineThings().SetSeed(seed);
        // Neither an index nor the -1 of a failed pick, so a call that leaves its output unwritten
        // is noticed.
        int characterIndex = -2;
        scene->mRandomChoice.MakeRandomCharacter(teams, side, slot, characterIndex);
        return characterIndex;
    }

    CharacterListFiles files;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    CharSelect::Team teams[CharSelect::kNumSides];
};

}  // namespace

TEST_F(SceneRandomChoice, PicksOnlyFreeShownCharacters) {
    const uint8_t hidden = CharacterSelectInfo::kIsCharacter | CharacterSelectInfo::kSelectable;
    const uint8_t beta = TestCharacter::kShownAndSelectable | CharacterSelectInfo::kBetaOnly;
    Read(8, 2, [&](int i, TestCharacter* c) {
        if (i == 3) {
            c->flags = hidden;
        } else if (i == 6) {
            c->flags = beta;
        }
    });
    struct Case {
        bool betaMode;
        std::set<int> expected;
    };
    // Of 0 to 7, the hidden 3 and the side's own 2 and 5 drop out, and 6 is open in beta mode
    // alone.
    const Case cases[] = {{false, {0, 1, 4, 7}}, {true, {0, 1, 4, 6, 7}}};
    for (const Case& c : cases) {
        CharSelect::SceneLinks links;
        links.betaMode = c.betaMode;
        scene->mCharSelect.SetSceneLinks(links);
        std::set<int> picked;
        for (uint32_t seed = 0; seed < kSeeds; ++seed) {
            ClearTeams();
            // Side 0 already holds 2 and 5; an unused record's character does not count.
            teams[0][0].mState = 8;
            teams[0][0].mCharacterIndex = 2;
            teams[0][1].mState = 4;
            teams[0][1].mCharacterIndex = 5;
            // The other side's character 0 stays in the expected set: being held by an opponent
            // does not block a character.
            teams[1][0].mState = 8;
            teams[1][0].mCharacterIndex = 0;
            const int index = Pick(seed, 0, 2);
            picked.insert(index);
            const Info& record = teams[0][2];
            ASSERT_EQ(record.mCharacterIndex, index);
            ASSERT_EQ(record.mCharacterFile,
                      scene->mCharSelect.GetCharacterFileFromCharacterIndex(index));
            ASSERT_EQ(record.mState, 8);
            ASSERT_GE(record.mColor, 1);
            ASSERT_LE(record.mColor, 2);
        }
        EXPECT_EQ(picked, c.expected) << "beta " << c.betaMode;
    }
}

TEST_F(SceneRandomChoice, NoFreeCharacterEndsThePick) {
    Read(2, 1);
    ClearTeams();
    teams[1][0].mState = 8;
    teams[1][0].mCharacterIndex = 0;
    // State 3 takes its character just as 8 does, so neither of the two characters is left for
    // side 1.
    teams[1][1].mState = 3;
    teams[1][1].mCharacterIndex = 1;
    EXPECT_EQ(Pick(7, 1, 2), -1);
    EXPECT_EQ(teams[1][2].mState, 0);
    EXPECT_EQ(teams[1][2].mCharacterFile, nullptr);
    // Side 0 is still empty, so slot 3 is refused for its number and not for want of characters;
    // sides 4 and -1 are out of range too.
    for (const auto& at : {std::make_pair(4, 0), std::make_pair(0, 3), std::make_pair(-1, 0)}) {
        EXPECT_EQ(Pick(7, at.first, at.second), -1);
    }
}

TEST_F(SceneRandomChoice, AssistComesFromTheValueList) {
    Read(3, 1, [](int i, TestCharacter* c) {
        c->assists = {{"A", 11, 0, {}}, {"B", 22, 0, {}}, {"C", 33, 0, {}}};
        if (i == 1) {
            c->values = {2};
        } else if (i == 2) {
            c->values = {9};  // past the assists
        }
    });
    struct Case {
        int character;
        int assist;
        int value;
    };
    // Character 1 lists assist 2, the third entry, whose value is 33. Character 0 lists none and
    // character 2 lists 9 with just three assists, so both end with index -1 and value 0.
    const Case cases[] = {{0, -1, 0}, {1, 2, 33}, {2, -1, 0}};
    for (const Case& c : cases) {
        ClearTeams();
        // The two other characters taken, so the pick is c.character.
        teams[0][0].mState = 8;
        // For character 1 this takes 2 and then 0, leaving 1 as the sole free one whatever the
        // seed.
        teams[0][0].mCharacterIndex = (c.character + 1) % 3;
        teams[0][1].mState = 8;
        teams[0][1].mCharacterIndex = (c.character + 2) % 3;
        // Stale values that differ from each expected result, so the pick has to overwrite them
        // even when it finds no assist.
        teams[0][2].mAssistIndex = 1;
        teams[0][2].mAssistValue = 5;
        ASSERT_EQ(Pick(3, 0, 2), c.character);
        EXPECT_EQ(teams[0][2].mAssistIndex, c.assist) << c.character;
        EXPECT_EQ(teams[0][2].mAssistValue, c.value) << c.character;
    }
}

TEST_F(SceneRandomChoice, ColourAvoidsOtherSidesFixedRecords) {
    Read(2, 4);
    // The scene's own records: side 1 has character 1 on colour 3; side 2 has it on colour 1
    // while still picking; the record's own side has it on colour 2.
    *scene->mCharSelect.GetInfo(1, 0) = Info();
    scene->mCharSelect.GetInfo(1, 0)->mState = 5;
    scene->mCharSelect.GetInfo(1, 0)->mCharacterIndex = 1;
    scene->mCharSelect.GetInfo(1, 0)->mColor = 3;
    scene->mCharSelect.GetInfo(2, 1)->mState = 4;
    scene->mCharSelect.GetInfo(2, 1)->mCharacterIndex = 1;
    scene->mCharSelect.GetInfo(2, 1)->mColor = 1;
    scene->mCharSelect.GetInfo(0, 1)->mState = 5;
    scene->mCharSelect.GetInfo(0, 1)->mCharacterIndex = 1;
    scene->mCharSelect.GetInfo(0, 1)->mColor = 2;
    std::set<int> colours;
    for (uint32_t seed = 0; seed < kSeeds; ++seed) {
        ClearTeams();
        teams[0][0].mCharacterIndex = 1;
        int side = 0;
        int slot = 0;
        SceneRandomPicks::GetGlobalRNGForOfflineThings().SetSeed(seed);
        scene->mRandomChoice.PickRandomCharacterColor(teams, side, slot);
        colours.insert(teams[0][0].mColor);
    }
    // Of four colours only 3 is barred, since another side has it on the same character in state
    // 5; state 4 and the record's own side do not bar theirs.
    EXPECT_EQ(colours, (std::set<int>{1, 2, 4}));
}

TEST_F(SceneRandomChoice, EveryColourClashingStillEnds) {
    // One colour only (no palette count in the file) and the opponent holding it.
    Read(1, -1);
    scene->mCharSelect.GetInfo(1, 0)->mState = 5;
    scene->mCharSelect.GetInfo(1, 0)->mCharacterIndex = 0;
    scene->mCharSelect.GetInfo(1, 0)->mColor = 1;
    ClearTeams();
    EXPECT_EQ(Pick(11, 0, 0), 0);
    // With no other colour to move to, the clash is accepted and the pick still completes.
    EXPECT_EQ(teams[0][0].mColor, 1);
    EXPECT_EQ(teams[0][0].mState, 8);

    // A record without a valid character keeps its colour.
    int side = 0;
    int slot = 1;
    // With one character in the list, 1 is just past the end and -1 below the start.
    for (const int character : {-1, 1}) {
        teams[0][1].mCharacterIndex = character;
        teams[0][1].mColor = 9;
        scene->mRandomChoice.PickRandomCharacterColor(teams, side, slot);
        EXPECT_EQ(teams[0][1].mColor, 9) << character;
    }
}
