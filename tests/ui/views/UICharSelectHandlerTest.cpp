// The character-select screen as the game runs it, without a window: the scene enters its
// character-select state, which opens the screen; both players' scripted keys build two teams of
// three and choose the stage; the screen hands over to match loading, and the fight that follows
// is the real one with those teams. Then arcade: player 1 alone, the computer's team on side 2.

#include "ui/views/UICharSelectHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include_Z/Fighter/AIController.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "tests/ui/views/CharSelectFixture.h"
#include "tests/ui/views/RepeatedSampleFighters.h"
#include "ui/views/VantorelleScreens.h"

namespace {

constexpr int kN = ZInput::kDirNeutral;

struct Road {
    explicit Road(int fightType) {
        VantorelleScreens::Register();
        std::string config;
        scene.Init(config);
        ai.Init(&scene);
        scene.mComputer.SetAIController(&ai);
        scene.mFightType = fightType;
        scene.SetSceneState(Scene::SCENE_CHAR_SELECT, true);
        for (int i = 0; i < 4; ++i) {
            Frame(0, kN, {});
        }
    }
    ~Road() {
        scene.mUI.DeinitViews();
        VantorelleScreens::Unregister();
    }

    // One game frame: `player` holds `dir` and presses `buttons`, the other is idle.
    void Frame(int player, int dir, std::vector<int> buttons, bool select = false) {
        ZInput inputs[2] = {
            pads[0].Next(player == 0 ? dir : kN, player == 0 ? buttons : std::vector<int>{}),
            pads[1].Next(player == 1 ? dir : kN, player == 1 ? buttons : std::vector<int>{})};
        if (select) {
            inputs[player].SetButton(ZInput::kSelect, ZInput::kPressed);
        }
        scene.Update(true, inputs);
        states.push_back(scene.mSceneState);
    }
    void Tap(int player, int dir, std::vector<int> buttons = {}) {
        Frame(player, dir, buttons);
        for (int i = 0; i < 12; ++i) {
            Frame(player, kN, {});
        }
    }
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
    bool Reached(int state) const {
        for (int s : states) {
            if (s == state) {
                return true;
            }
        }
        return false;
    }
    const Scene::MatchSlot& Match(int slot) const {
        return scene.mMatchSlots[static_cast<size_t>(slot)];
    }

    RepeatedSampleFighters files;
    AIController ai;
    Scene scene;
    ScriptPad pads[2];
    std::vector<int> states;
};

}  // namespace

TEST(UICharSelectHandler, ScriptedKeysBuildTwoTeamsOfThreeAndTheRealFightLoadsThem) {
    Road road(Scene::FIGHT_TYPE_LOCAL_VERSUS);
    ASSERT_TRUE(road.files.Found());
    ASSERT_NE(road.scene.mUI.GetActiveView("CharSelectBackground"), nullptr);
    // Its own music plays: asking for the same two parts again loads nothing new.
    EXPECT_FALSE(SoundEffect::LoadMusic("temp/music/select_intro", "temp/music/select_loop"));
    road.BuildTeam(0, 3,
                   {{ZInput::kDirBack, ZInput::kJab},
                    {ZInput::kDirForward, ZInput::kStrong},
                    {ZInput::kDirUp, ZInput::kFierce}});
    road.BuildTeam(1, 3,
                   {{ZInput::kDirForward, ZInput::kJab},
                    {ZInput::kDirBack, ZInput::kJab},
                    {ZInput::kDirDown, ZInput::kShort}});
    EXPECT_EQ(road.scene.mSceneState, Scene::SCENE_CHAR_SELECT);
    road.Tap(0, ZInput::kDirForward);
    road.Tap(0, kN, {ZInput::kJab});
    ASSERT_TRUE(road.Reached(Scene::SCENE_LOADING_FIGHT));
    EXPECT_EQ(road.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_EQ(road.scene.mUI.GetActiveView("CharSelectBackground"), nullptr);

    const char* names[6] = {"Brasca", "Lioth", "BrascaB", "Lioth", "Brasca", "LiothB"};
    const int colours[6] = {1, 2, 3, 1, 2, 3};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_TRUE(road.Match(slot).takesPart) << slot;
        EXPECT_EQ(road.Match(slot).characterName, names[slot]) << slot;
        EXPECT_EQ(road.Match(slot).colour, colours[slot]) << slot;
        EXPECT_EQ(road.Match(slot).assist, -1) << slot;  // the sample fighters list no assists
    }
    EXPECT_EQ(road.scene.mWorlds.GetWorldIndex(), 0);
    EXPECT_EQ(road.scene.GetNumCharactersOnTeam(0), 3);
    EXPECT_EQ(road.scene.GetNumCharactersOnTeam(1), 3);
    // The fight runs: a second of frames keeps it in its fight states.
    for (int i = 0; i < 60; ++i) {
        road.Frame(0, kN, {});
    }
    EXPECT_TRUE(Scene::IsFightState(static_cast<Scene::SceneState_Enum>(road.scene.mSceneState)));
}

TEST(UICharSelectHandler, ArcadeAgainstTheComputer) {
    Road road(Scene::FIGHT_TYPE_ARCADE);
    ASSERT_TRUE(road.files.Found());
    road.BuildTeam(0, 2, {{ZInput::kDirBack, ZInput::kFwd}, {ZInput::kDirForward, ZInput::kJab}});
    road.Tap(0, kN, {ZInput::kJab});  // Random stage
    ASSERT_TRUE(road.Reached(Scene::SCENE_LOADING_FIGHT));
    EXPECT_EQ(road.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_EQ(road.Match(0).characterName, "Brasca");
    EXPECT_EQ(road.Match(0).colour, 3);
    EXPECT_EQ(road.Match(1).characterName, "Lioth");
    // The computer's side: as many members, characters of the list, none twice; the point is
    // the opponent the arcade table's first node for Brasca names, on that node's stage.
    EXPECT_TRUE(road.Match(3).takesPart);
    EXPECT_TRUE(road.Match(4).takesPart);
    EXPECT_FALSE(road.Match(5).takesPart);
    EXPECT_NE(road.Match(3).characterName, road.Match(4).characterName);
    EXPECT_TRUE(road.scene.mWorldChosenByFightFile);
    ASSERT_NE(road.scene.mStoryRuns.Helper(), nullptr);
    EXPECT_EQ(road.scene.mStoryRuns.Helper()->GetCurrentTimeline(), "Brasca");
    EXPECT_EQ(road.scene.mStoryRuns.Helper()->GetCurrentPosition(), 1);
    EXPECT_EQ(road.scene.mStoryRuns.Helper()->getCurrentNode().fileName,
              "arcade/random/fights/brasca_1.fgt");
}

TEST(UICharSelectHandler, SelectAtTheFirstStepGoesBackWithoutAFight) {
    Road road(Scene::FIGHT_TYPE_LOCAL_VERSUS);
    ASSERT_TRUE(road.files.Found());
    ASSERT_NE(road.scene.mUI.GetActiveView("CharSelectBackground"), nullptr);
    road.Frame(0, kN, {}, true);
    road.Frame(0, kN, {});
    EXPECT_EQ(road.scene.mUI.GetActiveView("CharSelectBackground"), nullptr);
    EXPECT_FALSE(road.Reached(Scene::SCENE_LOADING_FIGHT));
}
