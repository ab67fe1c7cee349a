#pragma once
// Offline pause with Start and the pause menu's requests: the pause record (Scene::mPauseInfo),
// the pause menu's screen, the practice sparring switch and the end-game choice. A component of
// the scene, which owns it and outlives it; pausing never changes the fight (its sparks keep the
// random seed). Main thread only.

class Scene;
class ZInput;

class ScenePause final {
public:
    explicit ScenePause(Scene* scene) : mScene(scene) {}
    ScenePause(const ScenePause&) = delete;
    ScenePause& operator=(const ScenePause&) = delete;

    // The shell's calls: the frame's pause step with both sides' inputs, the pause screen's
    // drawing, and a pause asked for by `player` from outside the fight's inputs.
    void UpdatePauseState(ZInput* inputs);
    void RenderPauseScreen();
    void DoPauseGame(int player);
    // Start from code (the platform overlay) and end from code.
    void ForceUnpaused();
    void SendPauseNotification(float value);

private:
    void ResetPause();
    bool IsViewOpen(const char* name) const;
    void OpenPause(int player);
    // The pause menu's sparring switch: practice features on (with a savestate to return to)
    // or off (back to that savestate).
    void HandleSparringToggle();
    void SendTrainingState(bool on);

    Scene* mScene;
};
