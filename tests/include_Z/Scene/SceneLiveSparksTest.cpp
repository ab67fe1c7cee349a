// A fight kept full of hit sparks: many objects end and are released every frame, and the
// rollback session saves every frame. Both must stay exact and, once warm, allocate nothing.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Modes/Fletcher32.h"
#include "include_Z/Modes/SaveState.h"
#include "include_Z/Sound/SoundTable.h"
#include "tests/common/AllocationCounter.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/include_Z/Scene/LiveSparks.h"

namespace {

constexpr int kSparks = 100;

void IntoTheRound(HeadlessFight* f) {
    while (f->scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f->frame < 2000) {
        f->Step();
    }
}

// One simulated frame with the sparks topped up, and its savestate's checksum.
int SparkFrame(HeadlessFight* f) {
    TopUpSparks(&f->scene, kSparks);
    f->Step();
    return f->Checksum();
}

}  // namespace

TEST(SceneLiveSparks, AReSimulatedFrameMatchesTheFirstRun) {
    HeadlessFight f;
    ASSERT_TRUE(f.files.Found());
    IntoTheRound(&f);
    for (int round = 0; round < 3; ++round) {
        f.files.rollback = false;
        unsigned char* bytes = nullptr;
        int length = 0;
        int checksum = 0;
        ASSERT_TRUE(f.scene.createSaveState(&bytes, &length, &checksum, f.frame));
        const int savedFrame = f.frame;
        const uint32_t idsBefore = f.scene.mZSpriteList.mNextGUID;
        std::vector<int> straight;
        for (int i = 0; i < 36; ++i) {
            straight.push_back(SparkFrame(&f));
        }
        // The sparks are live all along, and they end, are released and their elements reused
        // on the way: many more sparks were made than the storage has elements in use.
        EXPECT_GE(LiveSparks(f.scene), kSparks * 3 / 4);
        EXPECT_GT(f.scene.mZSpriteList.mNextGUID - idsBefore, f.scene.mZSpriteList.size());
        ASSERT_TRUE(f.scene.loadSaveState(bytes, length));
        EXPECT_EQ(f.Checksum(), checksum);
        f.frame = savedFrame;
        f.files.rollback = true;
        std::vector<int> again;
        for (int i = 0; i < 36; ++i) {
            again.push_back(SparkFrame(&f));
        }
        f.scene.freeSaveStateBuffer(bytes);
        EXPECT_EQ(again, straight) << "from frame " << savedFrame;
    }
}

// Frames with a hundred live sparks, each saved as the rollback session does, and a rollback
// that loads one and simulates the frames again: once the storage and the spare savestates exist,
// none of it allocates.
TEST(SceneLiveSparks, ASteadyFightWithAHundredLiveSparksAllocatesNothing) {
    // With the sound tables read, as in the game: sparks play their sounds and savestates carry
    // the sound choosers.
    SoundTable::InstallReader();
    HeadlessFight f;
    ASSERT_TRUE(f.files.Found());
    IntoTheRound(&f);
    constexpr int kWindow = 12;
    std::vector<unsigned char*> saved(kWindow, nullptr);
    std::vector<int> savedFrames(kWindow, 0);
    int length = 0;
    int checksum = 0;
    // Runs the window's frames, saving each, then rolls back to its first and runs them again.
    const auto window = [&] {
        f.files.rollback = false;
        for (int i = 0; i < kWindow; ++i) {
            f.scene.createSaveState(&saved[static_cast<size_t>(i)], &length, &checksum, f.frame);
            savedFrames[static_cast<size_t>(i)] = f.frame;
            TopUpSparks(&f.scene, kSparks);
            f.Step();
        }
        f.scene.loadSaveState(saved[0], length);
        f.frame = savedFrames[0];
        f.files.rollback = true;
        for (int i = 0; i < kWindow; ++i) {
            TopUpSparks(&f.scene, kSparks);
            f.Step();
        }
        for (unsigned char*& bytes : saved) {
            f.scene.freeSaveStateBuffer(bytes);
            bytes = nullptr;
        }
    };
    for (int warm = 0; warm < 3; ++warm) {
        window();
    }
    ASSERT_GE(LiveSparks(f.scene), kSparks * 3 / 4);
    const AllocationCounter counter;
    for (int i = 0; i < 5; ++i) {
        window();
    }
    EXPECT_EQ(counter.Count(), 0u) << "first allocation of " << counter.FirstSize() << " bytes";
    EXPECT_GE(LiveSparks(f.scene), kSparks * 3 / 4);
    EXPECT_EQ(f.scene.mFight.mMatchState, Scene::MATCH_STATE_FIGHT);
}

