// The story, arcade and training end-of-fight states over a one-round match of Dummies: a won
// arcade node records its progress at once and the run goes on to the next node's character
// select; a restart resumes the run there; a lost node carries out the loss menu's choice after
// the closing fade; a won challenge is marked beaten once its choice is made. Besides, the shared
// menu cursor, the fade and the challenge marks on their own.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneStoryRuns.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/DummyFight.h"
#include "tests/platform/PlatformFixture.h"

using namespace FighterSlots;

namespace {

constexpr int kDoPose = 135;

// The build's sample content (the modes' tables), installed for a scope.
class SampleTables final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return content.Bind(gamePath);
    }
    ContentFolders content;
    ShellDataHooks::Installation installation{this};
};

ZInput Dir(int dir) {
    ZInput input(static_cast<ZInput::Direction>(dir), false);
    input.FillInPK();
    return input;
}

ZInput Button(int button, int twoKickState) {
    ZInput input(ZInput::kDirNeutral, false);
    input.FillInPK();
    input.SetButton(button, ZInput::kPressed);
    input.SetButton(8, static_cast<ZInput::ButtonState>(twoKickState));
    return input;
}

class SceneStoryRunsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(SteamAPI_Init());
        SaveData::SetSaveRootOverride(saves.path());
        ReloadSave();
    }
    void TearDown() override {
        theSaveData.UnLoad();
        SaveData::SetSaveRootOverride("");
        SteamAPI_Shutdown();
        PlatformFixture::TearDown();
    }
    // What a restart of the game reads back.
    static void ReloadSave() {
        theSaveData.UnLoad();
        theSaveData.SetSaveEnabled(true);
        theSaveData.Initialize();
        theSaveData.Load();
    }
    // An arcade run of Brasca over the sample table, standing at its first unwon node.
    static std::shared_ptr<StoryModeHelper> BrascaRun() {
        SampleTables tables;
        EXPECT_TRUE(tables.content.Found());
        auto helper = std::make_shared<StoryModeHelper>();
        helper->LoadArcadeRandomMode();
        EXPECT_TRUE(ArcadeRunProgress::Resume(helper.get(), "Brasca"));
        return helper;
    }
    // A one-round match that side `winner` (0 or 1) wins by a knock-out; stops at the end state.
    static void FightTo(DummyFight* f, int winner, int fightType) {
        f->scene.mNumRoundsSetting = 1;
        f->Load({0, 3});
        f->scene.mFightType = fightType;
        for (int i = 0; i < 5000 && f->scene.mSceneState == Scene::SCENE_FIGHT; ++i) {
            if (f->scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT) {
                f->At(winner == 0 ? 3 : 0).SetSlot(LIFEBAR, 0.0f);
            }
            if (f->scene.mFight.mMatchState == Scene::MATCH_STATE_ROUND_OVER) {
                f->At(0).SetSlot(kDoPose, 0.0f);
                f->At(3).SetSlot(kDoPose, 0.0f);
            }
            f->Step();
        }
    }
    static int StepsUntilLeft(DummyFight* f, int state, int limit) {
        int steps = 0;
        while (f->scene.mSceneState == state && steps < limit) {
            f->Step();
            ++steps;
        }
        return steps;
    }
    static std::string Option(Scene& scene, const std::string& key) {
        return GameOptions::GetAsString(scene.mGameOptions, key, "");
    }

    TempDir saves;
};

