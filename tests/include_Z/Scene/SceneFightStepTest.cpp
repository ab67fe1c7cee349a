// The fight step on the sample content: a whole match without a window, the same fight run twice,
// and a fight re-simulated from its savestates as the rollback session does.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

using namespace FighterSlots;

namespace {

// Frames of each checksum run: the intro, the round call and several exchanges of the fight.
constexpr int kChecksumFrames = 1500;

std::vector<int> ChecksumsOfARun() {
    HeadlessFight f;
    std::vector<int> sums;
    for (int i = 0; i < kChecksumFrames; ++i) {
        f.Step();
        sums.push_back(f.Checksum());
    }
    return sums;
}

}  // namespace

TEST(Scene, HeadlessSampleFightRunsToAResultAndTheMatchEnd) {
    // Until hit processing lands in the fight step, side 2's loss of life is dealt here.
    const struct {
        float lifeLeft;
        int result;
    } cases[] = {{500.0f, Scene::ROUND_RESULT_P1_TIMEOUT}, {0.0f, Scene::ROUND_RESULT_P1_KO}};
    for (const auto& c : cases) {
        // A 5-second round; one round wins the match.
        HeadlessFight f(5, 1);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        std::set<int> states;
        for (int i = 0; i < 6000 && (f.frame < 2 || f.InFight()); ++i) {
            if (f.scene.mMatchState == Scene::MATCH_STATE_FIGHT &&
                f.scene.mMatchStateFrames == 100) {
                f.scene.GetPlayerByNum(3)->SetSlot(LIFEBAR, c.lifeLeft);
            }
            f.Step();
            states.insert(f.scene.mMatchState);
        }
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART) << c.result;
        EXPECT_EQ(f.scene.mRoundResult, c.result);
        EXPECT_EQ(f.scene.mGamesWon, (std::array<int32_t, 2>{{1, 0}})) << c.result;
        EXPECT_EQ(states.count(Scene::MATCH_STATE_VICTORY_POSES), 1u) << c.result;
        EXPECT_EQ(states.count(Scene::MATCH_STATE_FINISHED), 1u) << c.result;
    }
}

TEST(Scene, TheSameFightGivesTheSameChecksumsEveryFrame) {
    const std::vector<int> first = ChecksumsOfARun();
    const std::vector<int> second = ChecksumsOfARun();
    EXPECT_EQ(first, second);
    // The checksums follow the fight: a frame that changes nothing would not tell runs apart.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), first.size() / 2);
}

// What the rollback session does: load a frame's savestate and run the frames after it again
// with the same inputs; every frame must come out as it did the first time.
TEST(Scene, AFightReSimulatedFromItsSavestateMatchesTheFirstRun) {
    HeadlessFight f;
    // Into the round, where both sides act on their inputs.
    while (f.scene.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
        f.Step();
    }
    for (int round = 0; round < 4; ++round) {
        f.files.rollback = false;
        unsigned char* bytes = nullptr;
        int length = 0;
        int checksum = 0;
        ASSERT_TRUE(f.scene.createSaveState(&bytes, &length, &checksum, f.frame));
        const int savedFrame = f.frame;
        std::vector<int> straight;
        for (int i = 0; i < 36; ++i) {
            f.Step();
            straight.push_back(f.Checksum());
        }
        ASSERT_TRUE(f.scene.loadSaveState(bytes, length));
        EXPECT_EQ(f.Checksum(), checksum);
        f.frame = savedFrame;
        f.files.rollback = true;
        std::vector<int> again;
        for (int i = 0; i < 36; ++i) {
            f.Step();
            again.push_back(f.Checksum());
        }
        f.scene.freeSaveStateBuffer(bytes);
        EXPECT_EQ(again, straight) << "from frame " << savedFrame;
    }
}
