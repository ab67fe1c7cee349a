#pragma once
// The scene's answers to the sound layer (include_Z/Sound/SoundHooks.h), installed by Scene::Init
// and removed by the scene's destructor. Main thread only.
//
// TODO: least form for the minimal scene: it has no fight objects or fight camera, so no fighter
// resolves, savestates carry no chooser state and the view is the centred span that screen
// sounds pan by; the scene subsystem answers from its camera and object list.

#include "include_Z/Sound/SoundHooks.h"

class SceneSoundHooks final : public SoundHooks {
public:
    bool CameraSpan(float* left, float* right) override;

    static void Install();
    static void Uninstall();
};
