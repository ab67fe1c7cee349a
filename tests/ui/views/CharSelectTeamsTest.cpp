#include "ui/views/CharSelectTeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ui/views/CharSelectFixture.h"

namespace {

constexpr int kNeutral = ZInput::kDirNeutral;
constexpr int kBack = ZInput::kDirBack;
constexpr int kForward = ZInput::kDirForward;

// Plays taps into the teams, one player at a time, the way the screen's frame update does.
struct Driver {
    explicit Driver(CharSelectFixture* f, int fightType = 0, int palettesLocked = 0) : fixture(f) {
        CharSelectTeams::Setup setup = f->TeamsSetup();
        setup.fightType = fightType;
        (void)palettesLocked;
        teams = std::make_unique<CharSelectTeams>(setup);
        teams->StartFresh(0);
        teams->StartFresh(1);
        Settle(0);
        Settle(1);
    }
    void Frame(int p, const ZInput& in, bool select = false, bool start = false) {
        teams->Step(p, in, select, start, false, false, false, false);
    }
    void Settle(int p, int frames = 12) {
        for (int i = 0; i < frames; ++i) {
            Frame(p, pads[p].Next(kNeutral));
        }
    }
    // A direction and buttons pressed together, released, then quiet until things settle.
    void Tap(int p, int dir, std::vector<int> buttons = {}) {
        Frame(p, pads[p].Next(dir, buttons));
        Settle(p);
    }
    void Select(int p) {
        Frame(p, pads[p].Next(kNeutral), true);
        Settle(p);
    }
    void Start(int p) {
        Frame(p, pads[p].Next(kNeutral), false, true);
        Settle(p);
    }
    // From the size choice: a team of `size`, the current size being 2.
    void ChooseSize(int p, int size) {
        for (int s = 2; s < size; ++s) {
            Tap(p, kForward);
        }
        if (size == 1) {
            Tap(p, kBack);
        }
        Tap(p, kNeutral, {ZInput::kJab});
    }
    // Moves the cursor from the random cell to character `c` (0: left of it, 1: right of it).
    void PickWithButtons(int p, int c, std::vector<int> buttons) {
        Tap(p, c == 0 ? kBack : kForward);
        Tap(p, kNeutral, buttons);
    }
    const CharSelect::InfoStruct& Slot(int p, int m) const {
        return *fixture->select.GetInfo(p, m);
    }
    CharSelectFixture* fixture;
    std::unique_ptr<CharSelectTeams> teams;
    ScriptPad pads[2];
};

}  // namespace

TEST(CharSelectTeams, QuickColourCombinationNamesThePalette) {
    struct Case {
        std::vector<int> buttons;
        int palettes;
        int expected;
    };
    const Case cases[] = {
        {{ZInput::kJab}, 60, 1},
        {{ZInput::kStrong}, 60, 2},
        {{ZInput::kRH}, 60, 6},
        {{ZInput::kJab, ZInput::kStrong, ZInput::kFierce}, 60, 7},
        {{ZInput::kShort, ZInput::kFwd, ZInput::kRH}, 60, 8},
        {{ZInput::kJab, ZInput::kStrong}, 60, 16},
        {{ZInput::kJab, ZInput::kFierce}, 60, 32},
        {{ZInput::kStrong, ZInput::kFierce}, 60, 56},
        {{ZInput::kJab, ZInput::kShort}, 60, 9},
        {{ZInput::kJab, ZInput::kStrong}, 4, 4},  // past the palette count: the last one
    };
    for (const Case& c : cases) {
        CharSelectFixture fixture(4, c.palettes);
        Driver d(&fixture);
        d.ChooseSize(0, 1);
        d.PickWithButtons(0, 0, c.buttons);
        EXPECT_EQ(d.Slot(0, 0).mColor, c.expected) << c.buttons.size() << " " << c.expected;
        EXPECT_EQ(d.Slot(0, 0).mState, SLOT_DONE);
        EXPECT_EQ(d.teams->GetPlayer(0).state, CS_DONE);
        EXPECT_NE(d.Slot(0, 0).mCharacterFile, nullptr);
    }
}

