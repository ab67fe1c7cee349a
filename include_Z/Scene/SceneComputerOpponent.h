#pragma once
// The computer opponent in the scene's fights: the driver's controller (one per game; the driver
// hands it over once both exist), which fights it plays, and binding it to side 2's point at
// every fight and round start. `Scene::mUsingAI` is the one switch for "the computer plays side
// 2": match loading and fight descriptions set it, character select and the return to the main
// menu clear it, and the fight step, round start and match end read it. A component of the
// scene, which owns it and outlives it. Main thread only.

class AIController;
class Scene;

class SceneComputerOpponent final {
public:
    explicit SceneComputerOpponent(Scene* scene) : mScene(scene) {}
    SceneComputerOpponent(const SceneComputerOpponent&) = delete;
    SceneComputerOpponent& operator=(const SceneComputerOpponent&) = delete;

    void SetAIController(AIController* ai) { mController = ai; }
    AIController* GetAIController() const { return mController; }
    // Round start with the computer playing: the controller re-reads its scripts and binds to
    // the character of team slot 3 (itself) and its opponent.
    void StartAIForRound(bool reload);
    // Match loading: quick matches and practice (not online training) put the computer on side 2
    // with the random opponent script; then the controller's per-fight switch is cleared and,
    // with the computer playing, it binds to the fight.
    void LoadComputerOpponent();
    // The tutorial scripts' trial speed, which the shell applies: 0 normal speed, 1 75 percent,
    // 2 50, 3 25, 4 10 percent.
    static void SetTutorialSlowMotionState(int state);

    // The driver's controller; null until it is handed over (and in tests without one).
    AIController* mController = nullptr;

private:
    Scene* mScene;
};
