#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/views/CharSelectFixture.h"
#include "tests/ui/views/PeerLinks.h"
#include "ui/views/CharSelectSession.h"

namespace {
constexpr int kN = ZInput::kDirNeutral;
}  // namespace

namespace {

// Two character-select screens, one per machine, exchanging over the links of the fixture.
class OnlineCharSelect : public PeerLinks {
protected:
    void SetUp() override {
        PeerLinks::SetUp();
        selects[1].Init(CharacterListFiles::kListPath);
        worlds[1].mWorldList = fixture.worlds.mWorldList;
        CharSelect* s[2] = {&fixture.select, &selects[1]};
        WorldList* w[2] = {&fixture.worlds, &worlds[1]};
        for (int m = 0; m < 2; ++m) {
            CharSelectSession::Setup setup;
            setup.teams = fixture.TeamsSetup();
            setup.teams.select = s[m];
            setup.teams.online = true;
            setup.teams.localPlayer = m;
            setup.teams.seed = 99;
            setup.worlds = w[m];
            setup.noBackOut = true;
            setup.blindPick = blindPick;
            sessions[m] = std::make_unique<CharSelectSession>(setup);
            sessions[m]->Start();
        }
        // Input held from the screen before is ignored: the first frames are quiet.
        for (int i = 0; i < 3; ++i) {
            Frame(0, pads[0].Next(kN));
        }
    }

    // One frame of both machines; `machine`'s local player plays `input`.
    void Frame(int machine, const ZInput& input) {
        Now() += 17;
        for (int m = 0; m < 2; ++m) {
            Use(m);
            links[m].Tick();
            std::array<CharSelectSession::Pad, 2> pads;
            pads[static_cast<size_t>(m)].input = m == machine ? input : idle[m].Next(kN);
            CharSelectSession::Outcome o = sessions[m]->Frame(pads, false);
            for (const CharSelectTeams::Cue& cue : sessions[m]->Teams().TakeCues()) {
                if (cue.name == "CharSelectConfirm") {
                    sessions[m]->Teams().ConfirmAnswered(m, true);
                }
            }
            if (sessions[m]->Exchange(&links[m]) == CharSelectSession::Outcome::kToFight) {
                o = CharSelectSession::Outcome::kToFight;
            }
            toFight[m] = toFight[m] || o == CharSelectSession::Outcome::kToFight;
        }
    }
    void Tap(int machine, int dir, std::vector<int> buttons = {}) {
        Frame(machine, pads[machine].Next(dir, buttons));
        for (int i = 0; i < 14; ++i) {
            Frame(machine, pads[machine].Next(kN));
        }
    }

    CharSelectFixture fixture;
    CharSelect selects[2];
    WorldList worlds[2];
    std::unique_ptr<CharSelectSession> sessions[2];
    ScriptPad pads[2];
    ScriptPad idle[2];
    bool toFight[2] = {false, false};
    bool blindPick = false;  // set before SetUp
};

// What each machine shows of the other's choices: everything in a lobby match (or a ranked
// rematch), only the team size in a ranked match's first selection.
struct ShownCase {
    const char* name;
    bool blindPick;
};

class OnlineCharSelectShown : public OnlineCharSelect,
                              public ::testing::WithParamInterface<ShownCase> {
protected:
    void SetUp() override {
        blindPick = GetParam().blindPick;
        OnlineCharSelect::SetUp();
    }
};

}  // namespace

