#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"
#include "tests/include_Z/Scene/RecordingView.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"
#include "tests/morvane/TestPackage.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessage.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIViewTable.h"

namespace {

constexpr int SOUNDSLOT = 152;

// The fight's UI scene, so that screens can be removed again.
class HudSceneFile final : public ShellDataHooks {
public:
    HudSceneFile() {
        const std::vector<uint8_t> bytes =
            uitest::Build(R"({"id": 3, "views": [{"name": "HUD", "size": [1280, 720]}]})");
        mBytes.assign(bytes.begin(), bytes.end());
    }
    HudSceneFile(const HudSceneFile&) = delete;
    HudSceneFile& operator=(const HudSceneFile&) = delete;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return gamePath == "temp/UI/Win/HUD.gbs" ? MemoryFile(mBytes)
                                                 : boost::shared_ptr<mv::input_file>();
    }

private:
    std::string mBytes;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

// A running fight with its UI scene that may be paused, Start up on both sides.
struct PauseFight : SceneFight {
    explicit PauseFight(int fightType = 0) {
        scene->mUI.AddScene("HUD.gbs", nullptr);
        for (const char* name : {"GameOptionsPause", "ButtonConfig", "ButtonConfigOwnedByP2",
                                 "HelpScreenInGame", "HUD"}) {
            const std::string view = name;
            std::vector<float>* notices = view == "HUD" ? &hudNotices : nullptr;
            std::vector<std::string>* labels = view == "HUD" ? &hudLabels : nullptr;
            // The HUD notes the pause notices and labels it hears.
            const auto listen = [notices, labels](const UIHandler::UIMessage& message) {
                if (message.id == UIMSG_PAUSE_NOTICE && notices != nullptr) {
                    notices->push_back(*UIMessageData<float>(message));
                }
                if (message.id == UIMSG_PAUSE_TEXT && labels != nullptr) {
                    labels->push_back(*UIMessageData<std::string>(message));
                }
                if (message.id == UIMSG_TRAINING_DETAILS && notices != nullptr) {
                    notices->push_back(*UIMessageData<bool>(message) ? 2.0f : -2.0f);
                }
            };
            table.Register(
                view,
                UIViewTable::Row{[view, listen](const UIScreenContext& context, Dodov::View*) {
                                     return std::make_unique<RecordingView>(context, view, listen);
                                 },
                                 false, false});
        }
        scene->mUI.SetViewTable(&table);
        scene->mUI.AddView("HUD");
        scene->mSceneState = 4;
        scene->mFight.mMatchState = 7;
        scene->mFight.mMatchStateFrames = 10.0f;
        scene->mFightType = fightType;
        // Start begins released, so it may pause.
        Frame(0, ZInput::kUp);
    }
    // One frame with player `p`'s Start in `state` (the other player idle).
    void Frame(int p, int state) {
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        inputs[p].SetButton(ZInput::kStart, state);
        scene->mPause.UpdatePauseState(inputs);
    }
    // Presses Start and holds it for `frames` frames in all.
    void Hold(int p, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame(p, i == 0 ? ZInput::kPressed : ZInput::kHeld);
        }
    }
    void Release(int p) { Frame(p, ZInput::kUp); }
    HudSceneFile hudFile;
    UIViewTable table;
    std::vector<float> hudNotices;
    std::vector<std::string> hudLabels;
    bool Paused() const {
        EXPECT_EQ(scene->mPaused, scene->mPauseInfo.paused);
        return scene->mPauseInfo.paused;
    }
    // The event of the newest live spark, 0 when none.
    uint32_t LastSparkEvent() const {
        uint32_t event = 0;
        for (unsigned i = 0; i < scene->mZSpriteList.size(); ++i) {
            if (!scene->mZSpriteList[i].mReleased) {
                event = scene->mZSpriteList[i].mSlots.GetAsHashCurrentValueOf(SOUNDSLOT);
            }
        }
        return event;
    }
};

}  // namespace

TEST(Scene, VersusPausesOnlyAfterStartIsHeldAWhile) {
    PauseFight f;
    // A tap does not pause a versus fight.
    f.Hold(0, 19);
    EXPECT_FALSE(f.Paused());
    f.Release(0);
    f.Hold(0, 19);
    EXPECT_FALSE(f.Paused());
    f.Frame(0, ZInput::kHeld);
    ASSERT_TRUE(f.Paused());
    EXPECT_EQ(f.scene->mPauseInfo.pausingPlayer, 0);
    EXPECT_TRUE(f.scene->mPauseInfo.menuOpened);
    EXPECT_TRUE(f.scene->mUI.IsHandlerInStack("GameOptionsPause"));
    EXPECT_EQ(f.LastSparkEvent(), DJB2Hash("PauseGame"));
    // Still holding: the pause stays, once.
    for (int i = 0; i < 30; ++i) {
        f.Frame(0, ZInput::kHeld);
    }
    EXPECT_TRUE(f.Paused());
}