TEST_F(SceneStoryRunsTest, AWonArcadeNodeIsSavedAtOnceAndTheRunGoesOnAfterARestart) {
    std::shared_ptr<StoryModeHelper> run = BrascaRun();
    ASSERT_EQ(run->GetCurrentPosition(), 1);
    {
        DummyFight f;
        f.scene.mStoryRuns.SetHelper(run);
        FightTo(&f, 0, Scene::FIGHT_TYPE_ARCADE);
        ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_ARCADE_FIGHT_END);
        // The entry frame writes the progress, before the fade and before any choice.
        f.Step();
        EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "1");
        EXPECT_EQ(f.scene.mStoryRuns.menu.nextNode, (StoryModeHelper::nodeIdentifier{"Brasca", 2}));
        // A won node needs no menu: the fade runs and the run goes on to character select.
        const int steps = StepsUntilLeft(&f, Scene::SCENE_ARCADE_FIGHT_END, 300);
        EXPECT_GE(steps, 64);
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_CHAR_SELECT);
        EXPECT_EQ(run->GetCurrentPosition(), 2);
        EXPECT_TRUE(run->IsContinuing());
        EXPECT_EQ(f.scene.mFight.mRoundResult, 0);
        EXPECT_EQ(Option(f.scene, "OPT_STR_RESTARTCHOICE0"), "Nothing");
        // The character select asks for the next opponent: the run going on gives node 2.
        SampleTables tables;
        EXPECT_EQ(f.scene.mStoryRuns.ArcadeNodeFightFile("Brasca"),
                  "temp/arcade/random/fights/brasca_2.fgt");
    }
    // The game stops and starts again: a new run of the same fighter resumes at node 2.
    ReloadSave();
    SceneStoryRuns fresh;
    SampleTables tables;
    EXPECT_EQ(fresh.ArcadeNodeFightFile("Brasca"), "temp/arcade/random/fights/brasca_2.fgt");
    EXPECT_EQ(fresh.Helper()->GetCurrentPosition(), 2);
    EXPECT_EQ(fresh.ArcadeNodeFightFile("Lioth"), "temp/arcade/random/fights/lioth_1.fgt");
    EXPECT_EQ(fresh.ArcadeNodeFightFile(""), "");
}

TEST_F(SceneStoryRunsTest, TheLastArcadeNodeCompletesTheRunAndGoesOnToItsCredits) {
    theSaveData.Set(ArcadeRunProgress::ProgressKey("Brasca"), "1 2");
    std::shared_ptr<StoryModeHelper> run = BrascaRun();
    ASSERT_EQ(run->GetCurrentPosition(), 3);
    DummyFight f;
    f.scene.mStoryRuns.SetHelper(run);
    FightTo(&f, 0, Scene::FIGHT_TYPE_ARCADE);
    StepsUntilLeft(&f, Scene::SCENE_ARCADE_FIGHT_END, 300);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_GENERIC_WHERE_TO);
    // Completion marks for the team (the Dummy) and the unlocks they give, saved.
    ReloadSave();
    EXPECT_EQ(theSaveData.Get("ArcadeDummy"), "C");
    EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "");
    EXPECT_EQ(theSaveData.Get("Falling_Wreckage"), "U");
    EXPECT_EQ(theSaveData.Get("Dummy_Pal8"), "U");
    EXPECT_EQ(theSaveData.Get("GalleryDummy_Arcade"), "C");
}

TEST_F(SceneStoryRunsTest, ALostArcadeNodeCarriesOutTheLossMenusChoice) {
    const struct {
        const char* choice;
        int state;
        bool runKept;
    } cases[] = {
        {"Again", Scene::SCENE_FIGHT, true},
        {"ChangeCharacter", Scene::SCENE_CHAR_SELECT, false},
        {"ToMain", Scene::SCENE_EXIT_TO_MM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        DummyFight f;
        f.scene.mStoryRuns.SetHelper(BrascaRun());
        FightTo(&f, 1, Scene::FIGHT_TYPE_ARCADE);
        ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_ARCADE_FIGHT_END);
        f.Step();
        // Nothing is recorded for a loss, and the menu was asked for.
        EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "");
        EXPECT_EQ(Option(f.scene, "OPT_STR_RESTARTACTION"), "inrestartmenu");
        for (int i = 0; i < 20; ++i) {
            f.Step();
        }
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_ARCADE_FIGHT_END) << "waits for a choice";
        GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_RESTARTCHOICE0", c.choice);
        const int steps = StepsUntilLeft(&f, Scene::SCENE_ARCADE_FIGHT_END, 300);
        EXPECT_GE(steps, 64);
        EXPECT_EQ(f.scene.mSceneState, c.state);
        EXPECT_EQ(f.scene.mStoryRuns.Helper() != nullptr, c.runKept);
        EXPECT_EQ(f.scene.mFight.mRoundsWon[0] + f.scene.mFight.mRoundsWon[1], 0);
    }
}

TEST_F(SceneStoryRunsTest, ALeaveRequestSendsBothPlayersToTheMainMenu) {
    DummyFight f;
    FightTo(&f, 1, Scene::FIGHT_TYPE_ARCADE);
    GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE", "Yes");
    f.Step();
    EXPECT_EQ(Option(f.scene, "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE"), "No");
    EXPECT_EQ(Option(f.scene, "OPT_STR_RESTARTCHOICE0"), "ToMain");
    EXPECT_EQ(Option(f.scene, "OPT_STR_RESTARTCHOICE1"), "ToMain");
    StepsUntilLeft(&f, Scene::SCENE_ARCADE_FIGHT_END, 300);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_EXIT_TO_MM);
}

