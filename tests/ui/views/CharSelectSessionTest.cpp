#include "ui/views/CharSelectSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include_Z/Fighter/AIController.h"
#include "include_Z/Scene/Scene.h"
#include "system/SaveData.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"
#include "tests/ui/views/CharSelectFixture.h"
#include "tests/ui/views/RepeatedSampleFighters.h"

namespace {

constexpr int kN = ZInput::kDirNeutral;

struct Game {
    explicit Game(int fightType, bool settle = true) {
        std::string config;
        scene.Init(config);
        ai.Init(&scene);
        scene.mComputer.SetAIController(&ai);
        scene.mFightType = fightType;
        scene.SetSceneState(Scene::SCENE_CHAR_SELECT, true);
        CharSelectSession::Setup setup;
        setup.teams.select = &scene.mCharSelect;
        setup.teams.fightType = fightType;
        setup.teams.saveValue = [](const std::string& key) { return theSaveData.Get(key); };
        setup.teams.seed = 5;
        setup.worlds = &scene.mWorlds;
        setup.options = &scene.mGameOptions;
        setup.fillComputerTeam = [this] {
            for (int member = 0; member < 3; ++member) {
                if (scene.mCharSelect.GetInfo(0, member)->mState == SLOT_EMPTY) {
                    continue;
                }
                int side = 1;
                int slot = member;
                int character = -1;
                scene.mRandomChoice.MakeRandomCharacter(scene.mCharSelect.GetTeams(), side, slot,
                                                        character);
            }
        };
        setup.teamSaved = [this](int player) { saved.push_back(player); };
        session = std::make_unique<CharSelectSession>(setup);
        session->Start();
        // Input held from the menu is ignored: the first frames are quiet.
        for (int i = 0; i < (settle ? 3 : 0); ++i) {
            Frame(0, pads[0].Next(kN));
        }
    }

    CharSelectSession::Outcome Frame(int player, const ZInput& input, bool select = false) {
        std::array<CharSelectSession::Pad, 2> pads;
        pads[static_cast<size_t>(player)].input = input;
        pads[static_cast<size_t>(player)].select = select;
        pads[static_cast<size_t>(1 - player)].input = this->pads[1 - player].Next(kN);
        const CharSelectSession::Outcome outcome = session->Frame(pads, false);
        outcomes.push_back(outcome);
        return outcome;
    }
    // A tap of a direction and buttons by one player, then quiet frames.
    void Tap(int player, int dir, std::vector<int> buttons = {}) {
        Frame(player, pads[player].Next(dir, buttons));
        for (int i = 0; i < 12; ++i) {
            Frame(player, pads[player].Next(kN));
        }
    }
    // Team size, then per member a cursor move, the colour buttons and the first default assist.
    void BuildTeam(int player, int size, const std::vector<std::pair<int, int>>& picks) {
        if (size == 3) {
            Tap(player, ZInput::kDirForward);
        } else if (size == 1) {
            Tap(player, ZInput::kDirBack);
        }
        Tap(player, kN, {ZInput::kJab});
        for (const auto& pick : picks) {
            Tap(player, pick.first);
            Tap(player, kN, {pick.second});
            if (size > 1) {
                Tap(player, kN, {ZInput::kJab});
            }
        }
    }
    bool WentToFight() const {
        for (CharSelectSession::Outcome o : outcomes) {
            if (o == CharSelectSession::Outcome::kToFight) {
                return true;
            }
        }
        return false;
    }
    // The hand-off as the screen makes it, then frames until the match is loaded.
    void LoadMatch() {
        scene.SetSceneState(Scene::SCENE_LOADING_FIGHT, false);
        ZInput inputs[2] = {ZInput(kN, false), ZInput(kN, false)};
        for (int i = 0; i < 3 && scene.mSceneState != Scene::SCENE_FIGHT; ++i) {
            scene.Update(true, inputs);
        }
    }
    const CharSelect::InfoStruct& Slot(int side, int member) {
        return *scene.mCharSelect.GetInfo(side, member);
    }
    std::string Name(int side, int member) {
        const CharSelect::InfoStruct& slot = Slot(side, member);
        return slot.mCharacterFile != nullptr ? slot.mCharacterFile->mListName : "";
    }

    RepeatedSampleFighters files;
    AIController ai;
    Scene scene;
    std::unique_ptr<CharSelectSession> session;
    ScriptPad pads[2];
    std::vector<CharSelectSession::Outcome> outcomes;
    std::vector<int> saved;  // players whose team-saved sound the screen was asked for
};

}  // namespace