TEST_F(OnlineCharSelect, EachMachineSeesTheOthersTeamAndPlayerTwoFollowsTheStage) {
    // Player 1 (machine 0): a team of one, Aster in palette 2.
    Tap(0, ZInput::kDirBack);
    Tap(0, kN, {ZInput::kJab});
    Tap(0, ZInput::kDirBack);
    Tap(0, kN, {ZInput::kStrong});
    // Player 2 (machine 1): Bster in palette 1 with the second default assist, then Aster, which
    // player 1 wears in palette 2, in the first assist.
    Tap(1, kN, {ZInput::kJab});
    Tap(1, ZInput::kDirForward);
    Tap(1, kN, {ZInput::kJab});
    Tap(1, ZInput::kDirForward);
    Tap(1, kN, {ZInput::kJab});
    Tap(1, ZInput::kDirBack);
    Tap(1, kN, {ZInput::kJab});
    Tap(1, kN, {ZInput::kJab});
    for (int m = 0; m < 2; ++m) {
        ASSERT_TRUE(sessions[m]->Teams().IsFighterChoiceCompleted()) << m;
    }
    // Player 2's inputs do not move the stage; player 1 picks the Dock and confirms.
    Tap(1, ZInput::kDirForward);
    Tap(0, ZInput::kDirForward);
    Tap(0, ZInput::kDirForward);
    Tap(0, kN, {ZInput::kJab});
    EXPECT_TRUE(toFight[0]);
    EXPECT_TRUE(toFight[1]);
    EXPECT_EQ(fixture.worlds.GetWorldIndex(), 1);
    EXPECT_EQ(worlds[1].GetWorldIndex(), 1);

    CharSelect* s[2] = {&fixture.select, &selects[1]};
    for (int m = 0; m < 2; ++m) {
        const CharSelect& select = *s[m];
        EXPECT_EQ(select.GetInfo(0, 0)->mCharacterIndex, 0) << m;
        EXPECT_EQ(select.GetInfo(0, 0)->mColor, 2) << m;
        EXPECT_EQ(select.GetInfo(0, 1)->mState, SLOT_EMPTY) << m;
        EXPECT_EQ(select.GetInfo(1, 0)->mCharacterIndex, 1) << m;
        EXPECT_EQ(select.GetInfo(1, 0)->mColor, 1) << m;
        EXPECT_EQ(select.GetInfo(1, 0)->mAssistIndex, 1) << m;
        EXPECT_EQ(select.GetInfo(1, 1)->mCharacterIndex, 0) << m;
        EXPECT_EQ(select.GetInfo(1, 1)->mAssistIndex, 0) << m;
        EXPECT_NE(select.GetInfo(1, 1)->mCharacterFile, nullptr) << m;
        EXPECT_EQ(select.GetInfo(1, 1)->mState, SLOT_DONE) << m;
        // Empty slots field nobody on either machine, so both fights load the same teams.
        for (const auto& [side, member] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
            EXPECT_EQ(select.GetInfo(side, member)->mCharacterFile, nullptr)
                << m << ": " << side << "/" << member;
        }
    }
}

TEST_F(OnlineCharSelect, WhenTheCountdownsRunOutTheChoicesConfirmThemselves) {
    // Player 1 builds a team of one; player 2 never touches the pad.
    Tap(0, ZInput::kDirBack);
    Tap(0, kN, {ZInput::kJab});
    Tap(0, ZInput::kDirBack);
    Tap(0, kN, {ZInput::kJab});
    ASSERT_EQ(sessions[0]->Teams().GetPlayer(0).state, CS_DONE);
    EXPECT_EQ(sessions[1]->Teams().GetPlayer(1).state, CS_TEAM_SIZE);
    EXPECT_GT(sessions[1]->TeamCountdown(), 0);
    // Once player 2's countdown has run out, its steps confirm one by one: the size it shows
    // (two), random fighters from the random cell, the pressed colour, the first assist.
    for (int i = 0; i < CharSelectSession::kTeamCountdownFrames + 200; ++i) {
        Frame(0, pads[0].Next(kN));
    }
    for (int m = 0; m < 2; ++m) {
        ASSERT_TRUE(sessions[m]->Teams().IsFighterChoiceCompleted()) << m;
        const CharSelect::InfoStruct& slot = *sessions[m]->Teams().Select().GetInfo(1, 1);
        EXPECT_EQ(slot.mState, SLOT_DONE) << m;
        EXPECT_EQ(slot.mRandomFlag, 1) << m;
    }
    EXPECT_FALSE(toFight[0]);
    // Nobody picks a stage: player 1's stage countdown confirms Random, and both go on.
    for (int i = 0; i < CharSelectSession::kStageCountdownFrames + 200 && !toFight[1]; ++i) {
        Frame(0, pads[0].Next(kN));
    }
    EXPECT_TRUE(toFight[0]);
    EXPECT_TRUE(toFight[1]);
    EXPECT_EQ(fixture.worlds.GetWorldIndex(), worlds[1].GetWorldIndex());
    EXPECT_LT(worlds[1].GetWorldIndex(), 3);
}

TEST_F(OnlineCharSelect, ALostLinkSendsTheOtherMachineBack) {
    Tap(0, kN, {ZInput::kJab});
    ASSERT_TRUE(links[1].IsConnected());
    Use(0);
    links[0].HangUp(false, true);
    Now() += 17;
    Use(1);
    links[1].Tick();
    EXPECT_EQ(sessions[1]->Exchange(&links[1]), CharSelectSession::Outcome::kBackOut);
}