TEST_F(SceneStoryRunsTest, AWonChallengeIsMarkedBeatenOnceItsChoiceIsMade) {
    theSaveData.Set("ChallengeBeaten", std::string(254, '1'));
    DummyFight f;
    f.scene.mChallenge.mActive = true;
    f.scene.mChallenge.mData.challengeIndex = 3;
    FightTo(&f, 0, Scene::FIGHT_TYPE_TRIALS);
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_TRAINING_FIGHT_END);
    for (int i = 0; i < 100; ++i) {
        f.Step();
    }
    // The menu is up and no choice made: nothing recorded yet.
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), std::string(254, '1'));
    GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_RESTARTCHOICE0", "Again");
    StepsUntilLeft(&f, Scene::SCENE_TRAINING_FIGHT_END, 300);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
    // A stored value of the wrong length starts over from 255 '0's.
    std::string expected(255, '0');
    expected[3] = '1';
    ReloadSave();
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), expected);
}

TEST_F(SceneStoryRunsTest, AChallengeFightsEndIsKeptForTheMenuToTakeOnce) {
    AchieveTrophyManager::ResetAll();
    // Every challenge but the fourth already beaten.
    std::string marks(255, '0');
    marks.replace(0, 12, "111011111111");
    theSaveData.Set("ChallengeBeaten", marks);
    int index = 0;
    int result = 0;
    // Lost, then won; each end is kept once its choice is made, and taken over once.
    const int expected[] = {SceneChallenge::kResultFailed, SceneChallenge::kResultCleared};
    for (int winner : {1, 0}) {
        SCOPED_TRACE(winner);
        DummyFight f;
        f.scene.mChallenge.mActive = true;
        f.scene.mChallenge.mData.challengeIndex = 3;
        EXPECT_FALSE(f.scene.mStoryRuns.TakeLastChallengeResult(&index, &result));
        EXPECT_EQ(index, -1);
        EXPECT_EQ(result, 2);
        FightTo(&f, winner, Scene::FIGHT_TYPE_TRIALS);
        ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_TRAINING_FIGHT_END);
        GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_RESTARTCHOICE0", "Again");
        StepsUntilLeft(&f, Scene::SCENE_TRAINING_FIGHT_END, 400);
        ASSERT_TRUE(f.scene.mStoryRuns.TakeLastChallengeResult(&index, &result));
        EXPECT_EQ(index, 3);
        EXPECT_EQ(result, expected[winner == 1 ? 0 : 1]);
        EXPECT_FALSE(f.scene.mStoryRuns.TakeLastChallengeResult(&index, &result));
        if (winner == 0) {
            // The challenge menu reports the all-cleared achievement through the scene.
            f.scene.mUI.Seams().Platform().UnlockAchievement(20);
            EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(20));
        }
    }
    ReloadSave();
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten").substr(0, 12), std::string(12, '1'));
    AchieveTrophyManager::ResetAll();
}

TEST_F(SceneStoryRunsTest, ALessonsEndMissionRequestEndsTheFightAndRecordsTheWin) {
    auto lessons = std::make_shared<StoryModeHelper>();
    {
        SampleTables tables;
        lessons->LoadTrainingMode(false);
    }
    lessons->SetCurrentNode("Basics", 1);
    DummyFight f;
    f.scene.mStoryRuns.SetHelper(lessons);
    f.scene.mNumRoundsSetting = 1;
    f.Load({0, 3});
    f.scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
    for (int i = 0; i < 600 && f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT; ++i) {
        f.Step();
    }
    ASSERT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
    for (int i = 0; i < 30; ++i) {
        f.Step();
    }
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT) << "nobody is down: the fight goes on";
    // What the script's ui.endmission() asks of the fight's host.
    AIControllerHost::Get().SetPendingMatchEnd(4);
    f.Step();
    ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_TRAINING_FIGHT_END);
    EXPECT_EQ(f.scene.mFight.mRoundResult, Scene::ROUND_RESULT_P1_KO);
    EXPECT_EQ(theSaveData.Get(StoryModeHelper::TutorialSaveKey("Basics", 1)), "");
    GameOptions::Set(&f.scene.mGameOptions, "OPT_STR_RESTARTCHOICE0", "Again");
    StepsUntilLeft(&f, Scene::SCENE_TRAINING_FIGHT_END, 300);
    EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_FIGHT);
    EXPECT_EQ(f.scene.mPendingMatchEnd, 0);
    ReloadSave();
    EXPECT_EQ(theSaveData.Get(StoryModeHelper::TutorialSaveKey("Basics", 1)), "C");
    EXPECT_EQ(theSaveData.Get(StoryModeHelper::TutorialSaveKey("Basics", 2)), "");
}