// Every summing loop the processor has gives a busy fight's savestates the checksum of the plain
// loop, and a savestate copied by the widest loop loads back the very fight the plain loop sums.
TEST(SceneLiveSparks, EverySummingLoopGivesThePlainLoopsSavestates) {
    using Loop = Fletcher32::Loop;
    HeadlessFight f;
    ASSERT_TRUE(f.files.Found());
    IntoTheRound(&f);
    const Loop previous = Fletcher32::UseLoop(Loop::kAvx512);
    for (int frame = 0; frame < 24; ++frame) {
        TopUpSparks(&f.scene, kSparks);
        f.Step();
        Fletcher32::UseLoop(Loop::kPlain);
        const int plain = f.Checksum();
        for (const Loop loop : {Loop::kAvx2, Loop::kAvx512}) {
            if (!Fletcher32::HasLoop(loop)) {
                continue;
            }
            Fletcher32::UseLoop(loop);
            EXPECT_EQ(f.Checksum(), plain) << "frame " << frame << ", loop " << int(loop);
        }
        Fletcher32::UseLoop(Loop::kAvx512);
        unsigned char* bytes = nullptr;
        int length = 0;
        int checksum = 0;
        ASSERT_TRUE(f.scene.createSaveState(&bytes, &length, &checksum, f.frame));
        ASSERT_TRUE(f.scene.loadSaveState(bytes, length));
        f.scene.freeSaveStateBuffer(bytes);
        Fletcher32::UseLoop(Loop::kPlain);
        EXPECT_EQ(f.Checksum(), plain) << "frame " << frame;
    }
    Fletcher32::UseLoop(previous);
}

// A peer-to-peer session asks for no checksum: the savestate copies without summing, and its
// checksum, when read after all, is the one a summing save gives; a rollback onto it runs the
// same frames as onto a summed one.
TEST(SceneLiveSparks, ASavestateWithoutItsChecksumSumsLaterToTheSameAndLoadsTheSameFight) {
    HeadlessFight f;
    ASSERT_TRUE(f.files.Found());
    IntoTheRound(&f);
    for (int frame = 0; frame < 24; ++frame) {
        TopUpSparks(&f.scene, kSparks);
        f.Step();
        const std::unique_ptr<SaveState> summed = f.scene.TakeSaveState(true);
        const std::unique_ptr<SaveState> later = f.scene.TakeSaveState(false);
        EXPECT_EQ(later->Checksum(), summed->Checksum()) << "frame " << frame;
        EXPECT_EQ(later->Checksum(), summed->Checksum()) << "read twice, frame " << frame;
    }
    unsigned char* bytes = nullptr;
    int length = 0;
    ASSERT_TRUE(f.scene.createSaveState(&bytes, &length, nullptr, f.frame));
    const int savedFrame = f.frame;
    std::vector<int> straight;
    for (int i = 0; i < 12; ++i) {
        straight.push_back(SparkFrame(&f));
    }
    ASSERT_TRUE(f.scene.loadSaveState(bytes, length));
    f.frame = savedFrame;
    f.files.rollback = true;
    std::vector<int> again;
    for (int i = 0; i < 12; ++i) {
        again.push_back(SparkFrame(&f));
    }
    f.scene.freeSaveStateBuffer(bytes);
    EXPECT_EQ(again, straight);
}
