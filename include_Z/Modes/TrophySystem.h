#pragma once
// The achievement back end's shape: what the facade (TrophyManager) calls on it.

class TrophySystem {
public:
    virtual ~TrophySystem() = default;
    // 0; picks up the platform's interfaces when it runs.
    virtual int Setup() = 0;
    virtual int Shutdown() { return 0; }
    // 0; called every frame while the game waits for its save data.
    virtual int Update() = 0;
    virtual void UnlockTrophy(int id) = 0;
};
