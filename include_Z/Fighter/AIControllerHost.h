#pragma once
// What the computer opponent asks of the scene that runs the fight: whether a fight is running,
// the stage size, the tutorial display switches and the mission end. A seam of the system/Seam.h
// shape: the scene installs its answers for its lifetime; without them the answers are those
// outside a fight (no fight, no stage, no special difficulty, the requests change nothing).
// Main thread only.

#include "system/Seam.h"

class AIControllerHost {
public:
    // The scene is in its fight state.
    virtual bool IsInFight() const;
    // The current stage's width and height; false without a stage.
    virtual bool GetStageSize(int* width, int* height) const;
    // The current stage's bottom value; false without a stage.
    virtual bool GetStageBottom(int* bottom) const;
    virtual void SetTutorialInputDisplay(bool player1, bool player2);
    // 0 normal speed, 1 75 percent, 2 50, 3 25, 4 10 percent.
    virtual void SetTutorialSlowMotionState(int state);
    // Sets the pending match-end code (4 ends a mission).
    virtual void SetPendingMatchEnd(int code);
    // The AI difficulty of the fight description's special-match record; -1 when none is set.
    virtual int SpecialMatchDifficulty() const;
    // The scene uses the computer opponent in this fight.
    virtual bool IsUsingAI() const;

    // The installed answers, else those outside a fight.
    static AIControllerHost& Get();
    using Installation = Seam<AIControllerHost>::Installation;

protected:
    ~AIControllerHost() = default;
};
