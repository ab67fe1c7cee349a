// An arcade run in the real game: from the title into arcade, Brasca against the computer. The
// first fight is lost and the loss menu's first entry fights it again; then two fights are won,
// each going on to the run's next opponent with the run's progress saved. The game is shut down
// and started again (a new Init in the same process): the run goes on at its third fight, whose
// win ends the run with its completion mark and its credits. Each fight is decided by the test
// taking the losing side's life once the fight is under way; the player plays it with keys.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Scene/Scene.h"
#include "platform/PlatformTestApi.h"
#include "system/DataSignatures.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "ui/views/CharSelectStates.h"

namespace {

constexpr int kReturn = 13;
constexpr int kUp = 38;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kJab = 65;  // player 1's light punch
constexpr int kLifebar = 64;

class ArcadeRoad {
public:
    ArcadeRoad(FakeFrameClock* clock) : road(clock, 12) {}

    // From start-up into arcade's character select.
    void ToArcadeSelect() {
        scene = GameState::pScene;
        road.ToMainMenu();
        ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
        // One short round a match.
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 1);
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", 1);
        scene->mOptionAppliers.ApplyAllGameOptions();
        // The carousel opens on single player; arcade is two entries above the default.
        road.Press(kReturn, 30);
        road.Press(kUp);
        road.Press(kUp);
        road.Press(kReturn, 30);
        ASSERT_TRUE(
            road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_EQ(scene->mFightType, Scene::FIGHT_TYPE_ARCADE);
    }
    // A team of one, Brasca, then a random stage; true once the fight is under way.
    void PickBrascaAndFight() {
        road.Frames(30);
        for (int key : {kLeft, kJab, kLeft, kJab, kJab}) {
            road.Press(key);
        }
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
            << road.Stack() << " state " << scene->mSceneState;
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
    }
    // A team of two: Brasca, then the next fighter down the grid, each confirmed through its
    // colour and assist steps; then the stage. The picked team, point first.
    std::vector<std::string> PickTeamOfTwoAndFight() {
        road.Frames(30);
        const CharSelect& select = scene->mCharSelect;
        auto done = [&](int member) {
            const CharSelect::InfoStruct* slot = select.GetInfo(0, member);
            return slot->mState == SLOT_DONE;
        };
        road.Press(kJab);  // the team size starts at two
        road.Press(kLeft);
        for (int press = 0; press < 8 && !done(0); ++press) {
            road.Press(kJab);
        }
        EXPECT_TRUE(done(0)) << "member 0 is not picked";
        // The second: the cursor goes down the grid to the next fighter it can pick.
        for (int step = 0; step < 8 && select.GetInfo(0, 1)->mState == SLOT_PICK_FIGHTER; ++step) {
            road.Press(kDown);
            road.Press(kJab);
        }
        for (int press = 0; press < 8 && !done(1); ++press) {
            road.Press(kJab);
        }
        EXPECT_TRUE(done(1)) << "member 1 is not picked";
        std::vector<std::string> team = Team(0);
        for (int press = 0; press < 8 && scene->mSceneState == Scene::SCENE_CHAR_SELECT; ++press) {
            road.Press(kJab);
        }
        EXPECT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 900))
            << road.Stack() << " state " << scene->mSceneState;
        EXPECT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
        return team;
    }
    // The fighters of side `side`'s team, point first.
    std::vector<std::string> Team(int side) const {
        std::vector<std::string> names;
        for (int member = 0; member < 3; ++member) {
            const CharSelect::InfoStruct* slot = scene->mCharSelect.GetInfo(side, member);
            if (slot->mState != SLOT_EMPTY && slot->mCharacterFile != nullptr) {
                names.push_back(slot->mCharacterFile->mListName);
            }
        }
        return names;
    }
    // The fighters in side `side`'s team slots of the running fight.
    std::vector<std::string> Fighters(int side) const {
        std::vector<std::string> names;
        for (int slot = side * 3; slot < side * 3 + 3; ++slot) {
            const ZSprite* s = scene->GetCharacter(slot);
            if (s != nullptr && s->mData != nullptr) {
                names.push_back(s->mData->getNameString());
            }
        }
        return names;
    }
    // Side 1 walks in and jabs; then every member of side 2's team is knocked out.
    void KnockOutSide2() {
        GameState::pInput->OnKeyDown(kRight, false);
        road.Frames(60);
        road.Press(kJab, 10);
        GameState::pInput->OnKeyUp(kRight, false);
        for (int slot = 3; slot < 6; ++slot) {
            if (ZSprite* s = scene->GetCharacter(slot)) {
                s->SetSlot(kLifebar, 0.0f);
            }
        }
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_ARCADE_FIGHT_END; }, 1500))
            << road.Stack() << " state " << scene->mSceneState;
    }
    // The clock runs out with side 2 behind on life: side 1 wins the round on time.
    void RunOutTheClock() {
        for (int slot = 3; slot < 6; ++slot) {
            if (ZSprite* s = scene->GetCharacter(slot)) {
                s->SetSlot(kLifebar, s->Slot(kLifebar) * 0.5f);
            }
        }
        scene->mFight.mRoundTimer = 2 * 125;
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_ARCADE_FIGHT_END; }, 1500))
            << road.Stack() << " state " << scene->mSceneState;
        EXPECT_EQ(scene->mFight.mRoundResult, Scene::ROUND_RESULT_P1_TIMEOUT);
    }
    std::string Opponent() const {
        const ZSprite* s = scene->GetPlayerByNum(3);
        return s != nullptr && s->mData != nullptr ? s->mData->getNameString() : "";
    }
    // Player 1 walks in and jabs; then the side that is to lose is knocked out.
    void Decide(bool player1Wins) {
        GameState::pInput->OnKeyDown(kRight, false);
        road.Frames(60);
        road.Press(kJab, 10);
        GameState::pInput->OnKeyUp(kRight, false);
        ZSprite* loser = scene->GetPlayerByNum(player1Wins ? 3 : 0);
        ASSERT_NE(loser, nullptr);
        loser->SetSlot(kLifebar, 0.0f);
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_ARCADE_FIGHT_END; }, 1500))
            << road.Stack() << " state " << scene->mSceneState;
    }

    GameRoad road;
    Scene* scene = nullptr;
};