// A fighter of the beta build: offline the pick asks to switch builds, online it is refused, and
// in the beta build it is picked as any other.
TEST(CharSelectTeams, ABetaFighterAsksForTheBetaBuildOfflineAndIsRefusedOnline) {
    struct Case {
        bool online;
        bool betaMode;
        const char* cue;  // the cue the pick gives; empty: the fighter is picked
    };
    const Case cases[] = {
        {false, false, "BetaSwitch"}, {true, false, "ui.nope"}, {false, true, ""}};
    for (const Case& c : cases) {
        CharSelectFixture fixture(
            4, 4, TestCharacter::kShownAndSelectable | CharacterSelectInfo::kBetaOnly);
        Driver d(&fixture);
        CharSelectTeams::Setup setup = fixture.TeamsSetup();
        setup.online = c.online;
        setup.betaMode = c.betaMode;
        d.teams = std::make_unique<CharSelectTeams>(setup);
        d.teams->StartFresh(0);
        d.Settle(0);
        d.ChooseSize(0, 1);
        d.teams->TakeCues();
        d.PickWithButtons(0, 0, {ZInput::kJab});
        bool cued = false;
        for (const CharSelectTeams::Cue& cue : d.teams->TakeCues()) {
            cued = cued || cue.name == c.cue;
        }
        const bool picked = d.Slot(0, 0).mState != SLOT_PICK_FIGHTER;
        EXPECT_EQ(picked, *c.cue == '\0') << c.online << c.betaMode;
        if (*c.cue != '\0') {
            EXPECT_TRUE(cued) << c.cue;
        }
    }
}

TEST(CharSelectTeams, TheSameCharacterNeverWearsTheSamePaletteTwice) {
    struct Case {
        std::vector<int> locked;  // palettes locked in the save data
        int p1Button;
        int p2Button;
        int expectedP1;
        int expectedP2;
    };
    const Case cases[] = {
        {{}, ZInput::kJab, ZInput::kJab, 1, 2},     {{2}, ZInput::kJab, ZInput::kJab, 1, 3},
        {{}, ZInput::kStrong, ZInput::kJab, 2, 1},  {{1}, ZInput::kJab, ZInput::kStrong, 2, 3},
        {{}, ZInput::kShort, ZInput::kShort, 4, 1},  // wraps past the last palette
    };
    for (const Case& c : cases) {
        CharSelectFixture fixture;
        for (int palette : c.locked) {
            theSaveData.Set("Aster_Pal" + std::to_string(palette), "L");
        }
        Driver d(&fixture);
        d.ChooseSize(0, 1);
        d.ChooseSize(1, 1);
        d.PickWithButtons(0, 0, {c.p1Button});
        d.PickWithButtons(1, 0, {c.p2Button});
        EXPECT_EQ(d.Slot(0, 0).mCharacterIndex, d.Slot(1, 0).mCharacterIndex);
        EXPECT_EQ(d.Slot(0, 0).mColor, c.expectedP1) << c.expectedP1 << "/" << c.expectedP2;
        EXPECT_EQ(d.Slot(1, 0).mColor, c.expectedP2) << c.expectedP1 << "/" << c.expectedP2;
    }
}

TEST(CharSelectTeams, ColourMenuStepsWrapsAndRefusesALockedPalette) {
    CharSelectFixture fixture;
    theSaveData.Set("Aster_Pal4", "L");
    Driver d(&fixture);
    d.ChooseSize(0, 1);
    d.Tap(0, kBack);
    d.Start(0);  // Start confirms the fighter and opens the colour menu
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_PICK_COLOR);
    d.Tap(0, kBack);  // from palette 1 back to palette 4
    EXPECT_EQ(d.teams->GetPlayer(0).colourHighlight, 3);
    d.Tap(0, kNeutral, {ZInput::kJab});  // locked: stays
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_PICK_COLOR);
    d.Tap(0, kForward);  // wraps to palette 1
    d.Tap(0, kForward);
    d.Tap(0, kNeutral, {ZInput::kJab});
    EXPECT_EQ(d.Slot(0, 0).mColor, 2);
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_DONE);
}

