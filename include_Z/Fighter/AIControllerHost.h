#pragma once
// What the computer opponent asks of the scene that runs the fight: whether a fight is running,
// the stage size, the tutorial display switches and the mission end. The scene installs its
// answers for its lifetime; without them the controller behaves as outside a fight (Update does
// nothing, engine calls find no stage). Main thread only.

class AIControllerHost {
public:
    // The scene is in its fight state.
    virtual bool IsInFight() const = 0;
    // The current stage's width and height; false without a stage.
    virtual bool GetStageSize(int* width, int* height) const = 0;
    // The current stage's bottom value; false without a stage.
    virtual bool GetStageBottom(int* bottom) const = 0;
    virtual void SetTutorialInputDisplay(bool player1, bool player2) = 0;
    // 0 normal speed, 1 75 percent, 2 50, 3 25, 4 10 percent.
    virtual void SetTutorialSlowMotionState(int state) = 0;
    // Sets the pending match-end code (4 ends a mission).
    virtual void SetPendingMatchEnd(int code) = 0;
    // The AI difficulty of the fight description's special-match record; -1 when none is set.
    virtual int SpecialMatchDifficulty() const = 0;
    // The scene uses the computer opponent in this fight.
    virtual bool IsUsingAI() const = 0;

    // `host` stays owned by the caller, who installs null before destroying it.
    static void Install(AIControllerHost* host);
    static AIControllerHost* Get();

protected:
    ~AIControllerHost() = default;
};
