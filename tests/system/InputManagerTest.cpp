#include "system/InputManager.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

TEST(InputManager, KeyEdgesFollowTheSamples) {
    InputManager input;
    input.OnKeyDown(65, false);
    input.SampleInputs();
    EXPECT_TRUE(input.GetRawKeyWasPressed(65));
    EXPECT_FALSE(input.GetRawKeyIsDown(65));
    EXPECT_TRUE(input.AnyInput());
    input.SampleInputs();
    EXPECT_FALSE(input.GetRawKeyWasPressed(65));
    EXPECT_TRUE(input.GetRawKeyIsDown(65));
    EXPECT_FALSE(input.AnyInput());
    input.OnKeyUp(65, false);
    input.SampleInputs();
    EXPECT_TRUE(input.GetRawKeyWasReleased(65));
}

TEST(InputManager, KeyPressedAndReleasedBetweenSamplesIsNotSeen) {
    InputManager input;
    input.OnKeyDown(66, false);
    input.OnKeyUp(66, false);
    input.SampleInputs();
    EXPECT_EQ(input.GetRawKeyState(66), 0);
}

TEST(InputManager, ShiftAndControlArriveAsTheirLeftVariants) {
    InputManager input;
    input.OnKeyDown(16, false);
    input.OnKeyDown(17, true);
    input.SampleInputs();
    EXPECT_EQ(input.GetRawKeyState(160), 1);
    EXPECT_EQ(input.GetRawKeyState(163), 1);
    EXPECT_EQ(input.GetRawKeyState(16), 0);
}

TEST(InputManager, KeyMap) {
    InputManager input;
    EXPECT_EQ(input.TranslateKeyCode(SDLK_RETURN), 13);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_a), 65);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_9), 57);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_KP_9), 105);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_F24), 135);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_KP_DIVIDE), 108);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_LESS), 189);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_MINUS), 0);
}

TEST(InputManager, MouseButtonsAndWheel) {
    InputManager input;
    input.OnMouseButtonDown(2);
    input.OnMouseButtonDown(3);
    input.OnMouseWheelMove(-2);
    input.OnMouseMove(10, 20);
    input.SampleInputs();
    EXPECT_TRUE(input.GetMouseButtonWasPressed(2));
    EXPECT_EQ(input.GetMouseButtonState(3), 0);
    EXPECT_EQ(input.GetMouseWheelDelta(), -2.0f);
    EXPECT_EQ(input.GetMouseX(), 10.0f);
    input.SampleInputs();
    EXPECT_EQ(input.GetMouseWheelDelta(), 0.0f);
    EXPECT_EQ(input.GetMouseButtonState(2), 1);
}

}  // namespace