TEST(CharSelectTeams, DefaultAndRecordedAssistsForBothPlayers) {
    CharSelectFixture fixture;
    Driver d(&fixture);
    // Player 1: size 2, Aster with the second default assist, then Bster with a recorded one.
    d.ChooseSize(0, 2);
    d.PickWithButtons(0, 0, {ZInput::kJab});
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_PICK_ASSIST);
    d.Tap(0, kForward);
    EXPECT_EQ(d.teams->GetPlayer(0).assistLabel, "Rush");
    d.Tap(0, kNeutral, {ZInput::kJab});
    EXPECT_EQ(d.Slot(0, 0).mAssistIndex, 1);
    EXPECT_EQ(d.Slot(0, 0).mAssistValue, 22);
    EXPECT_EQ(d.teams->GetPlayer(0).assistLines[0], "{Aste} Rush");
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_PICK_FIGHTER);
    EXPECT_EQ(d.Slot(0, 1).mState, SLOT_PICK_FIGHTER);

    // Member 2 gets a recorded assist.
    d.PickWithButtons(0, 1, {ZInput::kJab});
    d.Tap(0, kBack);  // A -> C
    ASSERT_EQ(d.teams->GetPlayer(0).assistChoice, 2);
    EXPECT_EQ(d.teams->GetPlayer(0).assistLabel, "Custom Action");
    d.Tap(0, kNeutral, {ZInput::kJab});
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_ASSIST_WAIT);
    d.teams->CustomIntroEnded(0);
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_RECORD_ASSIST);
    d.Frame(0, d.pads[0].Next(ZInput::kDirDown));
    d.Frame(0, d.pads[0].Next(ZInput::kDirDownForward));
    d.Frame(0, d.pads[0].Next(kForward, {ZInput::kJab}));
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_ACCEPT_ASSIST);
    EXPECT_EQ(d.Slot(0, 1).mAssistIndex, 0);
    EXPECT_EQ(d.teams->GetPlayer(0).assistLabel, "Shot, eh?");
    d.Settle(0);
    // "No": recording again with the assist cleared; then the motion again and "Yes".
    d.Tap(0, kForward);
    d.Tap(0, kNeutral, {ZInput::kJab});
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_RECORD_ASSIST);
    EXPECT_EQ(d.Slot(0, 1).mAssistIndex, -1);
    d.Frame(0, d.pads[0].Next(ZInput::kDirDown));
    d.Frame(0, d.pads[0].Next(ZInput::kDirDownForward));
    d.Frame(0, d.pads[0].Next(kForward, {ZInput::kJab}));
    d.Settle(0);
    d.Tap(0, kNeutral, {ZInput::kJab});
    EXPECT_EQ(d.Slot(0, 1).mState, SLOT_DONE);
    EXPECT_EQ(d.Slot(0, 1).mAssistIndex, 0);
    EXPECT_EQ(d.Slot(0, 1).mAssistValue, 11);
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_DONE);
}

TEST(CharSelectTeams, PlayerTwoRecordsTheMirroredMotionAsTheSameAssist) {
    CharSelectFixture fixture;
    Driver d(&fixture);
    d.ChooseSize(1, 2);
    d.PickWithButtons(1, 1, {ZInput::kJab});
    d.Tap(1, kBack);
    d.Tap(1, kNeutral, {ZInput::kJab});
    d.teams->CustomIntroEnded(1);
    d.Frame(1, d.pads[1].Next(ZInput::kDirDown));
    d.Frame(1, d.pads[1].Next(ZInput::kDirDownBack));
    d.Frame(1, d.pads[1].Next(kBack, {ZInput::kJab}));
    EXPECT_EQ(d.teams->GetPlayer(1).state, CS_ACCEPT_ASSIST);
    EXPECT_EQ(d.Slot(1, 0).mAssistIndex, 0);
}

