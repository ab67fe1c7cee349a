#include "include_Z/Scene/Scene.h"

#include <exception>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/SceneSeams.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/AtlasOptimizer.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/ButtonConfigSaveData.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"
#include "system/VideoSettingsSaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

std::array<int32_t, Scene::kNumMatchStates> Scene::MATCH_STATE_LENGTHS{};

namespace {

bool gbSkipCharSelectLoadingAssetsThisTime = false;

constexpr std::array<int32_t, Scene::kNumMatchStates> kMatchStateLengths{
    {50, 600, 1, 130, 1, 65, 1, -1, -1, 1, 85, 1, 43, 1, 135, 180, 600, 60, 60, -1}};

// Sort values of the top, fighter, floor-shadow, stage and the two UI groups.
constexpr std::array<float, 6> kRenderGroupSortValues{{10.01f, 10.0f, 5.0f, 4.9f, 999.0f, 999.0f}};

}  // namespace

Scene::Scene() {
    // The achievement facade lives as long as the scene.
    TrophyManager::CreateInstance();
    // Screens get the scene's answers from the start; Init adds the UI's sound.
    mUI.SetSeams(ScreenSeams());
    ZSpriteListManager::Install(&mZSpriteList);
    mSeams = std::make_unique<SceneSeams>(this);
    mAcceptingInvite = false;
    mInLobby = false;
    gbSkipCharSelectLoadingAssetsThisTime = false;
    // Before anything is sized by them: the trails' length and the atlas frames they keep.
    if (ShellSceneHooks::Get().EnableExtraSuperShadows()) {
        ZSprite::NUM_SUPER_SHADOWS = 5;
        ZSprite::SUPER_SHADOW_SPACING = 8;
    }
    for (RenderGroup& group : mRenderGroups) {
        group.sortKey = 1.0f;
        group.subSortKey = 1.0f;
    }
    CharSelect::SceneLinks links;
    links.fightType = &mFightType;
    links.tournamentMode = &mTournamentMode;
    mCharSelect.SetSceneLinks(links);
    // Practice starts from the restored defaults, not the record's constructed values.
    ApplyTrainingModeOptions(true);
    ZOutputFunc("Resetting default character order for both players.\n");
    AtlasOptimizer::StartImageCopyThreads();
}

Scene::~Scene() {
    AtlasOptimizer::StopImageCopyThreads();
    // The palette banner goes through this scene's UI manager.
    AchieveTrophyManager::SetBannerSink(nullptr);
    // Nothing of the shutdown may escape: the game is ending either way.
    try {
        SoundEffect::StopMusic();
        // Before the save folder is known there is nowhere to save to.
        if (!theSaveData.GetSaveDirPath().empty()) {
            theSaveData.SaveOptionsContainer(mGameOptions);
        }
        Clear();
    } catch (const std::exception& e) {
        ZOutputFunc("Scene shutdown failed: %s\n", e.what());
    }
    mSeams.reset();
    if (ZSpriteListManager::Current() == &mZSpriteList) {
        ZSpriteListManager::Install(nullptr);
    }
    TrophyManager::DestroyInstance();
}

UIGameSeams Scene::ScreenSeams() {
    UIGameSeams seams;
    seams.SetMenus(&mMenuFlow)
        .SetCharSelect(&mCharSelectScreen)
        .SetOptions(&mOptionAppliers)
        .SetHud(this)
        .SetTocs(&mStoryRuns)
        .SetOnline(&mOnlineScreens)
        .SetPlatform(&mPlatform);
    return seams;
}

bool Scene::Init(std::string& configName) {
    mConfigName = configName;
    mCharSelect.Init("temp/char_ruvur.txt");
    // The typing mode's word list is read before the first fight.
    TypingOfTheVants::GetInstance()->Init();
    mArtBudgets = ArtBudgetsOf(mCharSelect.GetMemoryBudgets());
    AllocPersistentMemAndLoadPersistentArt();
    gbSkipCharSelectLoadingAssetsThisTime = false;
    CompileFighterShaders();
    ResetFightValues();
    mFight.mVictorySparkEvent = 0;
    mFight.mRoundCallEvent = 0;
    MATCH_STATE_LENGTHS = kMatchStateLengths;
    for (std::shared_ptr<Camera>& camera : mCameras) {
        camera = std::make_shared<Camera>();
    }
    ZOutputFunc("Init sound device...\n");
    // Without audio output the sound layer stays silent; the game goes on.
    SoundEffect::Init();
    mSeams->InstallSoundHooks();
    mSeams->InstallUISources();
    // The UI's sound back end plays on the same device.
    mUI.SetSoundDevice(SoundEffect::GetDevice());
    mUI.Init(ScreenSeams());
    mFightEndMenuValues = {{1, 1}};
    mFight.mMusicStarted = false;
    mFight.mSeedAdvancePending = false;
    ZOutputFunc("Try loading\n");
    mFight.mCharacters.fill(ZSprite::kNone);
    mSpriteRenderList.reset();
    InitWorldList();
    ZOutputFunc("Loading done!\n");
    ZOutputFunc("Init vertex lists...\n");
    for (size_t i = 0; i < mRenderGroups.size(); ++i) {
        mRenderGroups[i].sortKey = kRenderGroupSortValues[i];
        mRenderGroups[i].camera = mCameras[0].get();
    }
    mEndOfFightValue = 0;
    if (IsFightState(static_cast<SceneState_Enum>(mSceneState))) {
        CleanupFightObjects();
    }
    mSceneState = SCENE_INSTALL;
    mStateJustEntered = false;
    mRenderSceneState = SCENE_INSTALL;
    clearSaveStates();
    ZOutputFunc("Resetting default character order for both players.\n");
    mRoundStartPlayerOrder = {{0, 1, 2, 3, 4, 5}};
    mFight.mSuperFlashOwner = ZSprite::kNone;
    mFight.mCameraControlSprite = ZSprite::kNone;
    mAcceptingInvite = false;
    return true;
}

