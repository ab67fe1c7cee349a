#include "include_Z/Scene/Scene.h"

#include "include_Z/Character/SpriteData.h"
#include "render/Camera.h"

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Scene/SceneSoundHooks.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "system/ButtonConfigSaveData.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"

#include "morvane/poison_clock.h"

Scene::Scene() {
    FightGlobals::Install(&mFightGlobals);
    ZSpriteListManager::Install(&mZSprites);
    FighterSceneQueries::Install(this);
}

Scene::~Scene() {
    if (&FightGlobals::Current() == &mFightGlobals) {
        FightGlobals::Install(nullptr);
    }
    SceneSoundHooks::Uninstall();
    if (FighterSceneQueries::Get() == this) {
        FighterSceneQueries::Install(nullptr);
    }
    if (ZSpriteListManager::Current() == &mZSprites) {
        ZSpriteListManager::Install(nullptr);
    }
}

ZSprite* Scene::GetPlayerByNum(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(mTeamSlots.size())) {
        return nullptr;
    }
    ZSprite* s =
        const_cast<ZSpriteListManager&>(mZSprites).At(mTeamSlots[static_cast<size_t>(slot)]);
    return s != nullptr && !s->mReleased ? s : nullptr;
}

ZSprite* Scene::GetSuperFlashActiveSprite() const {
    return const_cast<ZSpriteListManager&>(mZSprites).At(mSuperFlashSprite);
}

void Scene::Init(std::string& configName) {
    mConfigName = configName;
    // Without audio output the sound layer stays silent; the game goes on.
    SoundEffect::Init();
    SceneSoundHooks::Install();
    // The persistent art's loading frame, then the low-level renderer the art draws through.
    if (Renderer* renderer = Renderer::Get()) {
        DebugDraw::UpdateRenderables();
        renderer->SubmitDrawCommands();
        renderer->init_3d_renderer();
    }
    InitWorldList();
}

void Scene::InitWorldList() {
    WorldSceneLinks links;
    links.videoSettings = &mVideoSettings;
    mWorlds.SetSceneLinks(links);
    mWorlds.LoadWorldNames();
}

void Scene::Update(bool advance, ZInput* /*inputs*/) {
    SoundEffect::AdvanceSoundFrame();
    if (advance && mSceneState == 4 && mMatchState == 7) {
        ++mFightFrameNumber;
    }
}

void Scene::UpdateReplayLoad() {}
void Scene::Render() {
    DebugDraw::UpdateRenderables();
}
void Scene::RenderPauseScreen() {}
bool Scene::IsInLobby() const {
    return false;
}
bool Scene::IsOnlineFight() const {
    return mFightType == 1 || mFightType == 9;
}
bool Scene::IsOnlineSpectating() const {
    return false;
}
bool Scene::IsReplayPlayback() const {
    return false;
}
int Scene::GetReplayPlaybackSlowMoState() const {
    return 0;
}

void Scene::LoadGameOptions() {
    theSaveData.LoadOptionsContainer(&mGameOptions);
    theVideoSettingsSaveData.LoadOptionsContainer(&mVideoSettings);
    theButtonConfigSaveData.LoadOptionsContainer(&mButtonConfig);
}
void Scene::SaveInputRecordOnGameCrash() {}
int Scene::PlayMenuAnnouncerSFX(unsigned int, unsigned int, int) {
    return 0;
}
void Scene::PlayMenuErrorSFX() {}
void Scene::RestoreDefaultKeys(int n) {
    DefaultButtons::RestoreDefaultKeys(&mButtonConfig, n);
}
void Scene::RestoreDefaultButtons(int player) {
    DefaultButtons::RestoreDefaultButtons(&mButtonConfig, &mGameOptions, player);
}
void Scene::SaveConfiguration(int n) {
    ButtonConfigStorage::SaveConfiguration(&mButtonConfig, n);
}
void Scene::ApplyButtonMapping(int n) {
    ButtonConfigStorage::ApplyButtonMapping(mButtonConfig, n);
}
void Scene::ClearKeyboardButtonMap(int k) {
    DefaultButtons::ClearKeyboardButtonMap(k);
}
void Scene::ClearGamepadButtonMap(int player) {
    DefaultButtons::ClearGamepadButtonMap(player);
}
