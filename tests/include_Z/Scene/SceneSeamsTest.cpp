#include "include_Z/Scene/SceneSeams.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"

namespace {

constexpr int kS0 = 163;

float Evaluate(ZSprite* fighter, const char* text) {
    SlotOpChain op;
    const SlotOpCompileResult result = SlotOpCompiler::CompileAssignment(text, &op);
    EXPECT_TRUE(result.Ok()) << text << ": " << result.message;
    fighter->mSlots.SetCurrentValueOf(kS0, -1.0f);
    fighter->mSlots.DoArithmeticOps(&op);
    return fighter->mSlots.GetCurrentValueOf(kS0);
}

}  // namespace

// A slot op run by a fighter of a scene's fight reads that fight's teams and last life bars; with
// the scene gone the same ops get the answers outside a fight.
TEST(SceneSeams, SlotOpsInASceneFightReadTheFightsTeams) {
    auto fight = std::make_unique<SceneFight>();
    ZSprite* point = fight->Spawn(0, 1000);
    ZSprite* partner = fight->Spawn(1, 900);
    ZSprite* enemy = fight->Spawn(3, 1400);
    fight->scene->mTeamSizes = {{2, 1}};
    EXPECT_EQ(SlotOpSceneQueries::Get().GetPlayerByNum(1), static_cast<SlotValueOwner*>(partner));
    struct Case {
        ZSprite* fighter;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {point, "S0 = S0 NUMCHARSONTEAM 0", 2},
        {enemy, "S0 = S0 NUMCHARSONTEAM 0", 1},
        {enemy, "S0 = S0 ISLASTLIFEBAR 0", 1},
        {point, "S0 = S0 ISLASTLIFEBAR 0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.fighter, c.text), c.expected) << c.text;
    }

    fight->scene->mTeamSizes = {{3, 3}};
    EXPECT_EQ(Evaluate(point, "S0 = S0 NUMCHARSONTEAM 0"), 3);
    fight.reset();
    EXPECT_FALSE(Seam<SlotOpSceneQueries>::IsInstalled());
    EXPECT_EQ(SlotOpSceneQueries::Get().GetNumCharactersOnTeam(0), 0);
}