void Scene::ResetFightValues() {
    mFight.mRoundsWon = {{0, 0}};
    mFight.mGamesWon = {{0, 0}};
    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    mFight.mForcedRoundResult = 0;
    mFight.mPerfect = {{true, true}};
    mFight.mMatchWinner = {{false, false}};
    mFight.mMatchWinnerFlags = {{false, false}};
    mFight.mRoundNumber = 0;
    mFight.mMatchState = 0;
    mFight.mMatchStateFrames = 0.0f;
    mFight.mEffectValues.fill(0.0f);
}

void Scene::InitWorldList() {
    WorldSceneLinks links;
    links.videoSettings = &mVideoSettings;
    links.cameras = {{mCameras[0].get(), mCameras[1].get()}};
    links.host = &mWorldHost;
    mWorlds.SetSceneLinks(links);
    mWorlds.LoadWorldNames();
}

void Scene::Clear() {
    UnloadAllSprites();
    mWorlds.mWorldList.clear();
    mWorlds.mWorldList.shrink_to_fit();
    mWorlds.mWorldIndex = 0;
    mWorlds.mRandomWorld = false;
    mWorlds.mWorldFromFile = false;
    UnloadWorld();
    clearSaveStates();
    DeallocPersistentMemAndDeletePersistentArt();
    ZOutputFunc("Done!\n");
}

void Scene::UnloadWorld() {
    // The list traces, stops the stage's music and forgets the stage.
    mWorlds.UnloadWorld();
}

ZSprite* Scene::GetCharacter(int slot) const {
    if (slot < 0 || slot >= kNumSlots) {
        return nullptr;
    }
    ZSprite* s = const_cast<ZSpriteListManager&>(mZSpriteList).At(mFight.mCharacters[slot]);
    return s != nullptr && !s->mReleased ? s : nullptr;
}

ZSprite* Scene::GetPlayerByNum(int position) const {
    if (position < 0 || position >= kNumSlots) {
        return nullptr;
    }
    return GetCharacter(mFight.mPlayerOrder[position]);
}

int Scene::GetNumCharactersOnTeam(int side) const {
    return side == 0 || side == 1 ? mTeamSizes[side] : 0;
}

ZSprite* Scene::GetSuperFlashActiveSprite() const {
    return const_cast<ZSpriteListManager&>(mZSpriteList).At(mFight.mSuperFlashOwner);
}

std::string Scene::GetAndClearMainMenuUnlockMsg() {
    std::string text;
    text.swap(mMainMenuUnlockMsg);
    return text;
}

std::string Scene::GetAndClearMainMenuUnlockMsg2() {
    std::string text;
    text.swap(mMainMenuUnlockMsg2);
    return text;
}

void Scene::SetSkipCharacterSelectLoadingAssetsThisTime(bool skip) {
    gbSkipCharSelectLoadingAssetsThisTime = skip;
}

bool Scene::GetAndClearSkipCharacterSelectLoadingAssetsThisTime() {
    // Despite its name it only reads: the setter clears it.
    return gbSkipCharSelectLoadingAssetsThisTime;
}

void Scene::CompileFighterShaders() {
    ZOutputFunc("At shader compilation\n");
    // Without a window there is nothing to compile into.
    if (Renderer::Get() == nullptr) {
        return;
    }
    // Each technique is selected once on a throw-away sprite, so its program is built and cached
    // at start-up instead of on the first frame of the first fight.
    const struct {
        const char* technique;
        const char* before;
    } steps[] = {
        {"SuperShadow", "Attempting to compile first shader\n"},
        {"FloorShadow", "OK!  Attempting to compile second shader\n"},
        {"FloorShadowNoCutoff", "OK!  Attempting to compile third shader\n"},
        {"PaletteGradient", "OK!  Attempting to compile fourth shader\n"},
        {"PaletteGradientBigCharacters", "OK!  Attempting to compile fourth-and-a-half shader\n"},
        {"PaletteGradientNoLight", "OK!  Attempting to compile fifth shader\n"},
        {"PaletteGradient8Bit", "OK!  Attempting to compile sixth shader\n"},
        {"SuperOutline", "OK!  Attempting to compile seventh shader\n"},
    };
    TiledSprite sprite;
    sprite.InitForUVs(nullptr);
    for (const auto& step : steps) {
        ZOutputFunc("%s", step.before);
        sprite.GetRenderable().SetTechnique(step.technique);
    }
    ZOutputFunc("OK!  All shaders compiled!\n");
}