TEST_P(OnlineCharSelectShown, BeforeAnyChoiceEachMachineShowsTheOthersTeamSizeAndCursor) {
    const bool shown = !GetParam().blindPick;
    // Each size as the other machine shows it while it is still being chosen, unseen choices or
    // not: the screens open on two, and a size of one must not be what an unchosen size looks
    // like.
    const struct {
        int dir;
        int size;
    } sizes[] = {{ZInput::kDirForward, 3}, {ZInput::kDirForward, 1}, {ZInput::kDirForward, 2}};
    for (const auto& step : sizes) {
        for (int m = 0; m < 2; ++m) {
            Tap(m, step.dir);
            const CharSelectTeams::Player& seen = sessions[1 - m]->Teams().GetPlayer(m);
            EXPECT_EQ(seen.state, CS_TEAM_SIZE) << m;
            EXPECT_EQ(seen.teamSize, step.size) << m;
            EXPECT_EQ(sessions[m]->Teams().GetPlayer(m).teamSize, step.size) << m;
        }
    }
    // The cursors: shown, each machine draws the other's where the other has it, the random
    // cell included, with the fighter under it on the other's pedestal, and one player's moves
    // leave the other's cursor where it was. Unseen, neither the cursor nor a fighter shows.
    Tap(0, kN, {ZInput::kJab});
    Tap(1, kN, {ZInput::kJab});
    const int moves[][2] = {{0, kN},
                            {0, ZInput::kDirForward},
                            {1, ZInput::kDirBack},
                            {1, ZInput::kDirBack},
                            {0, ZInput::kDirDown},
                            {1, ZInput::kDirForward}};
    int ownFighters = 0;
    for (const auto& move : moves) {
        if (move[1] != kN) {
            Tap(move[0], move[1]);
        }
        for (int m = 0; m < 2; ++m) {
            const CharSelectTeams::Player& own = sessions[m]->Teams().GetPlayer(m);
            const CharSelectTeams::Player& seen = sessions[1 - m]->Teams().GetPlayer(m);
            EXPECT_EQ(own.state, CS_PICK_FIGHTER) << m;
            EXPECT_EQ(seen.state, CS_PICK_FIGHTER) << m;
            EXPECT_EQ(seen.teamSize, 2) << m;
            EXPECT_TRUE(sessions[m]->ChoicesShown(m)) << m;
            EXPECT_EQ(sessions[1 - m]->ChoicesShown(m), shown) << m;
            EXPECT_EQ(seen.cursorShown, shown) << m;
            const int ownFighter = sessions[m]->PedestalCharacter(m, 0);
            ownFighters += ownFighter >= 0 ? 1 : 0;
            if (shown) {
                EXPECT_EQ(seen.cursor, own.cursor) << m;
                EXPECT_EQ(sessions[1 - m]->PedestalCharacter(m, 0), ownFighter) << m;
            } else {
                EXPECT_EQ(sessions[1 - m]->PedestalCharacter(m, 0), -1) << m;
            }
        }
    }
    EXPECT_GT(ownFighters, 0);
    EXPECT_NE(sessions[0]->Teams().GetPlayer(0).cursor, FighterGrid::kRandomCell);
    EXPECT_NE(sessions[0]->Teams().GetPlayer(0).cursor, sessions[0]->Teams().GetPlayer(1).cursor);
    // The first fighters chosen: the records carry them either way (the fight needs them), but
    // only a shown side puts them on its pedestal.
    Tap(0, kN, {ZInput::kJab});
    Tap(1, kN, {ZInput::kJab});
    // A few quiet frames: the colour a press picks settles, and its record reaches the other.
    Tap(0, kN);
    for (int m = 0; m < 2; ++m) {
        const CharSelect::InfoStruct& own = *sessions[m]->Teams().Select().GetInfo(m, 0);
        const CharSelect::InfoStruct& seen = *sessions[1 - m]->Teams().Select().GetInfo(m, 0);
        ASSERT_GE(own.mState, SLOT_PICK_COLOR) << m;
        EXPECT_EQ(seen.mState, own.mState) << m;
        EXPECT_EQ(seen.mCharacterIndex, own.mCharacterIndex) << m;
        EXPECT_EQ(sessions[m]->PedestalCharacter(m, 0), own.mCharacterIndex) << m;
        EXPECT_EQ(sessions[1 - m]->PedestalCharacter(m, 0), shown ? own.mCharacterIndex : -1) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Matches, OnlineCharSelectShown,
                         ::testing::Values(ShownCase{"RankedFirstSelection", true},
                                           ShownCase{"SocialLobby", false}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.name);
                         });
