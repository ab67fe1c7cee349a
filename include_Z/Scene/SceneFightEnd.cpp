// The end-of-fight states of the online, story/arcade and training fights (the rematch menu's is
// SceneQuickRestart.cpp). Each keeps the finished fight animating: from the frame after it is
// entered, while the match's result stands, one fight step a frame with the run flag true.
// An arcade or story run's end records a won node's progress at once (ArcadeRunProgress) and goes
// on to the next node; a loss opens "StoryLossRestart" and carries out its choice (again, another
// team, the main menu) after the closing fade. A trial, tutorial or challenge end opens
// "TrainingRestart" and records a win once its choice is made. The online end only keeps the
// fight running.
#include <string>
#include <vector>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/TeamOrderCarry.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/Rect.h"
#include "system/DJB2Hash.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "system/ShellRollbackHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/VantorelleUI.h"

#include "morvane/poison_clock.h"

void Scene::KeepFinishedFightRunning(ZInput* inputs) {
    // No step on the entry frame: the fight step would take the state's first frame for a new
    // round.
    if (!mStateJustEntered && mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }
}

namespace {

// Longer than a menu column's closing animation.
constexpr int kMenuCloseFrames = 12;

std::string ChoiceKey(int player) {
    return SceneStoryRuns::ChoiceKey(player);
}

// The match asked for the end-of-fight menu `view` ("EndGame"): it opens once, unless the pause
// menu is up, and the action then says it is shown.
void OpenRestartMenu(VantorelleUI* ui, OptionsContainer* options, const char* view,
                     bool pauseOpen) {
    if (pauseOpen) {
        return;
    }
    if (!ui->IsHandlerInStack(view)) {
        ui->AddView(view);
    }
    GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
}

// After the choice: the menu `view` stays up until its column has closed, then it is taken down
// and the fade runs over the fight alone (not under the pause menu). True once the fade is done.
bool CloseRestartMenuAndFade(VantorelleUI* ui, SceneStoryRuns* runs, const char* view,
                             bool pauseOpen, bool randomWorld) {
    SceneStoryRuns::Menu& m = runs->menu;
    if (ui->IsHandlerInStack(view) && !m.shortcutDone) {
        if (!m.menuClosing) {
            m.menuClosing = true;
            const std::string command = "endmatchchoicemade";
            ui->SendMsgToView(view, MakeUIMessage<UIMSG_COMMAND>(command), true);
        }
        if (++m.closingFrames < kMenuCloseFrames) {
            return false;
        }
        ui->RemoveView(view);
    }
    if (pauseOpen && !m.shortcutDone) {
        return false;
    }
    return runs->FadeStep(true, randomWorld);
}

bool Player1Won(int32_t outcome) {
    return outcome == 1 || outcome == 4;
}

// The story achievement of the character-select entry `entry` (counted from 1); -1 for none.
int StoryAchievementOfEntry(int entry) {
    static const int kIds[] = {52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 65, 62, 63, 64, 66};
    return entry >= 1 && entry <= 15 ? kIds[entry - 1] : -1;
}

// The match's own fields back to a new match's once the closing fade has completed.
void ResetMatchAfterFightEnd(Scene* scene) {
    SceneFightState& fight = scene->mFight;
    SoundEffect::StopAllLocalSFX();
    fight.mRoundResult = 0;
    fight.mNextRoundEndValue = 0;
    fight.mForcedRoundResult = 0;
    scene->mPendingMatchEnd = 0;
    fight.mRoundsWon = {{0, 0}};
    fight.mRoundNumber = 0;
    fight.mPerfect = {{true, true}};
    fight.mFightEndFlags = {{false, false}};
    fight.mMatchState = 0;
    fight.mMatchStateFrames = 0.0f;
    scene->clearSaveStates();
    scene->mZSpriteList.clear();
    scene->mUI.RemoveView("GameOptionsPause");
    SoundEffect::SetMusicVolume(1.0f);
}

}  // namespace

