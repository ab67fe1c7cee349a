#pragma once
// The computer-opponent and script runner. One instance, GameState::pAI.

class Scene;

// TODO: minimal AI controller: binds to the scene only; the fighters subsystem adds scripts.
class AIController final {
public:
    // Binds to the scene and clears the queued inputs.
    void Init(Scene* scene);
    Scene* GetScene() const { return mScene; }

private:
    Scene* mScene = nullptr;
};
