// The scene's state machine: the state switch, the frame's update and draw dispatchers and the
// handlers of the scene's own states.
#include <cstdint>
#include <memory>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/TiledSprite.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/SaveData.h"
#include "system/ShellRollbackHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kSuperbar = 66;

// A record the rollback session zero-fills (no ZInput constructor leaves its first fields zero):
// direction, both lazy directions and the first five buttons all 0.
bool IsZeroFilled(const ZInput& input) {
    if (input.GetDir() != 0 || input.GetLazyDir1() != 0 || input.GetLazyDir2() != 0) {
        return false;
    }
    for (int button = 0; button < 5; ++button) {
        if (input.GetButton(button) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Scene::IsFightState(SceneState_Enum s) {
    // Bits of the mask are the non-fight states -1, 1, 2, 10 and 13, shifted up by one.
    const uint32_t v = static_cast<uint32_t>(static_cast<int32_t>(s)) + 1u;
    if (v > 14u) {
        return true;
    }
    return ((0x480Du >> v) & 1u) == 0u;
}

bool Scene::IsTrainingFight() const {
    return mFightType == FIGHT_TYPE_TRIALS || mFightType == FIGHT_TYPE_PRACTICE;
}

void Scene::SetSceneState(SceneState_Enum next, bool justEntered) {
    if (IsFightState(static_cast<SceneState_Enum>(mSceneState)) && !IsFightState(next)) {
        CleanupFightObjects();
    }
    mSceneState = next;
    mStateJustEntered = justEntered;
}

// The social lobby the online manager's matchmaking works with; the helper's queries are not
// const, though asking them changes nothing the scene keeps.
static SocialLobbyHelper_STEAM* SocialLobby(const Scene& scene) {
    return const_cast<Scene&>(scene).mNetworkManager.Matchmaking().GetSocialLobbyHelper();
}

// The lobby's kind and this side's part in it count only in an online fight found through the
// social lobbies.
static LobbyHelper* SocialLobbyOfThisFight(const Scene& scene) {
    Scene& s = const_cast<Scene&>(scene);
    if (!s.IsOnlineFight() ||
        s.mNetworkManager.Matchmaking().GetMatchmakingMode() != MATCHMAKING_MODE_SOCIAL) {
        return nullptr;
    }
    return SocialLobby(scene);
}

int Scene::NumInLobby() const {
    return SocialLobby(*this)->GetNumPlayersInLobby();
}
bool Scene::IsInLobby() const {
    return NumInLobby() > 0;
}
bool Scene::IsOnlineTraining() const {
    const LobbyHelper* lobby = SocialLobbyOfThisFight(*this);
    return lobby != nullptr && lobby->GetLobbyType() == LOBBY_TYPE_TRAINING;
}
bool Scene::IsQuarters() const {
    const LobbyHelper* lobby = SocialLobbyOfThisFight(*this);
    return lobby != nullptr && lobby->GetLobbyType() == LOBBY_TYPE_QUARTERS;
}
bool Scene::IsOnlineSpectating() const {
    const LobbyHelper* lobby = SocialLobbyOfThisFight(*this);
    return lobby != nullptr && lobby->IsSpectating();
}

void Scene::ForgetHasInvite() {
    ZOutputFunc("Scene::ForgethasInvite()\n");
    mAcceptingInvite = false;
}

void Scene::Update(bool runFrame, ZInput* inputs) {
    SoundEffect::AdvanceSoundFrame();
    // The checks outside the fight step (stages drawn at random, the HUD's) read them too.
    SetAchievementConditions();
    if (!IsOnlineFight()) {
        mInLobby = false;
    } else if (NumInLobby() > 0) {
        mInLobby = true;
    }
    if (inputs != nullptr && (IsZeroFilled(inputs[0]) || IsZeroFilled(inputs[1]))) {
        // A side without input this frame: nothing runs but the network and the overlay.
        mNetworkManager.Update();
        mUI.UpdateDrawOnly(mUI.DrawGlobalOnly());
        return;
    }
    if (!mAcceptingInvite &&
        (mUI.IsKickedFromLobby() || (IsOnlineFight() && !mUI.IsUnspoolIdle()))) {
        ShowDisconnectNotice();
    }
    if (!mFrameSkipPattern.empty()) {
        ++mFight.mFrameSkipCounter;
        if (mFight.mFrameSkipCounter >
            mFrameSkipPattern[static_cast<size_t>(mFight.mFrameSkipIndex)]) {
            mFight.mFrameSkipCounter = 0;
            mFight.mFrameSkipIndex =
                (mFight.mFrameSkipIndex + 1) % static_cast<int>(mFrameSkipPattern.size());
        }
    }
    mRenderSceneState = mSceneState;
    const int32_t before = mSceneState;
    switch (mSceneState) {
        case SCENE_INSTALL:
            Install_Update();
            break;
        case SCENE_SPLASH:
        case SCENE_MAIN_MENU:
            Menu_Update();
            break;
        case SCENE_CHAR_SELECT:
            CharSelect_Update();
            break;
        case SCENE_LOADING_FIGHT:
            LoadingFight_Update(runFrame);
            break;
        case SCENE_FIGHT:
            Fight_Update(runFrame, inputs);
            break;
        case SCENE_BETWEEN_ROUNDS:
            BetweenRounds_Update(runFrame, inputs);
            break;
        case SCENE_STORY_MODE:
            StoryMode_Update();
            break;
        case SCENE_GENERIC_WHERE_TO:
            GenericWhereTo_Update();
            break;
        case SCENE_TRAINING_MODE:
            TrainingMode_Update();
            break;
        case SCENE_EXIT_TO_MM:
            ExitToMM_Update();
            break;
        case SCENE_LOADING_REPLAY:
            mReplays.LoadingReplay_Update(runFrame, inputs,
                                          inputs != nullptr ? inputs + 1 : nullptr);
            break;
        case SCENE_QUICK_RESTART:
            QuickRestart_Update(runFrame, inputs);
            break;
        case SCENE_ARCADE_FIGHT_END:
            ArcadeFightEnd_Update(runFrame, inputs);
            break;
        case SCENE_TRAINING_FIGHT_END:
            TrainingFightEnd_Update(runFrame, inputs);
            break;
        case SCENE_STORY_FIGHT_END:
            mStoryRuns.ChapterFightEnd(
                this, inputs, [this, inputs]() { Fight_Update(true, inputs); },
                [this]() {
                    mZSpriteList.clear();
                    RestartPlayers(false, nullptr, false);
                    mComputer.StartAIForRound(true);
                });
            break;
        case SCENE_ONLINE_FIGHT_END:
            OnlineFightEnd_Update(runFrame, inputs);
            break;
        default:
            // The remapping and story end states belong to the settings and the modes; until
            // they come those states wait for a screen to move the machine on.
            break;
    }
    mStateJustEntered = mSceneState != before;
    SettleMatchEndWritesAfterPlayedFrame();
    // A re-simulated frame leaves the network and the UI alone.
    if ((IsOnlineFight() || ShellRollbackHooks::Get().GGPOSyncTest()) &&
        ShellRollbackHooks::Get().GGPOIsRollback()) {
        return;
    }
    mNetworkManager.Update();
    FillHudFacts();
    mUI.Update(inputs, runFrame);
}

void Scene::ShowDisconnectNotice() {
    mFight.mRoundResult = 7;
    mFight.mFightEndFlags[0] = true;
    ZOutputFunc("QuickRestartUpdate: Disconnected? %s\n", "Y");
    mFightEndMenuValues = {{5, 5}};
    mFightEndMenuFlags = {{true, true}};
    mFight.mMusicStarted = false;
    mEndOfFightValue = 0;
    mUI.DeferredMsgToView<UIMSG_TIMER>("Global", UITimerMessage{"TimerEOF", 0}, false);
}

void Scene::Render() {
    bool debugRenderables = true;
    switch (mRenderSceneState) {
        case SCENE_FIGHT:
            Fight_Render();
            break;
        case SCENE_ARCADE_FIGHT_END:
        case SCENE_ONLINE_FIGHT_END:
            RenderFinishedFightDimmed(mRenderSceneState == SCENE_ARCADE_FIGHT_END);
            break;
        case SCENE_QUICK_RESTART:
            QuickRestart_Render();
            debugRenderables = false;
            break;
        case SCENE_TRAINING_FIGHT_END:
            TrainingFightEnd_Render();
            debugRenderables = false;
            break;
        case SCENE_STORY_FIGHT_END:
            mStoryRuns.DrawChapterEnd(mCameras[0].get(), [this]() { Fight_Render(); });
            debugRenderables = false;
            break;
        case SCENE_BETWEEN_ROUNDS:
            // Draws its own debug renderables after the fade.
            BetweenRounds_Render();
            debugRenderables = false;
            break;
        case SCENE_CHAR_SELECT:
            CharSelect_Render();
            debugRenderables = false;
            break;
        case SCENE_LOADING_REPLAY:
            mReplays.LoadingReplay_Render();
            debugRenderables = false;
            break;
        case SCENE_CUTSCENE:
            mCharSelect.Render();
            debugRenderables = false;
            break;
        case SCENE_LOADING_FIGHT:
        case SCENE_CHECKING_ONLINE:
        case SCENE_REMAP_CONTROLLER:
            // These states draw nothing of their own.
            debugRenderables = false;
            break;
        default:
            break;
    }
    if (debugRenderables) {
        // World shapes (training boxes, grid, markers) are seen through the fight camera.
        DebugDraw::UpdateRenderables(mCameras[0].get());
    }
    RenderUI();
}

void Scene::RenderUI() {
    // While the fight waits for its opponent, or the overlay alone is to be seen, the UI draws
    // over everything else.
    const bool globalOnly = mUI.DrawGlobalOnly();
    const float depth =
        ShellRollbackHooks::Get().GGPOPreFightDiscoCounter() > 0 || globalOnly ? 10002.0f : 11.0f;
    const float sortValues[kNumUIRenderGroups] = {7.0f, depth};
    for (int i = 0; i < kNumUIRenderGroups; ++i) {
        RenderGroup& group = mRenderGroups[static_cast<size_t>(kFirstUIRenderGroup + i)];
        group.renderables.clear();
        group.clearColor = false;
        group.clearDepth = true;
        group.SetRenderTarget(nullptr);
        group.sortKey = sortValues[i];
        group.renderables.push_back(&mUI);
    }
    Renderer* renderer = Renderer::Get();
    if (renderer == nullptr || (mRenderSceneState == SCENE_LOADING_FIGHT && !globalOnly)) {
        return;
    }
    for (int i = 0; i < kNumUIRenderGroups; ++i) {
        renderer->AddRenderGroup(&mRenderGroups[static_cast<size_t>(kFirstUIRenderGroup + i)]);
    }
}

void Scene::Install_Update() {
    // The main save data's readiness: 0 while it has not loaded yet, 2 when it never will (no
    // user, saving off, or nothing usable loaded).
    const int readiness = !theSaveData.mSaveEnabled     ? 2
                          : theSaveData.mInitState == 0 ? 0
                          : theSaveData.mLoaded         ? 1
                                                        : 2;
    // The achievement back end asks for the user's stats here, once; its answer is always 0.
    if (TrophyManager::instance != nullptr) {
        TrophyManager::instance->Update();
    }
    if (readiness == 0) {
        return;
    }
    if (readiness == 2) {
        if (TrophyManager::instance != nullptr) {
            TrophyManager::instance->Shutdown();
        }
        TrophyManager::is_enabled = false;
    }
    mSceneState = SCENE_SPLASH;
    mRenderSceneState = SCENE_SPLASH;
    mStateJustEntered = true;
    // The overlay first, so it stays at the bottom of the UI stack.
    mUI.AddView("Global");
    mUI.AddView("Startup");
    ZOutputFunc("Transitioning to SPLASH scene state\n");
}

void Scene::Menu_Update() {
    if (!mStateJustEntered) {
        return;
    }
    CleanupFightObjects();
    mRoundStartInfos.fill(CharSelect::InfoStruct());
    mFight.mMusicStarted = false;
    mFightEndMenuValues = {{1, 1}};
}

void Scene::CharSelect_Update() {
    if (!mStateJustEntered) {
        return;
    }
    if (Renderer* renderer = Renderer::Get()) {
        renderer->ShowLoadingScreen();
    }
    ZOutputFunc("Cleaning up Fight Objects\n");
    CleanupFightObjects();
    AchieveTrophyManager::SetBannerSink([this]() {
        mUI.SendMsgToView("Global",
                          MakeUIMessage<UIMSG_BANNER>(UIMessagePair{"Banner1", "PaletteUnlocked"}),
                          false);
    });
    AchieveTrophyManager::InitRuziveCount();
    // The announcer voice may have been changed in the options since the last fight.
    mAnnouncer.LoadCorrectAnnouncerSoundSetIfNeeded();
    mUsingAI = false;
    ZOutputFunc("Initializing AI\n");
    if (mComputer.mController != nullptr) {
        mComputer.mController->Init(this);
    }
    // A challenge that fixes both teams has nothing to choose: its teams, the computer's script
    // and the stage are set and the fight loads.
    if (mFightType == FIGHT_TYPE_TRIALS && mChallenge.mActive && !mChallenge.mPlayerPicksTeam &&
        mChallenge.LoadFightInfoFromChallengeData(false)) {
        SetSceneState(SCENE_LOADING_FIGHT, true);
        return;
    }
    // A table of contents' node names its fight file, which sets both teams and the stage.
    if (!mScenarioName.empty() && !mChallenge.mActive &&
        (mFightType == FIGHT_TYPE_STORY || mFightType == FIGHT_TYPE_TRIALS)) {
        LoadFightInfoFromFile("temp/" + mScenarioName, FightDescriptionFile::Source::FightFile);
        mScenarioName.clear();
        SetSceneState(SCENE_LOADING_FIGHT, true);
        return;
    }
    // The character-select screen runs the state from here on; it hands over by setting the
    // next state itself.
    mUI.AddView("CharSelectBackground");
}

void Scene::BetweenRounds_Update(bool runFrame, ZInput* inputs) {
    if (!mStateJustEntered && mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }
    (void)runFrame;
    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    // A peer that left keeps the match decided as a disconnect.
    if (!(ShellRollbackHooks::Get().GGPODisconnected() &&
          mFight.mForcedRoundResult == ROUND_RESULT_DISCONNECT)) {
        mFight.mForcedRoundResult = 0;
    }
    if (mFight.mMatchState != 0) {
        mFight.mMatchState = 0;
        mFight.mMatchStateFrames = 0.0f;
    }
    const bool shortIntro = mDownsFight ? mFight.mRoundNumber > 0 : mRoundsToWin > 1;
    MATCH_STATE_LENGTHS[3] = shortIntro ? 85 : 130;
    // One on one, the meter carries over into the next round.
    const bool carryMeter = mTeamSizes[0] == 1 && mTeamSizes[1] == 1 &&
                            GetCharacter(0) != nullptr && GetCharacter(3) != nullptr;
    const float meter[2] = {carryMeter ? GetCharacter(0)->Slot(kSuperbar) : 0.0f,
                            carryMeter ? GetCharacter(3)->Slot(kSuperbar) : 0.0f};
    clearSaveStates();
    mZSpriteList.clear();
    RestartPlayers();
    if (carryMeter && GetCharacter(0) != nullptr && GetCharacter(3) != nullptr) {
        GetCharacter(0)->SetSlot(kSuperbar, meter[0]);
        GetCharacter(3)->SetSlot(kSuperbar, meter[1]);
    }
    // Only an end-game request gets through between rounds: it ends the match from here.
    bool freeze = false;
    CheckMatchControlConditions(freeze);
    mComputer.StartAIForRound(true);
    if (mSceneState == SCENE_BETWEEN_ROUNDS) {
        mSceneState = SCENE_FIGHT;
        mStateJustEntered = false;
    }
}

void Scene::StoryMode_Update() {
    if (!mStateJustEntered) {
        return;
    }
    if (mStoryRuns.Helper() == nullptr) {
        mStoryRuns.SetHelper(std::make_shared<StoryModeHelper>());
    }
    mStoryRuns.Helper()->LoadStoryMode();
    StoryProgress::Restore(mStoryRuns.Helper().get());
    mStoryRuns.Helper()->CheckAllNodesForUnlock();
    CleanupFightObjects();
    // Story mode is its table of contents: entered from character select it opens the screen,
    // which goes in once the screen it replaces has left; the screen itself and a return to it
    // re-enter the state with the screen already there.
    if (!mUI.IsHandlerInStack("StoryMode_TOC")) {
        mUI.ScheduleAddView("StoryMode_TOC");
    }
}

void Scene::TrainingMode_Update() {
    if (mStateJustEntered) {
        CleanupFightObjects();
    }
}

void Scene::GenericWhereTo_Update() {
    // A story or arcade run that goes on to its credits or to a story scene plays them here; the
    // other ways into this state re-initialise the screen below them themselves. The scene or the
    // credits mark the node completed when they end.
    StoryModeHelper* helper = mStoryRuns.Helper().get();
    if (!mStateJustEntered || helper == nullptr ||
        (mFightType != FIGHT_TYPE_STORY && mFightType != FIGHT_TYPE_ARCADE)) {
        return;
    }
    const StoryModeHelper::storyNode& node = helper->getCurrentNode();
    if (node.type == StoryModeHelper::kNodeCredits) {
        mUI.ScheduleAddView("CreditsNormal");
        return;
    }
    if (node.type == StoryModeHelper::kNodeNewScene) {
        // The story's scripts lie in their own folder.
        helper->SetCurrentSceneFile("story/" + node.fileName);
        mUI.SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013");
        return;
    }
    ZOutputFunc("GenericWhereTo: the run's node %s %d is not played here\n",
                helper->GetCurrentTimeline().c_str(), helper->GetCurrentPosition());
    mStoryRuns.DropHelper();
    SetSceneState(SCENE_EXIT_TO_MM, true);
}

void Scene::ExitToMM_Update() {
    if (!mStateJustEntered) {
        return;
    }
    mFight.mFightEndFlags = {{false, false}};
    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    mFight.mForcedRoundResult = 0;
    mFight.mRoundsWon = {{0, 0}};
    mFight.mPerfect = {{true, true}};
    mFight.mMatchWinner = {{false, false}};
    mFight.mMatchWinnerFlags = {{false, false}};
    clearSaveStates();
    ZOutputFunc("Cleaning up Fight Objects from ExitToMM_Update\n");
    CleanupFightObjects();
    mUsingAI = false;
    mHud.sceneLoaded = false;
    SetSceneState(SCENE_MAIN_MENU, true);
}

void Scene::CleanupFightObjects() {
    if (mFight.mCharacters[0] != ZSprite::kNone) {
        UnloadAllSprites();
    }
    // The match's input record and any playback end with the fight; playback's rewind
    // savestates are freed with it.
    mReplays.mInputRecorder.Stop();
    mReplays.mReplayPlayback.Stop();
    for (int slot = kNumSlots - 1; slot >= 0; --slot) {
        mCharacterSpriteData[static_cast<size_t>(slot)].reset();
    }
    ZOutputFunc("Resetting default character order for both players.\n");
    mRoundStartPlayerOrder = {{0, 1, 2, 3, 4, 5}};
    UnloadWorld();
    clearSaveStates();
    mFight.mSuperFlashOwner = ZSprite::kNone;
    mFight.mCameraControlSprite = ZSprite::kNone;
}

void Scene::HandleOnlineDisconnect() {
    mFight.mForcedRoundResult = 7;
    if (mFight.mMatchState != 18) {
        mFight.mMatchState = 18;
        mFight.mMatchStateFrames = 0.0f;
    }
    ShellRollbackHooks::Get().DeInitGGPO();
}
