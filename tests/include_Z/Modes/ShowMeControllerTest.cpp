/*
 * Walks a tutorial controller through its list of input prompts. Each Update takes an input, a
 * character and a frame value; when the value equals that of the current prompt, the controller
 * asks for a freeze until the motion has been entered, then moves on to the next prompt. The tests
 * cover waiting, passing, unreadable motions and clearing.
 */
#include "include_Z/Modes/ShowMeController.h"

#include <gtest/gtest.h>

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/ZInput.h"

TEST(ShowMeController, PromptsFreezeAndShowTheirTextFromTheThirtiethUpdate) {
    ShowMeController show;
    EXPECT_FALSE(show.IsRunning());
    show.Init("tutorial");
    show.AddInput("D, DF, F+P", 10, "QCF+P", "Fireball!");
    show.AddInput("F", 20, "F", "Walk");
    show.AddInput("B", 30, "B", "Back");
    ASSERT_EQ(show.NumPrompts(), 3u);
    // The history is full of neutral inputs from the start, so it can be read to its full length
    // before anything is entered.
    ASSERT_EQ(show.GetInputHistory().Size(), 180u);
    for (int n = 0; n < 180; ++n) {
        ASSERT_EQ(show.GetInputHistory().GetNth(n)->GetDir(), ZInput::kDirNeutral);
    }
    EXPECT_FALSE(show.WantFreezeSimulation());

    SlotValueHolder character(true);
    const ZInput neutral(ZInput::kDirNeutral, false);
    show.Update(&neutral, nullptr, 10, true);
    EXPECT_FALSE(show.WantFreezeSimulation()) << "no character: nothing recorded";
    // The first prompt waits for 10, so 9 does not freeze.
    show.Update(&neutral, &character, 9, true);
    EXPECT_FALSE(show.WantFreezeSimulation());
    for (int i = 1; i <= 30; ++i) {
        show.Update(&neutral, &character, 10, true);
        EXPECT_TRUE(show.WantFreezeSimulation());
        // The freeze starts with the first matching update but the text only with the 30th; the
        // two updates before the loop do not count.
        EXPECT_EQ(show.GetCurrentFreezeText() != nullptr, i >= 30) << i;
    }
    ASSERT_NE(show.GetCurrentFreezeText(), nullptr);
    EXPECT_EQ(*show.GetCurrentFreezeText(), "Fireball!");

    // Another prompt's frame value neither freezes nor moves on while the first is not passed.
    show.Update(&neutral, &character, 20, true);
    EXPECT_FALSE(show.WantFreezeSimulation());
    EXPECT_EQ(show.GetCurrentPrompt(), 0u);
    // Restart keeps the prompts and only sets the progress back.
    show.Restart();
    EXPECT_EQ(show.NumPrompts(), 3u);
    EXPECT_EQ(show.GetFramesAtPrompt(), 0);
}

TEST(ShowMeController, PassedAndUnreadablePrompts) {
    SlotValueHolder character(true);
    const ZInput forward(ZInput::kDirForward, false);
    ShowMeController show;
    show.Init("walk");
    show.AddInput("F", 5, "F", "Walk forward");
    show.Update(&forward, &character, 5, true);
    // Forward is the whole motion here, so one update passes the prompt and the index equals the
    // number of prompts.
    EXPECT_EQ(show.GetCurrentPrompt(), 1u);
    // Past the end of the list: no freeze, no text.
    show.Update(&forward, &character, 5, true);
    EXPECT_FALSE(show.WantFreezeSimulation());
    EXPECT_EQ(show.GetCurrentFreezeText(), nullptr);

    // Motion text that does not read is never passed, whatever is entered.
    show.Init("bad");
    show.AddInput("F++(", 5, "?", "Broken");
    for (int i = 0; i < 3; ++i) {
        show.Update(&forward, &character, 5, true);
    }
    EXPECT_EQ(show.GetCurrentPrompt(), 0u);
    EXPECT_TRUE(show.WantFreezeSimulation());

    show.Clear();
    EXPECT_EQ(show.NumPrompts(), 0u);
    // Clear drops the history too, to 0 entries rather than the 180 neutral ones that follow Init.
    EXPECT_EQ(show.GetInputHistory().Size(), 0u);
    EXPECT_FALSE(show.WantFreezeSimulation());
}
