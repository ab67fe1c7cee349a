#pragma once
// The scene's answers to the computer opponent (AIControllerHost): whether a fight runs, the
// stage's size and floor, the fight description's difficulty, whether the computer plays, and
// the tutorial switches its scripts set. Owned by the scene and installed for its lifetime.
// Main thread only.

#include "include_Z/Fighter/AIControllerHost.h"

class Scene;

class SceneAIHost final : public AIControllerHost {
public:
    explicit SceneAIHost(Scene* scene) : mScene(scene) {}
    SceneAIHost(const SceneAIHost&) = delete;
    SceneAIHost& operator=(const SceneAIHost&) = delete;

    bool IsInFight() const override;
    bool GetStageSize(int* width, int* height) const override;
    bool GetStageBottom(int* bottom) const override;
    void SetTutorialInputDisplay(bool player1, bool player2) override;
    void SetTutorialSlowMotionState(int state) override;
    void SetPendingMatchEnd(int code) override;
    int SpecialMatchDifficulty() const override;
    bool IsUsingAI() const override;

private:
    Scene* mScene;
};