std::string Progress() {
    return theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca"));
}

}  // namespace

TEST(ArcadeRunRoadGL, ThreeFightsWithARestartGoOnWhereTheRunStopped) {
    RoadGame game;
    {
        ASSERT_TRUE(game.Start());
        ArcadeRoad a(game.Clock());
        ASSERT_NO_FATAL_FAILURE(a.ToArcadeSelect());
        ASSERT_NO_FATAL_FAILURE(a.PickBrascaAndFight());
        EXPECT_EQ(a.Opponent(), "Lioth");

        // Lost: the loss menu comes up over the finished fight; its first entry fights again.
        ASSERT_NO_FATAL_FAILURE(a.Decide(false));
        ASSERT_TRUE(a.road.FramesUntilOnStack("StoryLossRestart", 300)) << a.road.Stack();
        a.road.Frames(40);
        WritePng(TestOutputPath("endfight-arcade-loss"), ReadWindowPixels(0, 0, 1280, 720));
        EXPECT_EQ(Progress(), "");
        a.road.Press(kJab);
        ASSERT_TRUE(
            a.road.FramesUntil([&] { return a.scene->mSceneState == Scene::SCENE_FIGHT; }, 300))
            << a.road.Stack() << " state " << a.scene->mSceneState;
        EXPECT_FALSE(a.road.OnStack("StoryLossRestart")) << a.road.Stack();
        ASSERT_TRUE(a.road.FramesUntil([&] { return a.scene->mFight.mMatchState == 7; }, 900));
        EXPECT_EQ(a.Opponent(), "Lioth");

        // Won twice: each win is saved and the next opponent follows, fought by the same team.
        const char* const next[] = {"Maelis", "Teodra"};
        for (int fight = 0; fight < 2; ++fight) {
            SCOPED_TRACE(fight);
            ASSERT_NO_FATAL_FAILURE(a.Decide(true));
            a.road.Frames(2);
            EXPECT_EQ(Progress(), fight == 0 ? "1" : "1 2");
            ASSERT_TRUE(a.road.FramesUntil(
                [&] { return a.scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 400))
                << a.road.Stack() << " state " << a.scene->mSceneState;
            if (fight == 0) {
                // The run keeps its team: the next fight starts without a pick.
                ASSERT_TRUE(a.road.FramesUntil(
                    [&] {
                        return a.scene->mSceneState == Scene::SCENE_FIGHT &&
                               a.scene->mFight.mMatchState == 7;
                    },
                    1500))
                    << a.road.Stack() << " state " << a.scene->mSceneState;
                EXPECT_EQ(a.Opponent(), next[fight]);
            }
        }
        GameState::ShutdownRequest = false;
        game.Stop();
    }

    // A new start: the run's third fight, then its end.
    ASSERT_TRUE(game.Start());
    ArcadeRoad a(game.Clock());
    EXPECT_EQ(Progress(), "1 2");
    ASSERT_NO_FATAL_FAILURE(a.ToArcadeSelect());
    ASSERT_NO_FATAL_FAILURE(a.PickBrascaAndFight());
    EXPECT_EQ(a.Opponent(), "Teodra");
    ASSERT_NO_FATAL_FAILURE(a.Decide(true));
    a.road.Frames(2);
    EXPECT_EQ(theSaveData.Get("ArcadeBrasca"), "C");
    EXPECT_EQ(Progress(), "");
    EXPECT_TRUE(a.road.FramesUntilOnStack("Credits", 400))
        << a.road.Stack() << " state " << a.scene->mSceneState;
    GameState::ShutdownRequest = false;
    game.Stop();
}

// A team of two through a whole run: every fight is fought by the team picked, against the
// computer the run's node names; the second fight ends on time, which the team wins on life, and
// the run goes straight on to its next fight without another pick.
TEST(ArcadeRunRoadGL, EveryFightOfTheRunIsFoughtByTheTeamPicked) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    ArcadeRoad a(game.Clock());
    ASSERT_NO_FATAL_FAILURE(a.ToArcadeSelect());
    const std::vector<std::string> team = a.PickTeamOfTwoAndFight();
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(team.size(), 2u);
    ASSERT_EQ(team[0], "Brasca");
    const char* const opponents[] = {"Lioth", "Maelis", "Teodra"};
    for (int fight = 0; fight < 3; ++fight) {
        SCOPED_TRACE(fight);
        EXPECT_EQ(a.Fighters(0), team);
        ASSERT_EQ(a.Fighters(1).size(), 2u);
        EXPECT_EQ(a.Fighters(1)[0], opponents[fight]);
        EXPECT_TRUE(a.scene->mUsingAI);
        if (fight == 1) {
            a.road.Frames(40);
            WritePng(TestOutputPath("arcade-team-fight2"), ReadWindowPixels(0, 0, 1280, 720));
            ASSERT_NO_FATAL_FAILURE(a.RunOutTheClock());
        } else {
            ASSERT_NO_FATAL_FAILURE(a.KnockOutSide2());
        }
        if (fight == 2) {
            break;
        }
        // On to the next node with the same team: no pick, no stage to choose.
        ASSERT_TRUE(a.road.FramesUntil(
            [&] {
                return a.scene->mSceneState == Scene::SCENE_FIGHT &&
                       a.scene->mFight.mMatchState == 7;
            },
            1500))
            << a.road.Stack() << " state " << a.scene->mSceneState;
    }
    EXPECT_TRUE(a.road.FramesUntilOnStack("Credits", 400))
        << a.road.Stack() << " state " << a.scene->mSceneState;
    GameState::ShutdownRequest = false;
    game.Stop();
}
