#include "include_Z/Scene/SceneSaveState.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/RecordFields.h"

namespace {

int Checksum(Scene& scene) {
    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    EXPECT_TRUE(scene.createSaveState(&bytes, &length, &checksum, 0));
    scene.freeSaveStateBuffer(bytes);
    return checksum;
}

// Refills `record` with `fill` in every byte, padding included, then puts its listed values back:
// what assigning an equal record from a temporary with other stack contents leaves.
template <class Record>
void RefillPadding(Record& record, unsigned char fill) {
    const Record values = record;
    std::memset(static_cast<void*>(&record), fill, sizeof record);
    RecordFields::Copier<Record> copy(values, &record);
    record.Fields(copy);
}

// A savestate with the record's padding zeroed, another with it filled: the same checksum; then
// one with a listed value changed: another.
template <class Record>
void ExpectOnlyValuesCount(Scene& scene, Record& record, void (*change)(Record&)) {
    RefillPadding(record, 0x00);
    const int before = Checksum(scene);
    const Record old = record;
    RefillPadding(record, 0xA5);
    // The record has padding, so the check below is not empty.
    ASSERT_NE(std::memcmp(static_cast<const void*>(&old), static_cast<const void*>(&record),
                          sizeof record),
              0);
    EXPECT_EQ(Checksum(scene), before);
    change(record);
    EXPECT_NE(Checksum(scene), before);
}

}  // namespace

TEST(SceneSaveState, ChecksumCoversTheFightRecordsValuesButNotTheirPadding) {
    auto scene = std::make_unique<Scene>();
    scene->mFightCamera.mCameraControl = true;
    scene->mFightCamera.mShakeOffset = 2.5f;
    scene->mFightValues.hasStage = true;
    scene->mFightValues.stageWidth = 1600;
    ExpectOnlyValuesCount<FightCamera>(*scene, scene->mFightCamera,
                                       [](FightCamera& c) { c.mSuperFlashZoomOn = true; });
    ExpectOnlyValuesCount<FightCamera>(*scene, scene->mFightCamera,
                                       [](FightCamera& c) { c.mShakeOffset = 3.0f; });
    ExpectOnlyValuesCount<FightSceneValues>(*scene, scene->mFightValues,
                                            [](FightSceneValues& v) { v.survivalMode = true; });
    ExpectOnlyValuesCount<FightSceneValues>(*scene, scene->mFightValues,
                                            [](FightSceneValues& v) { v.comboCounters[1] = 4; });

    // Loading gives back the saved bytes as they were.
    unsigned char* bytes = nullptr;
    int length = 0;
    int checksum = 0;
    ASSERT_TRUE(scene->createSaveState(&bytes, &length, &checksum, 0));
    scene->mFightCamera.mZoom = 9.0f;
    scene->mFightValues.stageWidth = 0;
    ASSERT_TRUE(scene->loadSaveState(bytes, length));
    EXPECT_EQ(scene->mFightCamera.mZoom, 0.0f);
    EXPECT_EQ(scene->mFightValues.stageWidth, 1600);
    EXPECT_EQ(Checksum(*scene), checksum);
    scene->freeSaveStateBuffer(bytes);
}
