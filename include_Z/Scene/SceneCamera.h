#pragma once
// The scene's side of the fight camera: what the fight objects say about where to look (points,
// camera-control moves, throws, the super flash), handed to the scene's FightCamera; the render
// cameras, the fighters' screen edges, shakes and the rollback blend (the scene's
// RollbackCamera). A component of the scene, which owns it and outlives it. Main thread only.

#include "include_Z/Scene/FightCamera.h"
#include "render/Rect.h"

class Scene;

class SceneCamera final {
public:
    explicit SceneCamera(Scene* scene) : mScene(scene) {}
    SceneCamera(const SceneCamera&) = delete;
    SceneCamera& operator=(const SceneCamera&) = delete;

    // Frames the fight (reset at round start); nothing without both render cameras.
    void UpdateCamera(bool reset);
    // The fight step's camera part of a running frame: the shake the fighters asked for, the
    // rollback check, the update and the rollback bookkeeping.
    void RunFightCamera();

private:
    void CheckAndSetupRollbackCamera(Rect<float> previous);
    void GatherCameraInputs(FightCamera::Inputs* in);

    Scene* mScene;
};