TEST_F(SceneStoryRunsTest, ChallengeMarksTakeOnlyIndexesInTheirRange) {
    EXPECT_TRUE(SceneStoryRuns::MarkChallengeBeaten(0));
    EXPECT_TRUE(SceneStoryRuns::MarkChallengeBeaten(254));
    const std::string once = theSaveData.Get("ChallengeBeaten");
    ASSERT_EQ(once.size(), 255u);
    EXPECT_EQ(once.front(), '1');
    EXPECT_EQ(once.back(), '1');
    EXPECT_TRUE(SceneStoryRuns::MarkChallengeBeaten(0));
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), once);
    EXPECT_FALSE(SceneStoryRuns::MarkChallengeBeaten(255));
    EXPECT_FALSE(SceneStoryRuns::MarkChallengeBeaten(-1));
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), once);
}

// The challenge menu's flags through the tables' family: the scene's answer reads the save data
// and writes the save file; a game without a scene reads none and keeps nothing.
TEST_F(SceneStoryRunsTest, TheChallengeMenusFlagsAreKeptInTheSaveFile) {
    Scene scene;
    TocQueries& tocs = scene.mUI.Seams().Tocs();
    theSaveData.Set("ChallengeBeaten", "10");
    EXPECT_EQ(tocs.ChallengeBeatenFlags(), "10");
    EXPECT_EQ(TocQueries::None().ChallengeBeatenFlags(), "");
    TocQueries::None().SaveChallengeBeatenFlags("111");
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), "10");
    tocs.SaveChallengeBeatenFlags("0110");
    ReloadSave();
    EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), "0110");
    EXPECT_EQ(tocs.ChallengeBeatenFlags(), "0110");
}

TEST(SceneStoryRunsMenu, TheCursorMovesOncePerPressAndWraps) {
    SceneStoryRuns runs;
    runs.ResetMenu();
    runs.menu.optionCount = 3;
    // Entered with the direction counted as held: a held down moves nothing.
    runs.MoveCursor(0, Dir(ZInput::kDirDown));
    EXPECT_EQ(runs.menu.cursor[0], 0);
    runs.MoveCursor(0, Dir(ZInput::kDirNeutral));
    runs.MoveCursor(0, Dir(ZInput::kDirUp));
    EXPECT_EQ(runs.menu.cursor[0], 2) << "up from the first wraps to the last";
    // Straight from up to down: shared held flag, nothing moves.
    runs.MoveCursor(0, Dir(ZInput::kDirDownBack));
    EXPECT_EQ(runs.menu.cursor[0], 2);
    runs.MoveCursor(0, Dir(ZInput::kDirBack));
    runs.MoveCursor(0, Dir(ZInput::kDirDownForward));
    EXPECT_EQ(runs.menu.cursor[0], 0) << "down from the last wraps to the first";
    // An attack with both kicks held does not confirm; with them up it does.
    runs.MoveCursor(0, Button(ZInput::kJab, ZInput::kPressed));
    EXPECT_FALSE(runs.menu.confirmed[0]);
    runs.MoveCursor(0, Button(ZInput::kJab, ZInput::kUp));
    EXPECT_TRUE(runs.menu.confirmed[0]);
    EXPECT_FALSE(runs.menu.confirmed[1]);
}

TEST(SceneStoryRunsMenu, TheFadeTakesSixtyFourFramesAndKeepsMusicOnlyForTheFirstEntry) {
    SceneStoryRuns runs;
    runs.ResetMenu();
    int calls = 0;
    while (!runs.FadeStep(true, false) && calls < 100) {
        ++calls;
    }
    EXPECT_EQ(calls, 64);
    EXPECT_TRUE(runs.menu.keepMusic);
    // A random stage, or a confirmed entry other than the first, lets the music end.
    EXPECT_FALSE(runs.KeepsMusic(true));
    runs.menu.confirmed[1] = true;
    runs.menu.cursor[1] = 2;
    EXPECT_FALSE(runs.KeepsMusic(false));
}

}  // namespace

