#include "include_Z/Scene/SceneSoundHooks.h"

#include "morvane/poison_clock.h"

namespace {

SceneSoundHooks gHooks;

}  // namespace

bool SceneSoundHooks::CameraSpan(float* left, float* right) {
    *left = -128.0f;
    *right = 128.0f;
    return true;
}

void SceneSoundHooks::Install() {
    SoundHooks::Install(&gHooks);
}

void SceneSoundHooks::Uninstall() {
    if (&SoundHooks::Get() == &gHooks) {
        SoundHooks::Install(nullptr);
    }
}
