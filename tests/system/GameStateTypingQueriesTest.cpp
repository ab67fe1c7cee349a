// The typing mode's view of the scene: a fight has training options when its description file
// asked for training mode, whatever the fight type.
#include "system/GameStateTypingQueries.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/InputManager.h"

TEST(GameStateTypingQueries, TrainingOptionsComeFromTheFightFile) {
    struct Case {
        int fightType;
        bool fileTrainingMode;
    } cases[] = {{Scene::FIGHT_TYPE_PRACTICE, false},
                 {Scene::FIGHT_TYPE_PRACTICE, true},
                 {Scene::FIGHT_TYPE_STORY, true},
                 {Scene::FIGHT_TYPE_LOCAL_VERSUS, false}};
    const GameStateTypingQueries queries;
    auto scene = std::make_unique<Scene>();
    GameState::pScene = scene.get();
    for (const Case& c : cases) {
        scene->mFightType = c.fightType;
        scene->mFightFileTrainingMode = c.fileTrainingMode;
        EXPECT_EQ(queries.HasTrainingOptions(), c.fileTrainingMode) << c.fightType;
    }
    GameState::pScene = nullptr;
    EXPECT_FALSE(queries.HasTrainingOptions());
}

// The typing mode reads the shell's own keyboard, and typing its code switches it on.
TEST(GameStateTypingQueries, KeysComeFromTheShellsInputAndTheSwitchStaysOn) {
    const bool wasOn = GameState::TheTypingOfTheVantsEnabled();
    GameStateTypingQueries queries;
    GameState::pInput = nullptr;
    EXPECT_FALSE(queries.WasRawKeyPressed(65)) << "no input manager yet";
    InputManager input;
    GameState::pInput = &input;
    input.OnKeyDown(65, false);
    input.SampleInputs();
    EXPECT_TRUE(queries.WasRawKeyPressed(65));
    EXPECT_FALSE(queries.WasRawKeyPressed(66));
    input.SampleInputs();
    EXPECT_FALSE(queries.WasRawKeyPressed(65)) << "held, not pressed again";
    GameState::pInput = nullptr;

    queries.SwitchOn();
    EXPECT_TRUE(queries.IsSwitchOn());
    GameState::EnableTheTypingOfTheVants(wasOn);
}