void Scene::ArcadeFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    OptionsContainer* options = &mGameOptions;
    SceneStoryRuns::Menu& m = mStoryRuns.menu;
    StoryModeHelper* helper = mStoryRuns.Helper().get();
    const bool survival = mSurvival.active && mFightType == FIGHT_TYPE_ARCADE;
    const bool won = Player1Won(mFight.mRoundResult);
    if (mStateJustEntered) {
        m.shortcutDone = false;
        mStoryRuns.ResetMenu();
        GameOptions::Set(options, ChoiceKey(0), "Nothing");
        if (!won) {
            CreateSceneSpark(DJB2Hash("ArcadeLose"), true);
        }
        // The progress of a won node is written at once, before any choice. A survival run keeps
        // no run progress: its table is walked again from the start each run.
        if (won && survival && helper != nullptr) {
            const std::string timeline = helper->GetCurrentTimeline();
            const int32_t position = helper->GetCurrentPosition();
            helper->SetStoryNodeStatus(timeline, position, StoryModeHelper::kNodeCompleted);
            AchieveTrophyManager::SetSaveVars();
            theSaveData.Save();
            std::vector<StoryModeHelper::nodeIdentifier> opened;
            helper->getWouldBeUnlockedNodes(&opened, timeline, position);
            for (const StoryModeHelper::nodeIdentifier& id : opened) {
                if (id.timelineName == timeline &&
                    (m.nextNode.position == -1 || id.position < m.nextNode.position)) {
                    m.nextNode = id;
                }
            }
        } else if (won && helper != nullptr && helper->GetCurrentPosition() >= 0) {
            std::vector<std::string> team;
            for (int slot = 0; slot < 3; ++slot) {
                const ZSprite* s = GetCharacter(slot);
                team.push_back(s != nullptr && s->mData != nullptr ? s->mData->getNameString()
                                                                   : std::string());
            }
            const std::string timeline = helper->GetCurrentTimeline();
            const ArcadeRunProgress::Won result = ArcadeRunProgress::NodeWon(helper, team);
            if (result.storyCompleted) {
                UnlockGameContent(2);
                std::vector<AchieveTrophyManager::RosterEntry> roster;
                for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
                    const CharSelect::SelectData* c =
                        mCharSelect.GetCharacterFileFromCharacterIndex(i);
                    if (c != nullptr) {
                        roster.push_back({c->mListName, mCharSelect.GetDisplayIndexFromRealIndex(i),
                                          c->mSelectable});
                    }
                }
                AchieveTrophyManager::SetRoster(roster);
                AchieveTrophyManager::UnlockTrophy(0);
                for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
                    const CharSelect::SelectData* c =
                        mCharSelect.GetCharacterFileFromCharacterIndex(i);
                    if (c != nullptr && c->mListName == timeline &&
                        theSaveData.Get("Story" + c->mListName) == "C") {
                        const int id = StoryAchievementOfEntry(i + 1);
                        if (id >= 0) {
                            AchieveTrophyManager::UnlockTrophy(id);
                        }
                    }
                }
            } else if (result.runCompleted) {
                UnlockGameContent(2);
            }
            AchieveTrophyManager::SetSaveVars();
            theSaveData.Save();
            m.nextNode = result.next;
        }
    } else if (mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }

    const bool pauseOpen = mUI.IsHandlerInStack("GameOptionsPause");
    const std::string action = GameOptions::GetAsString(*options, "OPT_STR_RESTARTACTION", "");
    std::string choice = GameOptions::GetAsString(*options, ChoiceKey(0), "");
    if (mStoryRuns.TakeShortcut(options, pauseOpen, mAcceptingInvite, mFight.mRoundResult)) {
        return;
    }
    if (won && !mAcceptingInvite) {
        choice = "Next";
        if (survival && !mSurvival.restoreDone) {
            mSurvival.SurvivalRestore(&m.nextNode);
        }
    } else if (!won && survival) {
        choice = action == "EndGame" ? "ToMain" : "Next";
    } else if (action == "EndGame") {
        OpenRestartMenu(&mUI, options, "StoryLossRestart", pauseOpen);
        return;
    }
    if ((m.confirmed[0] && choice != "Reopened") || choice.empty() || choice == "Nothing") {
        return;
    }
    if (!CloseRestartMenuAndFade(&mUI, &mStoryRuns, "StoryLossRestart", pauseOpen,
                                 mWorlds.mRandomWorld)) {
        return;
    }
    ResetMatchAfterFightEnd(this);
    mKeptMatchOutcome = 0;
    mKeptOutcomeSet = false;
    ZOutputFunc("ArcadeFightEnd: %s\n", choice.c_str());

    const auto screensThroughHud = [this]() {
        const int above = mUI.NumHandlersFromTopToTarget("HUD");
        return above < 0 ? 1 : above + 1;
    };
    const std::string command = "endmatchchoicemade";
    if (choice == "Next") {
        if (survival && !won) {
            // A lost survival run starts over from its first node.
            m.nextNode = {"Default", 1};
            if (helper != nullptr) {
                helper->LoadSurvivalMode(true);
            }
        }
        if (helper != nullptr) {
            helper->SetCurrentNode(m.nextNode.timelineName, m.nextNode.position);
            helper->SetContinuing(true);
        }
        if (survival) {
            mSurvival.FollowTableNode();
        }
        TeamOrderCarry::CopyRoundStartPlayerOrderToCharSelect(this);
        mSpecialMatchConditions.reset();
        GameOptions::Set(options, ChoiceKey(0), "Nothing");
        const int type = helper != nullptr ? helper->getCurrentNode().type : 0;
        mHud.sceneLoaded = false;
        if (type == StoryModeHelper::kNodeScene || type == StoryModeHelper::kNodeCredits ||
            type == StoryModeHelper::kNodeNewScene) {
            mUI.ScheduleRemoveView(screensThroughHud(), false);
            SoundEffect::StopMusic();
            SetSceneState(SCENE_GENERIC_WHERE_TO, true);
            return;
        }
        SetSkipCharacterSelectLoadingAssetsThisTime(true);
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
        mUI.ScheduleRemoveView(screensThroughHud(), false);
        if (!m.keepMusic) {
            SoundEffect::StopMusic();
        }
        SetSceneState(SCENE_CHAR_SELECT, true);
        return;
    }
    if (choice == "Again") {
        mZSpriteList.clear();
        RestartPlayers(false, inputs, true);
        mComputer.StartAIForRound(true);
        m.keepMusic = true;
        GameOptions::Set(options, ChoiceKey(0), "Nothing");
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_CLEAR_WIN_DISPLAY>(), true);
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
        SetSceneState(SCENE_FIGHT, false);
        return;
    }
    SceneState_Enum next = static_cast<SceneState_Enum>(mSceneState);
    if (choice == "ChangeCharacter") {
        mStoryRuns.DropHelper();
        SetSkipCharacterSelectLoadingAssetsThisTime(false);
        next = SCENE_CHAR_SELECT;
    } else if (choice == "ToMain") {
        SetSkipCharacterSelectLoadingAssetsThisTime(false);
        m.cursor[0] = 5;
        mStoryRuns.DropHelper();
        if (survival) {
            mSurvival.ClearSurvivalMode();
        }
        // The main menu lies under the fight's screens: the way the rematch menu leaves.
        next = SCENE_EXIT_TO_MM;
    }
    mSpecialMatchConditions.reset();
    GameOptions::Set(options, ChoiceKey(0), "Nothing");
    mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
    mHud.sceneLoaded = false;
    mUI.ScheduleRemoveView(screensThroughHud(), next == SCENE_EXIT_TO_MM);
    SoundEffect::StopMusic();
    SetSceneState(next, true);
}

