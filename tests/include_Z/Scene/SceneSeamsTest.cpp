#include "include_Z/Scene/SceneSeams.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpCompiler.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Sound/SoundHooks.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/include_Z/Scene/SceneFightFixture.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/DodovSoundSystem.h"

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

// The seams a scene installs from Init (its textures for the UI's render back end, its services
// for the UI's sound back end, the sound layer's hooks) and from its construction (the typing
// mode's fight side) answer for that scene while it lives; once it goes, each answers with its
// default object again.
TEST(SceneSeams, AnInitialisedScenesAnswersLastAsLongAsTheScene) {
    struct Case {
        const char* name;
        bool (*installed)();
    };
    const Case cases[] = {
        {"texture sources", [] { return Seam<DodovRenderer::TextureSources>::IsInstalled(); }},
        {"UI sound services", [] { return Seam<DodovSoundSystem::GameServices>::IsInstalled(); }},
        {"sound hooks", [] { return Seam<SoundHooks>::IsInstalled(); }},
        {"typing fight side", [] { return TypingOfTheVants::FightHooks::IsInstalled(); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.installed()) << c.name;
    }
    EXPECT_EQ(DodovRenderer::TextureSources::Get().SceneState(), 0);

    auto fight = std::make_unique<HeadlessFight>();
    ASSERT_TRUE(fight->files.Found());
    for (const Case& c : cases) {
        EXPECT_TRUE(c.installed()) << c.name;
    }
    fight->scene.mSceneState = Scene::SCENE_FIGHT;
    EXPECT_EQ(DodovRenderer::TextureSources::Get().SceneState(), Scene::SCENE_FIGHT);

    fight.reset();
    for (const Case& c : cases) {
        EXPECT_FALSE(c.installed()) << c.name;
    }
    EXPECT_EQ(DodovRenderer::TextureSources::Get().SceneState(), 0);
    EXPECT_EQ(DodovRenderer::TextureSources::Get().SuperflashCard(0), nullptr);
}