TEST(CharSelectSession, BothPlayersBuildTeamsOfThreeAndTheMatchLoadsThem) {
    Game game(Scene::FIGHT_TYPE_LOCAL_VERSUS);
    ASSERT_TRUE(game.files.Found());
    ASSERT_EQ(game.scene.mCharSelect.GetNumCharacters(), 4);
    // The grid around the random cell: Brasca left, Lioth right, BrascaB above, LiothB below.
    game.BuildTeam(0, 3,
                   {{ZInput::kDirBack, ZInput::kJab},
                    {ZInput::kDirForward, ZInput::kStrong},
                    {ZInput::kDirUp, ZInput::kFierce}});
    game.BuildTeam(1, 3,
                   {{ZInput::kDirForward, ZInput::kJab},
                    {ZInput::kDirBack, ZInput::kJab},
                    {ZInput::kDirDown, ZInput::kShort}});
    ASSERT_TRUE(game.session->Teams().IsFighterChoiceCompleted());
    EXPECT_FALSE(game.WentToFight());

    const char* names[2][3] = {{"Brasca", "Lioth", "BrascaB"}, {"Lioth", "Brasca", "LiothB"}};
    // Player 2's Brasca asked for palette 1, which player 1's Brasca wears: it moves to 2. Player
    // 2's light kick asked for palette 4 of three: the last one.
    const int colours[2][3] = {{1, 2, 3}, {1, 2, 3}};
    for (int side = 0; side < 2; ++side) {
        for (int member = 0; member < 3; ++member) {
            EXPECT_EQ(game.Name(side, member), names[side][member]) << side << member;
            EXPECT_EQ(game.Slot(side, member).mColor, colours[side][member]) << side << member;
            EXPECT_EQ(game.Slot(side, member).mState, SLOT_DONE);
            // The sample fighters list no assists: the first default is none.
            EXPECT_EQ(game.Slot(side, member).mAssistIndex, -1);
        }
    }

    // The stage: one step right from Random is the Yard; a tap confirms it.
    game.Tap(0, ZInput::kDirForward);
    game.Tap(0, kN, {ZInput::kJab});
    ASSERT_TRUE(game.WentToFight());
    EXPECT_EQ(game.scene.mWorlds.GetWorldIndex(), 0);
    EXPECT_FALSE(game.scene.mWorlds.mRandomWorld);

    game.LoadMatch();
    EXPECT_EQ(game.scene.mSceneState, Scene::SCENE_FIGHT);
    for (int slot = 0; slot < 6; ++slot) {
        const Scene::MatchSlot& match = game.scene.mMatchSlots[static_cast<size_t>(slot)];
        EXPECT_TRUE(match.takesPart) << slot;
        EXPECT_EQ(match.characterName, names[slot / 3][slot % 3]) << slot;
        EXPECT_EQ(match.colour, colours[slot / 3][slot % 3]) << slot;
        EXPECT_EQ(match.assist, -1) << slot;
    }
    EXPECT_EQ(game.scene.GetNumCharactersOnTeam(0), 3);
    EXPECT_EQ(game.scene.GetNumCharactersOnTeam(1), 3);
}

TEST(CharSelectSession, StoryAsksForOneFighterAndHandsOverToTheStory) {
    Game game(Scene::FIGHT_TYPE_STORY);
    ASSERT_TRUE(game.files.Found());
    // No team size to choose: the first press picks the fighter under the cursor.
    game.Tap(0, ZInput::kDirBack);
    for (int i = 0; i < 4 && game.session->Teams().GetPlayer(0).state != CS_DONE; ++i) {
        game.Tap(0, kN, {ZInput::kJab});
    }
    EXPECT_EQ(game.Name(0, 0), "Brasca");
    EXPECT_EQ(game.Slot(0, 1).mState, SLOT_EMPTY);
    EXPECT_EQ(game.outcomes.back(), CharSelectSession::Outcome::kNone);
    int toStory = 0;
    for (CharSelectSession::Outcome o : game.outcomes) {
        toStory += o == CharSelectSession::Outcome::kToStory ? 1 : 0;
    }
    // Once, with no computer team and no stage to choose: the story's nodes name both.
    EXPECT_EQ(toStory, 1);
    EXPECT_EQ(game.Slot(1, 0).mState, SLOT_EMPTY);
    EXPECT_FALSE(game.session->StageSelectActive());
    EXPECT_FALSE(game.WentToFight());
}

