/*
 * Checks saving a line-up of up to three characters as text in an option slot and loading it back
 * into the character select. Saved wires a SavedTeams to a CharSelectFixture and an
 * OptionsContainer; SetMember puts a choice straight into a player's slot, SaveTeam turns the
 * line-up into text, and LoadTeam checks the text and fills the slots again. The text is a tag
 * with the slot number, then four numbers for each of three members: character, colour, assist and
 * voice. Some tests write such texts into the options directly, to try ones that do not fit.
 */
#include "ui/views/SavedTeams.h"

#include <gtest/gtest.h>

#include <string>

#include "system/OptionsContainer.h"
#include "tests/common/RefusalCapture.h"
#include "tests/ui/views/CharSelectFixture.h"

namespace {

// A Saved has to stay where it was built: the links hold pointers to its members and the store
// callback captures this. teams is declared last so that it is destroyed before the fixture and
// options it points to.
struct Saved {
    explicit Saved(int fightType = 0) {
        SavedTeams::Links links;
        links.select = &fixture.select;
        links.options = &options;
        links.storeOptions = [this] {
            ++stores;
            return true;
        };
        links.fightType = fightType;
        teams = std::make_unique<SavedTeams>(links);
        // Six slots seen as player and member: slot 4 is player 1, member 1.
        for (int slot = 0; slot < 6; ++slot) {
            *fixture.select.GetInfo(slot / 3, slot % 3) = CharSelect::InfoStruct();
        }
    }
    void SetMember(int player, int member, int character, int colour, int assist, int voice) {
        CharSelect::InfoStruct& info = *fixture.select.GetInfo(player, member);
        info.mState = SLOT_DONE;
        info.mCharacterIndex = character;
        info.mCharacterFile = fixture.select.GetCharacterFileFromCharacterIndex(character);
        info.mColor = colour;
        // Comes after the character index and file are set, as it is handed the same struct to
        // work on.
        fixture.select.SetupAssistByTransition(&info, assist);
        info.mVoiceChoice = static_cast<uint8_t>(voice);
    }
    CharSelectFixture fixture;
    OptionsContainer options;
    int stores = 0;
    std::unique_ptr<SavedTeams> teams;
};

}  // namespace

TEST(SavedTeams, ALineUpRoundTripsThroughItsSlot) {
    Saved s;
    s.SetMember(0, 0, 3, 2, 1, 1);
    s.SetMember(0, 1, 0, 4, 0, 0);
    // The first member is "3 2 1 1", the second "0 4 0 0", and the empty third place is written as
    // "-2 0 -1 0".
    EXPECT_EQ(s.teams->BuildTeamText(5, 0), "T5 3 2 1 1 0 4 0 0 -2 0 -1 0");
    ASSERT_TRUE(s.teams->SaveTeam(5, 0));
    std::string stored;
    ASSERT_TRUE(s.options.GetOptionString("OPT_STR_SAVEDTEAM_FIVE", &stored));
    EXPECT_EQ(stored, "T5 3 2 1 1 0 4 0 0 -2 0 -1 0");
    // The same team again is not written a second time.
    EXPECT_FALSE(s.teams->SaveTeam(5, 0));
    EXPECT_EQ(s.stores, 1);

    // Clears the line-up so that the values checked below can only come from the stored text.
    for (int m = 0; m < 3; ++m) {
        *s.fixture.select.GetInfo(0, m) = CharSelect::InfoStruct();
    }
    ASSERT_EQ(s.teams->LoadTeam(5, 0), 2);
    const CharSelect::InfoStruct& first = *s.fixture.select.GetInfo(0, 0);
    EXPECT_EQ(first.mState, SLOT_DONE);
    EXPECT_EQ(first.mCharacterIndex, 3);
    EXPECT_EQ(first.mColor, 2);
    EXPECT_EQ(first.mAssistIndex, 1);
    EXPECT_EQ(first.mAssistValue, 22);
    EXPECT_EQ(first.mVoiceChoice, 1);
    EXPECT_EQ(s.fixture.select.GetInfo(0, 1)->mCharacterIndex, 0);
    EXPECT_EQ(s.fixture.select.GetInfo(0, 2)->mState, SLOT_EMPTY);
}

TEST(SavedTeams, ALoadedColourMovesOffTheOtherSidesEqualChoice) {
    Saved s;
    // Player 1 already has character 2 in colour 1, so the same pair loaded for player 0 has to
    // step on to colour 2.
    s.SetMember(1, 0, 2, 1, -1, 0);
    s.options.SetOptionString("OPT_STR_SAVEDTEAM_ONE", "T1 2 1 -1 0 -2 0 -1 0 -2 0 -1 0");
    ASSERT_EQ(s.teams->LoadTeam(1, 0), 1);
    EXPECT_EQ(s.fixture.select.GetInfo(0, 0)->mColor, 2);
}

