#pragma once
// Challenges: the scene's component that takes a challenge from the challenge menu, sets up
// character select and the match from it, and applies its per-frame rules (forbidden tags, the
// locked marker, health and meter drain, regeneration or hold) while the fight runs. The rules
// change only fight values, the same in re-simulated frames. The scene owns it and outlives it;
// the damage filter is the scene's (Scene::ChallengeModeWasDamageAllowed). Main thread only.

#include "include_Z/Modes/ChallengeData.h"

class Scene;
class ZInput;

class SceneChallenge final {
public:
    explicit SceneChallenge(Scene* scene) : mScene(scene) {}
    SceneChallenge(const SceneChallenge&) = delete;
    SceneChallenge& operator=(const SceneChallenge&) = delete;

    // No challenge: the current one cleared, the flags off, no special match conditions.
    void ClearChallengeData();
    // Takes `challenge` as the current one; false (nothing changed) for an incomplete one.
    bool SetChallengeData(const ChallengeData& challenge);
    // Sets up the next fight from the current challenge: special match conditions, both teams
    // into character select, the computer opponent and the stage. `restarting` (the same
    // challenge again) caps the health fractions at full and keeps the loaded script. False
    // when no challenge is set.
    bool LoadFightInfoFromChallengeData(bool restarting);
    // The mode hook after the computer player's input: forbidden tags once, then while the fight
    // runs the locked marker, health drain or hold, meter drain, regeneration or hold, and health
    // regeneration; inputs are not changed.
    void ChallengeModeInteractivity_Update(bool runFrame, ZInput* inputs);

    // A challenge is set (SetChallengeData); it runs in fight type 7.
    bool mActive = false;
    // The current challenge; it outlives its fight so the end of fight can restart it.
    ChallengeData mData;
    bool mPlayerPicksTeam = false;
    // The fight was set up as the same challenge again (LoadFightInfoFromChallengeData's
    // argument); cleared with the challenge.
    bool mRestarting = false;
    // The challenge's forbidden tags were given to the fighters (once per challenge; saved).
    bool mLockedTagsApplied = false;
    // The last challenge fight's end, kept for the challenge menu, which takes it over once:
    // its result (kResultCleared, kResultFailed or kResultNone) and the challenge's index.
    static constexpr int kResultCleared = 0;
    static constexpr int kResultFailed = 1;
    static constexpr int kResultNone = 2;
    int mLastResult = kResultNone;
    int mLastIndex = -1;

private:
    Scene* mScene;
};