TEST(CharSelectSession, ArcadeGivesSideTwoToTheComputer) {
    Game game(Scene::FIGHT_TYPE_ARCADE);
    ASSERT_TRUE(game.files.Found());
    // Side 2 takes no input in arcade.
    game.Tap(1, kN, {ZInput::kJab});
    EXPECT_EQ(game.session->Teams().GetPlayer(1).state, CS_NONE);
    game.BuildTeam(0, 2, {{ZInput::kDirBack, ZInput::kFwd}, {ZInput::kDirUp, ZInput::kJab}});
    ASSERT_TRUE(game.session->Teams().IsFighterChoiceCompleted());
    EXPECT_EQ(game.Name(0, 0), "Brasca");
    EXPECT_EQ(game.Slot(0, 0).mColor, 3);  // medium kick: palette 5 of three
    EXPECT_EQ(game.Name(0, 1), "BrascaB");
    // The computer's team: as many members, each a character of the list, none twice.
    EXPECT_EQ(game.Slot(1, 0).mState, SLOT_DONE);
    EXPECT_EQ(game.Slot(1, 1).mState, SLOT_DONE);
    EXPECT_EQ(game.Slot(1, 2).mState, SLOT_EMPTY);
    EXPECT_NE(game.Slot(1, 0).mCharacterFile, nullptr);
    EXPECT_NE(game.Slot(1, 1).mCharacterFile, nullptr);
    EXPECT_NE(game.Slot(1, 0).mCharacterIndex, game.Slot(1, 1).mCharacterIndex);

    // Select on a complete arcade team does not reopen it.
    game.Frame(0, game.pads[0].Next(kN), true);
    EXPECT_EQ(game.session->Teams().GetPlayer(0).state, CS_DONE);

    // Random stage: a tap with the cursor on Random.
    game.Tap(0, kN);
    game.Tap(0, kN, {ZInput::kJab});
    ASSERT_TRUE(game.WentToFight());
    EXPECT_TRUE(game.scene.mWorlds.mRandomWorld);
    EXPECT_EQ(game.scene.mWorlds.GetWorldIndex(), 0);

    game.LoadMatch();
    EXPECT_EQ(game.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_EQ(game.scene.mMatchSlots[0].characterName, "Brasca");
    EXPECT_EQ(game.scene.mMatchSlots[0].colour, 3);
    EXPECT_TRUE(game.scene.mMatchSlots[3].takesPart);
    EXPECT_TRUE(game.scene.mMatchSlots[4].takesPart);
    EXPECT_FALSE(game.scene.mMatchSlots[5].takesPart);
}

TEST(CharSelectSession, SelectAtTheFirstStepLeavesAndHeldInputWaitsForRelease) {
    Game game(Scene::FIGHT_TYPE_LOCAL_VERSUS, false);
    ASSERT_TRUE(game.files.Found());
    // A button still held from the menu does nothing until everything is released.
    std::array<CharSelectSession::Pad, 2> held;
    held[0].input = game.pads[0].Hold(kN, {ZInput::kJab});
    held[0].anyHeld = true;
    EXPECT_EQ(game.session->Frame(held, false), CharSelectSession::Outcome::kNone);
    EXPECT_EQ(game.session->Teams().GetPlayer(0).state, CS_TEAM_SIZE);
    game.Tap(0, kN);
    EXPECT_EQ(game.Frame(1, game.pads[1].Next(kN), true), CharSelectSession::Outcome::kBackOut);
}

TEST(CharSelectSession, InAQuickMatchPlayerOnePicksBothTeams) {
    Game game(Scene::FIGHT_TYPE_QUICK_MATCH);
    ASSERT_TRUE(game.files.Found());
    // Player 2's pad does nothing while player 1 builds side 1.
    game.Tap(1, kN, {ZInput::kJab});
    EXPECT_EQ(game.session->Teams().GetPlayer(1).state, CS_TEAM_SIZE);
    game.BuildTeam(0, 1, {{ZInput::kDirBack, ZInput::kJab}});
    ASSERT_EQ(game.session->Teams().GetPlayer(0).state, CS_DONE);
    // Then player 1's pad drives side 2, whose cursor starts on the random cell again.
    game.BuildTeam(0, 1, {{ZInput::kDirForward, ZInput::kStrong}});
    ASSERT_TRUE(game.session->Teams().IsFighterChoiceCompleted());
    EXPECT_EQ(game.Name(0, 0), "Brasca");
    EXPECT_EQ(game.Name(1, 0), "Lioth");
    EXPECT_EQ(game.Slot(1, 0).mColor, 2);
    game.Tap(0, ZInput::kDirForward);
    game.Tap(0, kN, {ZInput::kJab});
    ASSERT_TRUE(game.WentToFight());
    game.LoadMatch();
    EXPECT_EQ(game.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_EQ(game.scene.mMatchSlots[3].characterName, "Lioth");
}

TEST(CharSelectSession, SavingATeamAtTheStageAsksForThePlayersSavedSound) {
    Game game(Scene::FIGHT_TYPE_LOCAL_VERSUS);
    ASSERT_TRUE(game.files.Found());
    game.BuildTeam(0, 1, {{ZInput::kDirBack, ZInput::kJab}});
    game.BuildTeam(1, 1, {{ZInput::kDirForward, ZInput::kJab}});
    ASSERT_TRUE(game.session->StageSelectActive());
    EXPECT_TRUE(game.saved.empty());
    for (const int player : {1, 0}) {
        std::array<CharSelectSession::Pad, 2> pads;
        pads[static_cast<size_t>(player)].macro1 = true;
        game.session->Frame(pads, false);
        game.session->Frame({}, false);
    }
    EXPECT_EQ(game.saved, (std::vector<int>{1, 0}));
    EXPECT_FALSE(game.WentToFight());
}