TEST(Scene, OnlyThePausingPlayerUnpausesAndStartMustBeLetGoFirst) {
    PauseFight f(5);
    // Arcade pauses on the first frame of Start.
    f.Hold(1, 1);
    ASSERT_TRUE(f.Paused());
    EXPECT_EQ(f.scene->mPauseInfo.pausingPlayer, 1);
    f.Release(1);
    f.Hold(0, 1);
    EXPECT_TRUE(f.Paused());

    // A screen over the pause menu keeps Start from closing it.
    f.scene->mUI.AddView("ButtonConfig");
    f.Hold(1, 1);
    EXPECT_TRUE(f.Paused());
    f.scene->mUI.RemoveView("ButtonConfig");
    f.Release(1);

    f.hudNotices.clear();
    f.Hold(1, 1);
    EXPECT_FALSE(f.Paused());
    EXPECT_FALSE(f.scene->mUI.IsHandlerInStack("GameOptionsPause"));
    EXPECT_EQ(f.hudNotices, std::vector<float>{0.0f});
    EXPECT_EQ(f.LastSparkEvent(), DJB2Hash("UnpauseGame"));
    f.Hold(1, 10);
    EXPECT_FALSE(f.Paused());
    f.Release(1);
    f.Hold(1, 1);
    EXPECT_TRUE(f.Paused());
}