TEST(CharSelectTeams, SelectWalksBackOneStepAtATime) {
    CharSelectFixture fixture;
    Driver d(&fixture);
    d.ChooseSize(0, 3);
    d.PickWithButtons(0, 1, {ZInput::kJab});
    d.Tap(0, kNeutral, {ZInput::kJab});  // first default assist
    ASSERT_EQ(d.Slot(0, 0).mState, SLOT_DONE);
    const int member1 = d.Slot(0, 0).mCharacterIndex;

    // Select while choosing member 2's fighter: member 1 is open again, cursor on its character.
    d.Tap(0, kBack);
    d.Select(0);
    EXPECT_EQ(d.Slot(0, 0).mState, SLOT_PICK_FIGHTER);
    EXPECT_EQ(d.Slot(0, 1).mState, SLOT_WAITING);
    EXPECT_EQ(d.teams->GetPlayer(0).cursor, d.teams->Grid().CellOfCharacter(member1));
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_PICK_FIGHTER);

    // Select at member 1's colour menu: back to member 1's fighter, not further.
    d.Start(0);
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_PICK_COLOR);
    d.Select(0);
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_PICK_FIGHTER);
    EXPECT_EQ(d.Slot(0, 0).mState, SLOT_PICK_FIGHTER);

    // Select while choosing member 1's fighter: the size choice, members 2 and 3 empty.
    d.Select(0);
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_TEAM_SIZE);
    EXPECT_EQ(d.Slot(0, 0).mState, SLOT_TEAM_SIZE);
    EXPECT_EQ(d.Slot(0, 1).mState, SLOT_EMPTY);
    EXPECT_EQ(d.Slot(0, 2).mState, SLOT_EMPTY);

    // A random member 1: Select at member 2 puts the cursor on the random cell.
    d.ChooseSize(0, 2);
    d.Tap(0, kNeutral, {ZInput::kJab});
    d.Tap(0, kNeutral, {ZInput::kJab});
    ASSERT_EQ(d.Slot(0, 0).mRandomFlag, 1);
    d.Tap(0, kBack);
    d.Select(0);
    EXPECT_EQ(d.teams->GetPlayer(0).cursor, FighterGrid::kRandomCell);
    EXPECT_EQ(d.teams->GetPlayer(0).restoreCharacter, -1);
}

TEST(CharSelectTeams, ACompleteTeamReopensItsLastMemberExceptInArcade) {
    struct Case {
        int fightType;
        CharSelectStates afterSelect;
    };
    const Case cases[] = {{0, CS_PICK_FIGHTER}, {5, CS_DONE}};
    for (const Case& c : cases) {
        CharSelectFixture fixture;
        Driver d(&fixture, c.fightType);
        d.ChooseSize(0, 1);
        d.PickWithButtons(0, 0, {ZInput::kJab});
        ASSERT_EQ(d.teams->GetPlayer(0).state, CS_DONE);
        d.Select(0);
        EXPECT_EQ(d.teams->GetPlayer(0).state, c.afterSelect) << c.fightType;
    }
}

TEST(CharSelectTeams, ATeammatesCharacterIsRefusedAndNeverDrawnAtRandom) {
    CharSelectFixture fixture(2);
    Driver d(&fixture);
    d.ChooseSize(0, 2);
    d.PickWithButtons(0, 0, {ZInput::kJab});
    d.Tap(0, kNeutral, {ZInput::kJab});
    ASSERT_EQ(d.teams->GetPlayer(0).state, CS_PICK_FIGHTER);
    d.teams->TakeCues();
    d.PickWithButtons(0, 0, {ZInput::kJab});
    EXPECT_EQ(d.teams->GetPlayer(0).state, CS_PICK_FIGHTER);
    bool nope = false;
    for (const CharSelectTeams::Cue& cue : d.teams->TakeCues()) {
        nope = nope || cue.name == "ui.nope";
    }
    EXPECT_TRUE(nope);
    // Back on the random cell: with two characters the draw can only give the other one.
    d.Tap(0, kForward);
    d.Tap(0, kNeutral, {ZInput::kJab});
    EXPECT_EQ(d.Slot(0, 1).mRandomFlag, 1);
    EXPECT_NE(d.Slot(0, 1).mCharacterIndex, d.Slot(0, 0).mCharacterIndex);
}
