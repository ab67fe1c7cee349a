// The fight camera and the fighters' view of the scene keep flags between wider members. A record
// assigned from a temporary may carry whatever the temporary's padding held, which differs between
// two processes playing the same fight: the checksum must not see it.

#include <cstddef>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/SavedSceneFight.h"

TEST(SceneSaveStates, PaddingInTheCameraAndTheFightersViewIsNotContent) {
    SavedSceneFight fight;
    fight.Run(3);
    Scene& s = *fight.scene;
    const int checksum = fight.Save()->checksum;

    struct Gap {
        const char* what;
        unsigned char* record;
        size_t begin;  // the byte after a flag
        size_t end;    // the next wider member
    };
    auto* camera = reinterpret_cast<unsigned char*>(&s.mFightCamera);
    auto* view = reinterpret_cast<unsigned char*>(&s.mFightValues);
    const Gap gaps[] = {
        {"camera after its flags", camera, offsetof(FightCamera, mCameraControl) + 1,
         offsetof(FightCamera, mMainRect)},
        {"view after the wall flag", view, offsetof(FightSceneValues, specialWall) + 1,
         offsetof(FightSceneValues, comboCounters)},
        {"view after the stage flag", view, offsetof(FightSceneValues, hasStage) + 1,
         offsetof(FightSceneValues, stageWidth)},
    };
    for (const Gap& gap : gaps) {
        ASSERT_LT(gap.begin, gap.end) << gap.what << ": no padding to try";
        for (const unsigned char fill : {0x00, 0xA5, 0xFF}) {
            std::memset(gap.record + gap.begin, fill, gap.end - gap.begin);
            EXPECT_EQ(fight.Save()->checksum, checksum) << gap.what << ", filled with " << +fill;
        }
    }
    // The flags beside the padding are content.
    s.mFightCamera.mCameraControl = !s.mFightCamera.mCameraControl;
    EXPECT_NE(fight.Save()->checksum, checksum);
}
