#include "include_Z/Scene/Scene.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "include_Z/Sound/SoundEffect.h"
#include "system/GameStateGGPO.h"

Scene::Scene() = default;
Scene::~Scene() = default;

void Scene::Init(std::string& configName) {
    mConfigName = configName;
}

void Scene::Update(bool advance, ZInput* /*inputs*/) {
    ++SoundEffect::_gSoundFrameNumber;
    if (SoundEffect::_gSoundFrameNumber <= 0) {
        SoundEffect::_gSoundFrameNumber = 1;
    }
    if (advance && mSceneState == 4 && mMatchState == 7) {
        ++mFightFrameNumber;
    }
}

void Scene::UpdatePauseState(ZInput* /*inputs*/) {}
void Scene::UpdateReplayLoad() {}
void Scene::Render() {}
void Scene::RenderPauseScreen() {}
bool Scene::IsCurrentFrameSkipped() const {
    return false;
}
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

void Scene::DoPauseGame(int /*player*/) {
    if (mSceneState == 4 && mMatchState == 7 && !mPaused) {
        mPaused = true;
    }
}

void Scene::HandleOnlineDisconnect() {
    if (mSceneState == 4) {
        mMatchState = 15;
    }
    GameState::DeInitGGPO();
}

bool Scene::createSaveState(unsigned char** buffer, int* length, int* checksum, int /*frame*/) {
    const int32_t frame = mFightFrameNumber;
    auto bytes = std::make_unique<unsigned char[]>(sizeof frame);
    std::memcpy(bytes.get(), &frame, sizeof frame);
    *length = static_cast<int>(sizeof frame);
    *checksum = frame;
    // The session owns the buffer until it hands it to freeSaveStateBuffer.
    *buffer = bytes.release();
    return true;
}

bool Scene::loadSaveState(unsigned char* buffer, int length) {
    int32_t frame = 0;
    if (buffer == nullptr || length != static_cast<int>(sizeof frame)) {
        return false;
    }
    std::memcpy(&frame, buffer, sizeof frame);
    mFightFrameNumber = frame;
    return true;
}

void Scene::freeSaveStateBuffer(void* buffer) {
    std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(buffer));
}

void Scene::clearSaveStates() {}
void Scene::CaptureInputRecordingRandomSeeds() {}
void Scene::LoadGameOptions() {}
void Scene::SaveInputRecordOnGameCrash() {}
int Scene::PlayMenuAnnouncerSFX(unsigned int, unsigned int, int) {
    return 0;
}
void Scene::PlayMenuErrorSFX() {}
void Scene::RestoreDefaultKeys(int) {}
void Scene::RestoreDefaultButtons(int) {}
void Scene::ApplyButtonMapping(int) {}
