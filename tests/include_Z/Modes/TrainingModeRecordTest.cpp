/*
 * Checks that display values written for player 1 are read at index 1 and those for player 2 at
 * index 0, while writes for players 3 and 0 change neither.
 */
#include <gtest/gtest.h>

#include "include_Z/Modes/TrainingModeRecord.h"

TEST(TrainingModeRecord, DisplayRecordsGoToTheOtherSide) {
    TrainingModeRecord record;
    record.SetTrainingModeLastHitDamageScaling(1, 0.5f);
    record.SetTrainingModeLastHitDamageScaling(2, 0.25f);
    record.SetTrainingModeLastHitDamageScaling(3, 0.125f);
    EXPECT_EQ(record.LastHitDamageScaling(1), 0.5f);
    EXPECT_EQ(record.LastHitDamageScaling(0), 0.25f);
    record.SetTrainingModeLastComboEndingStun(1, 40);
    record.SetTrainingModeLastComboEndingStun(0, 99);
    EXPECT_EQ(record.LastComboEndingStun(1), 40);
    EXPECT_EQ(record.LastComboEndingStun(0), 0);
}