namespace {

// A story table of two chapters written into the Dummy fight's files: Anna's second node opens
// her third and Boris's first.
void WriteStoryTable(DummyFight* f) {
    const auto node = [](int pos, const std::string& condition) {
        return "StoryNode\nNodeType Fight\nFileName f" + std::to_string(pos) + "\nTimeLinePos " +
               std::to_string(pos) + "\nDisplayText A fight\nPreviewImg p\n" +
               (condition.empty() ? "" : "UnlockCondition " + condition + "\n");
    };
    f->files.dir.write("temp/storymode/toc.ini", "File: Anna.stm\nFile: boris.stm\n");
    f->files.dir.write("temp/storymode/Anna.stm", "CharName Anna\n" + node(1, "") +
                                                      node(2, "Anna 1") + node(3, "Anna 2") +
                                                      node(4, "Anna 3") + "StoryNode\n");
    f->files.dir.write("temp/storymode/boris.stm",
                       "CharName boris\n" + node(1, "Anna 2") + "StoryNode\n");
}

ZInput Confirm() {
    ZInput input(ZInput::kDirNeutral, false);
    input.FillInPK();
    input.SetButton(ZInput::kJab, ZInput::kPressed);
    input.SetButton(8, ZInput::kUp);
    return input;
}

}  // namespace

TEST_F(SceneStoryRunsTest, AStoryChaptersEndOffersWhatTheWonNodeOpens) {
    const struct {
        int winner;
        int presses;  // downs before the confirmation
        std::vector<std::string> entries;
        std::string banner;
        int state;
        StoryModeHelper::nodeIdentifier current;
        bool completed;
    } cases[] = {
        {0,
         0,
         {"Continue the Tale!", "Hear about boris!", "Save and Quit!"},
         "Unlocked Boris's story!",
         Scene::SCENE_STORY_MODE,
         {"Anna", 3},
         true},
        {0,
         1,
         {"Continue the Tale!", "Hear about boris!", "Save and Quit!"},
         "Unlocked Boris's story!",
         Scene::SCENE_STORY_MODE,
         {"boris", 1},
         true},
        {0,
         2,
         {"Continue the Tale!", "Hear about boris!", "Save and Quit!"},
         "Unlocked Boris's story!",
         Scene::SCENE_STORY_MODE,
         {"Anna", 2},
         true},
        {1,
         1,
         {"Try Again?", "Save and Quit!"},
         "What Now, Big Shot?",
         Scene::SCENE_STORY_MODE,
         {"Anna", 2},
         false},
        {1,
         0,
         {"Try Again?", "Save and Quit!"},
         "What Now, Big Shot?",
         Scene::SCENE_FIGHT,
         {"Anna", 2},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winner * 10 + c.presses);
        DummyFight f;
        WriteStoryTable(&f);
        auto helper = std::make_shared<StoryModeHelper>();
        helper->LoadStoryMode();
        ASSERT_EQ(helper->GetTimelines().size(), 2u) << f.files.dir.read("temp/storymode/toc.ini");
        helper->SetStoryNodeStatus("Anna", 1, StoryModeHelper::kNodeCompleted);
        helper->SetCurrentNode("Anna", 2);
        f.scene.mStoryRuns.SetHelper(helper);
        FightTo(&f, c.winner, 3);
        ASSERT_EQ(f.scene.mSceneState, Scene::SCENE_STORY_FIGHT_END);
        f.Step();
        EXPECT_EQ(f.scene.mStoryRuns.ChapterEndEntries(), c.entries);
        EXPECT_EQ(f.scene.mStoryRuns.ChapterEndBanner(), c.banner);
        for (int i = 0; i < c.presses; ++i) {
            f.Step(Dir(ZInput::kDirNeutral));
            f.Step(Dir(ZInput::kDirDown));
        }
        f.Step(Confirm());
        const int steps = StepsUntilLeft(&f, Scene::SCENE_STORY_FIGHT_END, 300);
        EXPECT_GE(steps, 64);
        EXPECT_EQ(f.scene.mSceneState, c.state);
        EXPECT_EQ(helper->GetCurrentTimeline(), c.current.timelineName);
        EXPECT_EQ(helper->GetCurrentPosition(), c.current.position);
        EXPECT_EQ(helper->CheckUnlock("Anna", 2) == StoryModeHelper::kNodeCompleted, c.completed);
    }
}