TEST(SavedTeams, TextsThatDoNotFitAreRefused) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Numbers are read leniently but their range is strict: "abc" becomes character 0 and passes,
    // while 99999999999 is too large for a 32-bit int and is refused.
    const Case cases[] = {
        {"T2 3 1 -1 0 -2 0 -1 0 -2 0 -1 0", true},
        {"T2 3 1 -1 0 -2 0 -1 0 -2 0 -1", true},       // the missing 13th reads as 0
        {"T2 3 1 -1 0 -2 0 -1 0 -2 0 -1 0 7", false},  // a 14th token
        {"T7 3 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},
        {"X2 3 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},
        {"T2", false},
        {"", false},
        {"T2 4 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},   // past the last character
        {"T2 -1 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},  // member 1 without a character
        {"T2 -2 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},
        {"T2 3 5 -1 0 -2 0 -1 0 -2 0 -1 0", false},  // palette past the count
        {"T2 3 -1 -1 0 -2 0 -1 0 -2 0 -1 0", false},
        {"T2 3 1 2 0 -2 0 -1 0 -2 0 -1 0", false},   // no third assist
        {"T2 3 1 -1 2 -2 0 -1 0 -2 0 -1 0", false},  // voice neither 0 nor 1
        {"T2 3 1 0 0 -2 0 -1 0 1 1 0 0", false},     // member 3 without member 2
        {"T2 3 1 0 0 3 2 1 0 -2 0 -1 0", false},     // the same character twice
        {"T2 3 1 -1 0 1 2 1 0 -2 0 -1 0", false},    // a team of two needs assists
        {"T2 3 1 0 0 1 2 1 0 -2 0 -1 0", true},
        {"T2 3 1 0 0 1 2 1 0 0 4 0 1", true},
        {"T2 abc 1 -1 0 -2 0 -1 0 -2 0 -1 0", true},  // not a number: character 0
        {"T2 99999999999 1 -1 0 -2 0 -1 0 -2 0 -1 0", false},
    };
    Saved s;
    for (const Case& c : cases) {
        EXPECT_EQ(s.teams->ValidateSavedTeam(c.text), c.valid) << c.text;
        s.options.SetOptionString("OPT_STR_SAVEDTEAM_TWO", c.text);
        // LoadTeam has to agree with the validator: a refused text loads 0 members, a valid one at
        // least 1.
        EXPECT_EQ(s.teams->LoadTeam(2, 0) > 0, c.valid) << c.text;
    }
    EXPECT_EQ(s.teams->LoadTeam(7, 0), 0);
}

TEST(SavedTeams, ASlotTheSaveFileSpoiltIsRefusedIntoTheRunLogOnceWithItsCause) {
    RefusalCapture refusals;
    Saved s;
    // Nothing saved yet is no refusal.
    EXPECT_EQ(s.teams->LoadTeam(1, 0), 0);
    EXPECT_EQ(refusals.LineCount(), 0u);

    s.options.SetOptionString("OPT_STR_SAVEDTEAM_TWO", "T2 3 1 0 0 3 2 1 0 -2 0 -1 0");
    EXPECT_EQ(s.teams->LoadTeam(2, 0), 0);
    s.options.SetOptionString("OPT_STR_SAVEDTEAM_THREE", "T3 9 1 -1 0 -2 0 -1 0 -2 0 -1 0");
    EXPECT_EQ(s.teams->LoadTeam(3, 0), 0);
    // Two refusals give one line, about the first of them, while the count checked below reaches
    // 2.
    ASSERT_EQ(refusals.LineCount(), 1u) << refusals.Text();
    EXPECT_NE(refusals.Text().find("a saved team that does not fit the roster"), std::string::npos);
    EXPECT_NE(refusals.Text().find("slot 2"), std::string::npos) << refusals.Text();
    // The 2 is the place in the team, not the character index, which is 3 in both places.
    EXPECT_NE(refusals.Text().find("character 2 appears twice"), std::string::npos)
        << refusals.Text();
    EXPECT_EQ(theRefusalLog.Count("a saved team that does not fit the roster"), 2u);
}

TEST(SavedTeams, WhoMaySaveAndLoad) {
    struct Case {
        int fightType;
        int player;
        bool save;
        bool load;
    };
    // The fight type alone does not decide: with 6, player 0 may save and load but player 1 may
    // only load.
    const Case cases[] = {
        {0, 0, true, true},  {0, 1, true, true},   {5, 1, false, false}, {6, 1, false, true},
        {8, 1, false, true}, {4, 0, false, false}, {7, 0, false, false}, {6, 0, true, true},
    };
    for (const Case& c : cases) {
        Saved s(c.fightType);
        EXPECT_EQ(s.teams->OKToSaveTeam(c.player), c.save) << c.fightType << " " << c.player;
        EXPECT_EQ(s.teams->OKToLoadTeam(c.player), c.load) << c.fightType << " " << c.player;
    }
}
