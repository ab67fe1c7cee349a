/*
 * Replaces the running scene with answers a test controls. ModeScene computes nothing: queries
 * return public fields set beforehand, and notifications append their argument or bump a counter
 * for the test to read afterwards. TypingModeOn answers the typing mode's own queries with
 * constants and hooks itself up through its single member, so declaring one is enough.
 */
#pragma once
// A fight scene for the game-mode rules: the typing, challenge and survival factors the test
// sets, the marks the fight objects clear, and the practice dummy's reversal playback, recorded.

#include <vector>

#include "include_Z/Modes/TypingOfTheVants.h"
#include "tests/include_Z/Fighter/FightFixture.h"

class ModeScene final : public FighterSceneQueries {
public:
    const FightSceneValues& Values() const override { return values; }
    ZSprite* GetPlayerByNum(int slot) const override {
        // Slots 0 to 5 index the array; a negative number or 6 and up gives null. A slot the test
        // never filled gives null too, because players starts value-initialized.
        return slot >= 0 && slot < 6 ? players[static_cast<size_t>(slot)] : nullptr;
    }
    ZSprite* GetSuperFlashActiveSprite() const override { return nullptr; }
    void DoCameraShake(int) override {}
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }
    bool GetTypingDamageMultFor(const ZSprite*, float& factor) override {
        // The factor is written even when the result is false, so only the return value tells
        // whether it applies.
        factor = typingFactor;
        return typingApplies;
    }
    float ChallengeModeWasDamageAllowed(const ZSprite*) override { return challengeFactor; }
    float SurvivalModeModifier() override { return survivalFactor; }
    void ClearAssistUsedInComboForTeam(int side) override { assistMarksCleared.push_back(side); }
    void ClearPerfectRound(int side) override { perfectRoundsCleared.push_back(side); }
    bool IsReadyToPlayAnyReversalRecording() override { return reversalReady; }
    void ChooseNextValidPlaybackSlot() override { ++slotsChosen; }
    void PlayDummyRecordingUpToFirstButton(ZSprite* dummy) override {
        reversalsPlayed.push_back(dummy);
    }

    FightSceneValues values;
    std::array<ZSprite*, 6> players{};
    bool typingApplies = false;
    float typingFactor = 1.0f;
    float challengeFactor = 1.0f;
    float survivalFactor = 1.0f;
    std::vector<int> assistMarksCleared;
    std::vector<int> perfectRoundsCleared;
    bool reversalReady = false;
    int slotsChosen = 0;
    std::vector<ZSprite*> reversalsPlayed;
};

// The typing mode switched on in a running offline fight, for the fixture's life.
class TypingModeOn final : public TypingOfTheVants::SceneQueries {
public:
    TypingModeOn() = default;
    // Copying is deleted because mInstallation is built from this object's address; a copied
    // member would still refer to the original.
    TypingModeOn(const TypingModeOn&) = delete;
    TypingModeOn& operator=(const TypingModeOn&) = delete;

    bool IsSwitchOn() const override { return true; }
    bool HasScene() const override { return true; }
    bool IsOnlineMatch() const override { return false; }
    bool HasTrainingOptions() const override { return false; }
    int GetSceneState() const override { return 4; }
    int GetMatchState() const override { return 7; }
    bool IsPaused() const override { return false; }

private:
    const Installation mInstallation{this};
};
