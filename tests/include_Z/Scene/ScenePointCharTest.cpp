/*
 * Swaps the point fighter of a three-strong team with a partner and checks the outcome for
 * combinations of direction, rotation, force, partner health and readiness. Each case builds its
 * own scene from one sample character, sets slots to make the case's conditions, calls
 * SwitchPointChar once and reads back the player order. Where the order changed, the point flag,
 * the meter and the opponent's target must have moved to the new point as well; where it did not,
 * the meter must stay.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Scene/SceneFixture.h"

namespace {

constexpr int kIsPoint = 27;
constexpr int kLifebar = 64;
constexpr int kSuperbar = 66;
constexpr int kAssistReady = 150;

}  // namespace

TEST(Scene, TagInExchangesTheTeamOrderAndHandsOverTheMeter) {
    const struct {
        int direction;
        bool rotate;
        bool forced;
        bool firstPartnerDead;
        bool secondPartnerDead;
        float assistReady;
        // Fighter numbers by team position after the call, starting from 0, 1, 2. In direction 0 a
        // rotation moves the old point to the back (1, 2, 0), while a plain swap trades just two
        // places (1, 0, 2).
        std::array<int, 3> order;
    } cases[] = {
        {0, true, false, false, false, 1.0f, {{1, 2, 0}}},
        {0, false, false, false, false, 1.0f, {{1, 0, 2}}},
        {1, false, false, false, false, 1.0f, {{2, 1, 0}}},
        {1, true, false, false, false, 1.0f, {{2, 0, 1}}},
        // Toward a dead partner the other one comes in; with both dead nobody does.
        {0, false, false, true, false, 1.0f, {{2, 1, 0}}},
        {0, false, false, true, true, 1.0f, {{0, 1, 2}}},
        // Unforced, the partner must be ready; forced, only the point must live.
        {0, false, false, false, false, 0.0f, {{0, 1, 2}}},
        {0, false, true, false, false, 0.0f, {{1, 0, 2}}},
        // Only the lowest bit of the direction counts.
        {2, false, false, false, false, 1.0f, {{1, 0, 2}}},
    };
    SceneFiles files;
    files.WriteCharacter("temp/Walker.foit", kWalkerSource);
    for (const auto& c : cases) {
        Scene scene;
        for (int slot : {0, 1, 2, 3}) {
            scene.mMatchSlots[static_cast<size_t>(slot)].fileName = "temp/Walker.foit";
        }
        scene.LoadMatchFromSlots(true);
        ZSprite* point = scene.GetPlayerByNum(0);
        ASSERT_NE(point, nullptr);
        scene.GetPlayerByNum(1)->SetSlot(kLifebar, c.firstPartnerDead ? 0.0f : 500.0f);
        scene.GetPlayerByNum(2)->SetSlot(kLifebar, c.secondPartnerDead ? 0.0f : 500.0f);
        for (int position : {1, 2}) {
            scene.GetPlayerByNum(position)->SetSlot(kAssistReady, c.assistReady);
        }
        point->SetSlot(kSuperbar, 3000.0f);
        ZSprite* opponent = scene.GetPlayerByNum(3);
        // The opponent must aim at the old point beforehand, or the later check of its target
        // would prove nothing about the switch.
        ASSERT_EQ(opponent->GetEnemy(), point);

        scene.SwitchPointChar(0, c.direction, c.rotate, c.forced);
        const std::string label = "direction " + std::to_string(c.direction) +
                                  (c.rotate ? " rotate" : "") + (c.forced ? " forced" : "");
        EXPECT_EQ((std::array<int, 3>{{scene.mFight.mPlayerOrder[0], scene.mFight.mPlayerOrder[1],
                                       scene.mFight.mPlayerOrder[2]}}),
                  c.order)
            << label;
        ZSprite* newPoint = scene.GetPlayerByNum(0);
        // The refused cases, two dead partners and an unready partner without force, end here with
        // the order still 0, 1, 2.
        if (newPoint == point) {
            EXPECT_EQ(point->Slot(kSuperbar), 3000.0f) << label;
            continue;
        }
        EXPECT_EQ(point->Slot(kIsPoint), 0.0f) << label;
        EXPECT_EQ(newPoint->Slot(kIsPoint), 1.0f) << label;
        EXPECT_EQ(point->Slot(kSuperbar), 0.0f) << label;
        EXPECT_EQ(newPoint->Slot(kSuperbar), 3000.0f) << label;
        EXPECT_EQ(opponent->GetEnemy(), newPoint) << label;
        // The other side is untouched.
        EXPECT_EQ(scene.mFight.mPlayerOrder[3], 3);
    }
}
