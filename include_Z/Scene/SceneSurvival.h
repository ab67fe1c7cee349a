#pragma once
// The survival run across fights (SurvivalModeState, whose fields savestates carry) with the
// scene's steps over it: the boss palettes, the life carried into the next fight and taken from
// the last. A component of the scene, which owns it and outlives it. Main thread only.

#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/SurvivalModeState.h"

class Scene;
class ZInput;

class SceneSurvival final : public SurvivalModeState {
public:
    explicit SceneSurvival(Scene* scene) : mScene(scene) {}
    SceneSurvival(const SceneSurvival&) = delete;
    SceneSurvival& operator=(const SceneSurvival&) = delete;

    // The mode hook after the computer player's input: at the boss nodes (100, 180) the second
    // team wears the boss palette while the round has not ended; inputs are not changed.
    void SurvivalModeInteractivity_Update(bool runFrame, ZInput* inputs);
    // A new run in the arcade fight type; no run.
    void SetSurvivalMode();
    void ClearSurvivalMode();
    // The end of a won survival fight: the first team's remaining life and the round time left
    // become the life carried into the next fight (once per fight end); the tenth win earns its
    // achievement, and a won final boss after the first lap sets `*next` to the table's first
    // node again.
    void SurvivalRestore(StoryModeHelper::nodeIdentifier* next);
    // The main menu's survival: a new run over the survival table from its first node, in its
    // own table object (the arcade tables share the loader's slot).
    void StartRun();
    // The node the damage factor and the boss palettes read: the run table's current position,
    // -1 without a run or a table.
    void FollowTableNode();
    // Round set-up: a survival run's members start with the life carried from the last fight.
    void ApplySurvivalCarryOver();

private:
    Scene* mScene;
};
