#pragma once
// The combat tests' fight: the test character "Boxer" (BoxerSource.h) and a practice scene whose
// dummy and training records the test sets.

#include "include_Z/Modes/TrainingModeRecord.h"
#include "tests/include_Z/Fighter/BoxerSource.h"
#include "tests/include_Z/Fighter/FightFixture.h"

// A practice fight: player 3 (the dummy) is whatever the test names, and the practice records
// are the scene's own.
class PracticeScene final : public FighterSceneQueries {
public:
    PracticeScene() { values.fightType = 8; }
    const FightSceneValues& Values() const override { return values; }
    ZSprite* GetPlayerByNum(int slot) const override { return slot == 3 ? dummy : nullptr; }
    ZSprite* GetSuperFlashActiveSprite() const override { return nullptr; }
    void DoCameraShake(int) override {}
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }
    TrainingModeRecord* GetTrainingRecord() override { return &record; }

    FightSceneValues values;
    ZSprite* dummy = nullptr;
    TrainingModeRecord record;
};
