// The fight step on the sample content: a whole match without a window, the same fight run twice,
// and a fight re-simulated from its savestates as the rollback session does.
#include <array>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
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

// The sample fighters fight it out: every point of damage comes from hits that land. A short
// round ends on the timer, a long one by a knock-out. Side 2 is scripted (local versus) or the
// computer opponent (a quick match, where side 2's wins count no game), which the scripted side
// 1 knocks out in the long round.
TEST(Scene, HeadlessSampleFightRunsToAResultAndTheMatchEnd) {
    using Side2 = HeadlessFight::Side2;
    const struct {
        Side2 side2;
        int roundSeconds;
        int result;
        std::array<int32_t, 2> gamesWon;
    } cases[] = {
        {Side2::kScripted, 5, Scene::ROUND_RESULT_P2_TIMEOUT, {{0, 1}}},
        {Side2::kScripted, 99, Scene::ROUND_RESULT_P2_KO, {{0, 1}}},
        {Side2::kComputer, 5, Scene::ROUND_RESULT_P2_TIMEOUT, {{0, 0}}},
        {Side2::kComputer, 99, Scene::ROUND_RESULT_P1_KO, {{1, 0}}},
    };
    for (const auto& c : cases) {
        // One round wins the match.
        HeadlessFight f(c.roundSeconds, 1, c.side2);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        const int at = static_cast<int>(&c - cases);
        std::set<int> states;
        for (int i = 0; i < 12000 && (f.frame < 2 || f.InFight()); ++i) {
            f.Step();
            states.insert(f.scene.mFight.mMatchState);
        }
        EXPECT_EQ(f.scene.mSceneState, Scene::SCENE_QUICK_RESTART) << at;
        EXPECT_EQ(f.scene.mFight.mRoundResult, c.result) << at;
        EXPECT_EQ(f.scene.mFight.mGamesWon, c.gamesWon) << at;
        EXPECT_EQ(states.count(Scene::MATCH_STATE_VICTORY_POSES), 1u) << at;
        EXPECT_EQ(states.count(Scene::MATCH_STATE_FINISHED), 1u) << at;
        // The loser was hit; against the computer both sides were.
        const ZSprite* p1 = f.scene.GetPlayerByNum(0);
        const ZSprite* p2 = f.scene.GetPlayerByNum(3);
        ASSERT_TRUE(p1 != nullptr && p2 != nullptr) << at;
        const bool p1Won =
            c.result == Scene::ROUND_RESULT_P1_TIMEOUT || c.result == Scene::ROUND_RESULT_P1_KO;
        const ZSprite* loser = p1Won ? p2 : p1;
        EXPECT_LT(loser->Slot(LIFEBAR), loser->DefaultSlot(LIFEBAR)) << at;
        if (c.side2 == Side2::kComputer) {
            EXPECT_LT(p1->Slot(LIFEBAR), p1->DefaultSlot(LIFEBAR)) << at;
            EXPECT_LT(p2->Slot(LIFEBAR), p2->DefaultSlot(LIFEBAR)) << at;
        }
        if (c.result == Scene::ROUND_RESULT_P2_KO || c.result == Scene::ROUND_RESULT_P1_KO) {
            EXPECT_LE(loser->Slot(LIFEBAR), 0.0f) << at;
        }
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
    while (f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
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
