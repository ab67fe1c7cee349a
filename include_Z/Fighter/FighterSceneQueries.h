#pragma once
// What fight objects ask of the scene that runs the fight: team slots, the super flash, the
// camera and screen, the running fight's type and counters. A seam of the system/Seam.h shape:
// the scene installs its answers for its lifetime; without them an object behaves as outside a
// fight (no walls, no screen edges, floor at 0, no team members, no sparks). Main thread only.

#include <array>
#include <cstdint>

#include "system/Seam.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

class TrainingModeRecord;
class ZSprite;

struct FightSceneValues {
    // Vertical limits in top and bottom, the left x limit in left and the right in right.
    int_rect_struct screenRect;
    // Camera right, left, lower and upper edges.
    float cameraRight = 0.0f;
    float cameraLeft = 0.0f;
    float cameraLower = 0.0f;
    float cameraUpper = 0.0f;
    // The camera view's left x, right x and lower y.
    float viewLeft = 0.0f;
    float viewRight = 1280.0f;
    float viewLower = 0.0f;
    // 8 practice; 1 and 9 online.
    int32_t fightType = 0;
    // Match states 9 to 13 make every contact whiff.
    int32_t matchState = 0;
    // The beta switch (allowed and on), which the shell owns.
    bool betaMode = false;
    bool onlineFight = false;
    bool specialWall = false;
    std::array<int32_t, 2> comboCounters{};
    // Stage width W; the floor of a stage is F.
    bool hasStage = false;
    int32_t stageWidth = 0;
    int32_t stageFloor = 0;
    // Fraction of the default stun kept as a floor in offline practice; 0 for none.
    float trainingStunFloor = 0.0f;
    // Practice options: active, KOs allowed, the refill fraction of the maximum life (0: refill
    // to 1) and the refill mode (1 always, 2 on entering a scene state, else after combos).
    bool trainingOptionsActive = false;
    bool onlineTraining = false;
    bool trainingKOsAllowed = true;
    float trainingRefill = 0.0f;
    int32_t trainingRefillMode = 0;
    // The scene has just entered its current state.
    bool justEnteredState = false;
    // The scene's challenge and survival flags (their damage rules apply with fight types 7
    // and 5 respectively).
    bool challengeMode = false;
    bool survivalMode = false;
};

class FighterSceneQueries {
public:
    // Outside a fight: default-constructed values.
    virtual const FightSceneValues& Values() const;
    // The character in team slot 0..5; none for other numbers or an empty slot.
    virtual ZSprite* GetPlayerByNum(int /*slot*/) const { return nullptr; }
    virtual ZSprite* GetSuperFlashActiveSprite() const { return nullptr; }
    virtual void DoCameraShake(int /*strength*/) {}
    // A hit spark at `point`; none when none could be made.
    virtual ZSprite* CreateNewHitSpark(int_point_struct /*point*/, int /*channel*/,
                                       bool /*facingRight*/, float /*a*/, float /*b*/,
                                       float /*c*/) {
        return nullptr;
    }
    // Plays the menu and HUD runtime's sound `soundId` (a "ChildIsDodovEvent" follow-up).
    virtual void PlayDodovSound(uint32_t /*soundId*/, float /*volume*/) {}
    // The practice records of the running fight; none outside practice-capable fights.
    virtual TrainingModeRecord* GetTrainingRecord() { return nullptr; }

    // Game-mode rules; the defaults are those of a fight in no such mode.
    // The typing mode's damage factor for `attacker`'s hit or throw; false when it sets none.
    virtual bool GetTypingDamageMultFor(const ZSprite* /*attacker*/, float& /*factor*/) {
        return false;
    }
    // The running challenge's damage factor for `attacker`'s current move.
    virtual float ChallengeModeWasDamageAllowed(const ZSprite* /*attacker*/) { return 1.0f; }
    // The survival run's damage factor.
    virtual float SurvivalModeModifier() { return 1.0f; }
    // Side 0's or 1's mark that an assist was used in the current combo is cleared.
    virtual void ClearAssistUsedInComboForTeam(int /*side*/) {}
    // Side 0's or 1's perfect-round mark is cleared (that side has lost life this round).
    virtual void ClearPerfectRound(int /*side*/) {}
    // The practice dummy's reversal playback: whether a recording is ready to play as a
    // reversal, choosing the slot to play next, and feeding `dummy` the recording up to its first
    // attack button.
    virtual bool IsReadyToPlayAnyReversalRecording() { return false; }
    virtual void ChooseNextValidPlaybackSlot() {}
    virtual void PlayDummyRecordingUpToFirstButton(ZSprite* /*dummy*/) {}

    // The installed answers, else those outside a fight.
    static FighterSceneQueries& Get();
    // An installation is in place (a fight object's sound events need a scene to play in).
    static bool IsInstalled() { return Seam<FighterSceneQueries>::IsInstalled(); }
    using Installation = Seam<FighterSceneQueries>::Installation;

protected:
    ~FighterSceneQueries() = default;
};
