// The scene's side of online play that the rollback glue calls: the disconnect handling and the
// savestates the session saves, loads and frees.
#include <cstdint>
#include <cstring>
#include <memory>

#include "include_Z/Scene/Scene.h"
#include "system/ShellHooks.h"

#include "morvane/poison_clock.h"

// TODO: minimal: the match only moves to its end state; the scene subsystem adds the result
// screens and the return to the menu.
void Scene::HandleOnlineDisconnect() {
    if (mSceneState == 4) {
        mMatchState = 15;
    }
    ShellHooks::Get().DeInitGGPO();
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