void Scene::TrainingFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    OptionsContainer* options = &mGameOptions;
    SceneStoryRuns::Menu& m = mStoryRuns.menu;
    StoryModeHelper* helper = mStoryRuns.Helper().get();
    const bool challenge = mChallenge.mActive && mFightType == FIGHT_TYPE_TRIALS;
    const bool won = Player1Won(mFight.mRoundResult);
    if (mStateJustEntered) {
        m.shortcutDone = false;
        mStoryRuns.ResetMenu();
        if (won && !challenge && helper != nullptr) {
            std::vector<StoryModeHelper::nodeIdentifier> opened;
            const std::string timeline = helper->GetCurrentTimeline();
            helper->getWouldBeUnlockedNodes(&opened, timeline, helper->GetCurrentPosition());
            for (const StoryModeHelper::nodeIdentifier& id : opened) {
                if (id.timelineName == timeline &&
                    (m.nextNode.position == -1 || id.position < m.nextNode.position)) {
                    m.nextNode = id;
                }
            }
        }
    } else if (mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }

    const bool pauseOpen = mUI.IsHandlerInStack("GameOptionsPause");
    const std::string action = GameOptions::GetAsString(*options, "OPT_STR_RESTARTACTION", "");
    std::string choice = GameOptions::GetAsString(*options, ChoiceKey(0), "");
    if (mStoryRuns.TakeShortcut(options, pauseOpen, mAcceptingInvite, mFight.mRoundResult)) {
        return;
    }
    if (action == "EndGame" && !mAcceptingInvite) {
        OpenRestartMenu(&mUI, options, "TrainingRestart", pauseOpen);
        return;
    }
    if ((m.confirmed[0] && choice != "Reopened") || choice.empty() || choice == "Nothing" ||
        m.choiceCarriedOut) {
        return;
    }
    if (!CloseRestartMenuAndFade(&mUI, &mStoryRuns, "TrainingRestart", pauseOpen,
                                 mWorlds.mRandomWorld)) {
        return;
    }
    // Progress once a choice has been made: a won lesson or trial, or a beaten challenge.
    if (won && !mAcceptingInvite && !IsOnlineSpectating()) {
        if (!challenge && helper != nullptr) {
            const std::string timeline = helper->GetCurrentTimeline();
            const int32_t position = helper->GetCurrentPosition();
            helper->SetStoryNodeStatus(timeline, position, StoryModeHelper::kNodeCompleted);
            theSaveData.Set(StoryModeHelper::TutorialSaveKey(timeline, position), "C");
        } else if (challenge) {
            SceneStoryRuns::MarkChallengeBeaten(mChallenge.mData.challengeIndex);
            mChallenge.mLastResult = SceneChallenge::kResultCleared;
            mChallenge.mLastIndex = mChallenge.mData.challengeIndex;
        }
        UnlockGameContent(1);
        AchieveTrophyManager::UnlockTrophy(1);
        AchieveTrophyManager::SetSaveVars();
        theSaveData.Save();
    } else if (challenge) {
        mChallenge.mLastResult = SceneChallenge::kResultFailed;
        mChallenge.mLastIndex = mChallenge.mData.challengeIndex;
    }
    const bool wasChallenge = challenge;
    ResetMatchAfterFightEnd(this);
    mKeptMatchOutcome = 0;
    mKeptOutcomeSet = false;
    if (choice == "Next" && helper != nullptr && helper->AreAllPermittedTutorialsCompleted()) {
        choice = "NextNew";
    }
    ZOutputFunc("TrainingFightEnd: %s\n", choice.c_str());

    const std::string command = "endmatchchoicemade";
    const auto screensThroughHud = [this]() {
        const int above = mUI.NumHandlersFromTopToTarget("HUD");
        return above < 0 ? 1 : above + 1;
    };
    const auto leaveFight = [&]() {
        mHud.sceneLoaded = false;
        mSpecialMatchConditions.reset();
        GameOptions::Set(options, ChoiceKey(0), "Nothing");
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
    };
    m.choiceCarriedOut = true;
    if (choice == "Next") {
        if (helper != nullptr && !m.nextNode.timelineName.empty() && m.nextNode.position != -1) {
            helper->SetCurrentNode(m.nextNode.timelineName, m.nextNode.position);
        }
        if (helper != nullptr) {
            helper->SetContinuing(true);
        }
        leaveFight();
        mUI.ScheduleRemoveView(screensThroughHud(), true);
        SetSceneState(SCENE_TRAINING_MODE, true);
    } else if (choice == "NextNew") {
        leaveFight();
        mUI.ScheduleRemoveView(screensThroughHud(), false);
        mStoryRuns.DropHelper();
        SetSceneState(SCENE_GENERIC_WHERE_TO, true);
    } else if (choice == "Again") {
        mChallenge.LoadFightInfoFromChallengeData(true);
        mZSpriteList.clear();
        RestartPlayers(false, inputs, false);
        mComputer.StartAIForRound(true);
        m.keepMusic = true;
        m.choiceCarriedOut = false;
        GameOptions::Set(options, ChoiceKey(0), "Nothing");
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
        SetSceneState(SCENE_FIGHT, false);
    } else if (choice == "ToMain" || choice == "ToChal" || choice == "ToLobby") {
        SetSkipCharacterSelectLoadingAssetsThisTime(false);
        m.cursor[0] = 5;
        leaveFight();
        if (wasChallenge && choice != "ToLobby") {
            mChallenge.ClearChallengeData();
        }
        // The main menu opens the challenge menu again once it is back on top.
        if (wasChallenge && choice == "ToChal") {
            mUI.SendMsgToView("MainMenu", MakeUIMessage<UIMSG_MAIN_MENU_RETURNING>(), true);
        }
        mStoryRuns.DropHelper();
        // The main menu lies under the fight's screens: the way the rematch menu leaves.
        mUI.ScheduleRemoveView(screensThroughHud(), true);
        SetSceneState(SCENE_EXIT_TO_MM, true);
    } else if (choice == "ChangeCharacter") {
        SetSkipCharacterSelectLoadingAssetsThisTime(false);
        m.cursor[0] = 1;
        mStoryRuns.DropHelper();
        leaveFight();
        mUI.ScheduleRemoveView(screensThroughHud(), false);
        SetSceneState(SCENE_CHAR_SELECT, true);
    }
    if (!m.keepMusic) {
        SoundEffect::StopMusic();
    }
}

void Scene::TrainingFightEnd_Render() {
    RenderFinishedFightDimmed(true);
    DebugDraw::UpdateRenderables(mCameras[0].get());
}

void Scene::RenderFinishedFightDimmed(bool fade) {
    Fight_Render();
    if (fade) {
        // The closing wipe of the end state's fade.
        DebugDraw::DrawScreenFade(mStoryRuns.menu.fade, Color32BGRA(0, 0, 0, 255), 1);
    }
    const Rect<float> screen{0.0f, 1.0f, 0.0f, 1.0f};
    const Color32BGRA dim = Color32BGRA::FromArgb(0x3f000000u);
    DebugDraw::DrawScreenRect(screen, dim);
    DebugDraw::DrawScreenRect(screen, dim);
}

void Scene::SettleMatchEndWritesAfterPlayedFrame() {
    if (ShellRollbackHooks::Get().GGPOIsRollback()) {
        return;
    }
    if (mSceneState == SCENE_FIGHT || mSceneState == SCENE_BETWEEN_ROUNDS) {
        // The match is being fought (again): a match end seen only in a re-simulation that a
        // later one undid writes nothing, and the next match end writes anew.
        mMatchEndWrites = MatchEndWrites();
        return;
    }
    SettleMatchEndWrites();
}