TEST(Scene, PauseOnlyInTheRunningRound) {
    struct Case {
        const char* name;
        int sceneState, matchState;
        float frames;
        bool paused;
    } cases[] = {
        {"fight", 4, 7, 10.0f, true},
        {"round call", 4, 3, 10.0f, false},
        {"first frame of the round", 4, 7, 0.0f, false},
        {"between rounds", 5, 7, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseFight f(7);
        f.scene->mSceneState = c.sceneState;
        f.scene->mFight.mMatchState = c.matchState;
        f.scene->mFight.mMatchStateFrames = c.frames;
        f.Hold(0, 1);
        EXPECT_EQ(f.Paused(), c.paused);

        PauseFight g(7);
        g.scene->mSceneState = c.sceneState;
        g.scene->mFight.mMatchState = c.matchState;
        g.scene->mFight.mMatchStateFrames = c.frames;
        g.scene->mPause.DoPauseGame(1);
        // From code the first frame of the round is no obstacle.
        EXPECT_EQ(g.Paused(), c.sceneState == 4 && c.matchState == 7);
    }
}

TEST(Scene, PauseMenuRequestsEndThePause) {
    PauseFight f(8);
    f.Hold(0, 1);
    ASSERT_TRUE(f.Paused());
    f.scene->mGameOptions.SetOptionString("OPT_STR_OPTIONSSTATUS", "StartButtonConfig");
    f.Frame(0, ZInput::kUp);
    EXPECT_TRUE(f.scene->mUI.IsHandlerInStack("ButtonConfig"));
    f.scene->mUI.RemoveView("ButtonConfig");

    f.scene->mGameOptions.SetOptionString("OPT_STR_RESTARTACTION", "EndGame");
    f.Frame(0, ZInput::kUp);
    EXPECT_FALSE(f.Paused());
    EXPECT_TRUE(f.scene->mPauseInfo.endGameRequested);
    // The match is ending: Start no longer pauses.
    f.Hold(0, 1);
    EXPECT_FALSE(f.Paused());

    PauseFight g(8);
    g.Hold(0, 1);
    g.scene->mGameOptions.SetOptionString("OPT_STR_OPTIONSSTATUS", "Closed");
    g.Frame(0, ZInput::kUp);
    EXPECT_FALSE(g.Paused());
    EXPECT_FALSE(g.scene->mUI.IsHandlerInStack("GameOptionsPause"));
    std::string status;
    ASSERT_TRUE(g.scene->mGameOptions.GetOptionString("OPT_STR_OPTIONSSTATUS", &status));
    EXPECT_EQ(status, "Nothing");

    PauseFight h;
    h.scene->mPause.DoPauseGame(0);
    ASSERT_TRUE(h.Paused());
    h.scene->mPause.ForceUnpaused();
    EXPECT_FALSE(h.Paused());
    EXPECT_EQ(h.scene->mPauseInfo.pausingPlayer, -1);
    EXPECT_FALSE(h.scene->mUI.IsHandlerInStack("GameOptionsPause"));
    EXPECT_EQ(h.LastSparkEvent(), DJB2Hash("UnpauseGame"));
}

TEST(Scene, FrameSkipPatternDrawsFiveFramesInSix) {
    SceneFight f;
    f.scene->mSceneState = Scene::SCENE_FIGHT;
    f.scene->mStateJustEntered = false;
    f.scene->StartFrameSkipPattern();
    ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
    std::vector<bool> skipped;
    for (int frame = 0; frame < 12; ++frame) {
        f.scene->Update(true, inputs);
        skipped.push_back(f.scene->IsCurrentFrameSkipped());
    }
    EXPECT_EQ(skipped, (std::vector<bool>{false, false, false, false, true, false, false, false,
                                          false, false, true, false}));
    // Only the fight's states skip drawing.
    f.scene->mSceneState = Scene::SCENE_MAIN_MENU;
    f.scene->mFight.mFrameSkipCounter = 5;
    EXPECT_FALSE(f.scene->IsCurrentFrameSkipped());

    struct Case {
        std::vector<int> pattern;
        const char* line;
    } cases[] = {
        {{5}, "Frameskip: 5 (120% speed)\n"},
        {{3, 5}, "Frameskip: 3 5 (125% speed)\n"},
        {{}, "No frameskip (100% speed)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scene::FrameSkipLogLine(c.pattern), c.line);
    }
}

TEST(Scene, HeldStartFillsTheHudPauseNotice) {
    struct Case {
        int fightType;
        int32_t first, second;
        const char* label;  // none: no label, the notice is cleared
        float fill;
    } cases[] = {
        {0, 0, -1, nullptr, 0.0f},          {0, 5, 0, "Player 1 Pause", 0.25f},
        {0, 3, 10, "Player 2 Pause", 0.5f}, {0, 7, 7, "Player 1 Pause", 0.35f},
        {0, 0, 45, "Player 2 Pause", 1.0f}, {8, 1, 0, "Player 1 Pause", 1.0f},
    };
    for (const Case& c : cases) {
        PauseFight f(c.fightType);
        f.hudNotices.clear();
        f.scene->mPauseInfo.startHeldFrames = {{c.first, c.second}};
        f.scene->mPause.RenderPauseScreen();
        EXPECT_EQ(f.hudNotices, std::vector<float>{c.fill}) << c.first << " " << c.second;
        EXPECT_EQ(f.hudLabels, c.label != nullptr ? std::vector<std::string>{c.label}
                                                  : std::vector<std::string>{})
            << c.first << " " << c.second;
    }
    // Outside the running round nothing is sent.
    PauseFight between;
    between.scene->mSceneState = 5;
    between.hudNotices.clear();
    between.scene->mPauseInfo.startHeldFrames = {{5, 0}};
    between.scene->mPause.RenderPauseScreen();
    EXPECT_TRUE(between.hudNotices.empty());
}

TEST(Scene, ThePausedScreenShowsEachPlayersMenuTexts) {
    DebugDraw::StaticInit();
    PauseFight f;
    f.Hold(0, 20);
    ASSERT_TRUE(f.Paused());
    f.scene->mPauseInfo.playerRecords[0].text = "Sparring";
    f.scene->mPauseInfo.playerRecords[1].secondText = "Ready";
    const int before = DebugDraw::QueuedTexts();
    f.hudNotices.clear();
    f.scene->mPause.RenderPauseScreen();
    EXPECT_EQ(DebugDraw::QueuedTexts(), before + 2);
    EXPECT_TRUE(f.hudNotices.empty());
    DebugDraw::StaticDeInit();
}

TEST(Scene, PracticeFeaturesPauseOnTheFirstFrameExceptUnderTournamentRules) {
    struct Case {
        bool training, tournament;
        bool pausedAtOnce;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        PauseFight f;
        f.scene->mTrainingModeOptions.trainingActive = c.training;
        f.scene->mTournamentMode = c.tournament;
        f.Hold(0, 1);
        EXPECT_EQ(f.Paused(), c.pausedAtOnce) << c.training << " " << c.tournament;
    }
}

// The HUD hears the training state as a notice of 2 (on) or -2 (off).
TEST(Scene, ThePauseMenusSparringSwitchReturnsToWhereItWasTurnedOn) {
    PauseFight f;
    ZSprite* point = f.Spawn(0, 100);
    f.Hold(0, 20);
    ASSERT_TRUE(f.Paused());
    f.hudNotices.clear();
    f.scene->mGameOptions.SetOptionString("OPT_STR_TRAININGMODE_NO_SAVE", "On");
    f.Frame(0, ZInput::kHeld);
    EXPECT_TRUE(f.scene->mTrainingModeOptions.trainingActive);
    EXPECT_TRUE(f.scene->mTrainingModeOptions.sparringMode);
    EXPECT_NE(f.scene->mSaveStateBuffers.mSparring, nullptr);
    EXPECT_NE(std::find(f.hudNotices.begin(), f.hudNotices.end(), 2.0f), f.hudNotices.end());
    // Still on: nothing new is taken.
    unsigned char* taken = f.scene->mSaveStateBuffers.mSparring;
    f.Frame(0, ZInput::kHeld);
    EXPECT_EQ(f.scene->mSaveStateBuffers.mSparring, taken);

    point->SetSlot(FighterSlots::LIFEBAR, 10.0f);
    f.scene->mGameOptions.SetOptionString("OPT_STR_TRAININGMODE_NO_SAVE", "Off");
    f.Frame(0, ZInput::kHeld);
    EXPECT_FALSE(f.scene->mTrainingModeOptions.trainingActive);
    EXPECT_FALSE(f.scene->mTrainingModeOptions.sparringMode);
    EXPECT_EQ(f.scene->mSaveStateBuffers.mSparring, nullptr);
    EXPECT_EQ(point->Slot(FighterSlots::LIFEBAR), 1000.0f);
    EXPECT_NE(std::find(f.hudNotices.begin(), f.hudNotices.end(), -2.0f), f.hudNotices.end());

    // Tournament rules turn it back off at once.
    PauseFight t;
    t.scene->mTournamentMode = true;
    t.Hold(0, 20);
    ASSERT_TRUE(t.Paused());
    t.scene->mGameOptions.SetOptionString("OPT_STR_TRAININGMODE_NO_SAVE", "On");
    t.Frame(0, ZInput::kHeld);
    EXPECT_FALSE(t.scene->mTrainingModeOptions.trainingActive);
    std::string option;
    ASSERT_TRUE(t.scene->mGameOptions.GetOptionString("OPT_STR_TRAININGMODE_NO_SAVE", &option));
    EXPECT_EQ(option, "Off");
}

TEST(Scene, PracticeCanSkipDrawingSuperFlashes) {
    struct Case {
        int fightType;
        bool hide, paused, flashing;
        bool skipped;
    } cases[] = {
        {8, true, false, true, true},   {8, true, false, false, false},
        {8, false, false, true, false}, {8, true, true, true, false},
        {0, true, false, true, false},
    };
    for (const Case& c : cases) {
        PauseFight f(c.fightType);
        ZSprite* point = f.Spawn(0, 100);
        point->SetSlot(FighterSlots::SUPERFLASH, c.flashing ? 30.0f : 0.0f);
        f.scene->mTrainingModeOptions.hideSuperFlashes = c.hide;
        f.scene->mPauseInfo.paused = c.paused;
        f.scene->mFrameSkipPattern.clear();
        EXPECT_EQ(f.scene->IsCurrentFrameSkipped(), c.skipped)
            << c.fightType << c.hide << c.paused << c.flashing;
    }
}

TEST(Scene, TheWhereToAndTrainingMenuStatesSkipDrawingWhileTheyWait) {
    struct Case {
        int state, rendered;
        bool wait0, wait1, helperBusy;
        bool skipped;
    } cases[] = {
        {13, 13, true, true, false, true},  {13, 13, true, false, false, false},
        {13, 4, true, true, false, false},  {14, 14, false, false, true, true},
        {14, 14, true, true, false, false}, {14, 13, false, false, true, false},
    };
    for (const Case& c : cases) {
        PauseFight f(8);
        f.scene->mSceneState = c.state;
        f.scene->mRenderSceneState = c.rendered;
        f.scene->mWhereToWaiting = {{c.wait0, c.wait1}};
        f.scene->mTrainingMenuHelperBusy = c.helperBusy;
        EXPECT_EQ(f.scene->IsCurrentFrameSkipped(), c.skipped)
            << c.state << " " << c.rendered << c.wait0 << c.wait1 << c.helperBusy;
    }
}
