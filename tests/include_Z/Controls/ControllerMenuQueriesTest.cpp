// Controller's direct questions about the raw devices, through virtual pads and synthetic keys.

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using MenuQueries = ControlsTest;

TEST_F(MenuQueries, FirstPadSearchOrderDecidesAcceptAndCancel) {
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressed(mInput.get(), 0), 41);
    // X (14) and A (12) together: 12 comes first in 8-17 and is Light Kick's input.
    Button(0, VirtualPads::X, true);
    Button(0, VirtualPads::A, true);
    Frame();
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressed(mInput.get(), 0), 12);
    EXPECT_TRUE(Controller::AnyAcceptButtonPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::AnyCancelButtonPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::AnyAcceptButtonPressed(mInput.get(), 1));
    // Held on the next frame, not newly pressed.
    Frame();
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressed(mInput.get(), 0), 41);
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressedDown(mInput.get(), 0), 12);
    Button(0, VirtualPads::X, false);
    Button(0, VirtualPads::A, false);
    Button(0, VirtualPads::Back, true);
    Frame();
    EXPECT_TRUE(Controller::AnyCancelButtonPressed(mInput.get(), 0));
    // Without a pad slot nothing is found.
    Controller::AssignPadToPlayer({-1, -2});
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressed(mInput.get(), 0), 41);
    EXPECT_FALSE(Controller::AnyCancelButtonPressed(mInput.get(), 0));
}

TEST_F(MenuQueries, AcceptMatchesTheDirectionEquivalent) {
    Controller::GetPadMap(0)->ButtonFor("Light Punch") = {1, 0};
    Controller::GetPadMap(0)->ButtonFor("D-Pad Up") = {1, 30};
    Axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Frame();
    EXPECT_EQ(Controller::GetFirstMappablePadButtonPressed(mInput.get(), 0), 25);
    EXPECT_TRUE(Controller::AnyAcceptButtonPressed(mInput.get(), 0));
}

TEST_F(MenuQueries, KeyQueriesUseTheAssignedLayout) {
    EXPECT_EQ(Controller::GetFirstKeyButtonPressed(mInput.get()), 224);
    KeyDown(97);
    Frame();
    EXPECT_EQ(Controller::GetFirstKeyButtonPressed(mInput.get()), 97);
    EXPECT_TRUE(Controller::AnyAcceptKeyPressed(mInput.get(), 1));
    EXPECT_FALSE(Controller::AnyAcceptKeyPressed(mInput.get(), 0));
    // Pressed this frame is not yet held down.
    EXPECT_EQ(Controller::GetFirstKeyButtonPressedDown(mInput.get()), 224);
    Frame();
    EXPECT_EQ(Controller::GetFirstKeyButtonPressedDown(mInput.get()), 97);
    KeyUp(97);
    Frame();
    Controller::AssignKeyToPlayer({1, -1});
    KeyDown(109);
    Frame();
    EXPECT_TRUE(Controller::AnyCancelKeyPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::AnyCancelKeyPressed(mInput.get(), 1));
    KeyDown(13);
    Frame();
    // Return (13) is the newly pressed key now: Start of layout 0, not of layout 1.
    EXPECT_FALSE(Controller::AnyCancelKeyPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::StartPressed(mInput.get(), 0));
    Controller::AssignKeyToPlayer({0, -2});
    EXPECT_TRUE(Controller::StartPressed(mInput.get(), 0));
}

TEST_F(MenuQueries, StartNeedsAKeyboardEvenForThePad) {
    Button(0, VirtualPads::Start, true);
    Frame();
    EXPECT_TRUE(Controller::StartPressed(mInput.get(), 0));
    Controller::AssignKeyToPlayer({-1, -2});
    EXPECT_FALSE(Controller::StartPressed(mInput.get(), 0));
}

TEST_F(MenuQueries, DirectionsLookAtTheFirstHeldInputOnly) {
    Button(0, VirtualPads::Up, true);
    Frame();
    EXPECT_TRUE(Controller::GamePadUpPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::GamePadDownPressed(mInput.get(), 0));
    // A held right shoulder (9) comes first in the search and hides the d-pad.
    Button(0, VirtualPads::RB, true);
    Frame();
    EXPECT_FALSE(Controller::GamePadUpPressed(mInput.get(), 0));
    Button(0, VirtualPads::RB, false);
    Button(0, VirtualPads::Up, false);
    KeyDown(37);
    Frame();
    Frame();
    EXPECT_TRUE(Controller::GamePadLeftPressed(mInput.get(), 0));
    EXPECT_FALSE(Controller::GamePadRightPressed(mInput.get(), 0));
    Controller::AssignKeyToPlayer({-1, -2});
    EXPECT_FALSE(Controller::GamePadLeftPressed(mInput.get(), 0));
}

TEST_F(MenuQueries, MappableKeySetsDiffer) {
    struct Case {
        int key;
        bool anyMappable;
        bool anyDirection;
        bool firstHeld;
    };
    // Own arrows are not mappable for player 1; Page Down and the apostrophe are in only some sets.
    const Case cases[] = {
        {37, false, true, true}, {34, true, true, false},    {222, false, true, true},
        {'Q', true, true, true}, {187, false, false, false},
    };
    for (const Case& c : cases) {
        KeyDown(c.key);
        Frame();
        EXPECT_EQ(Controller::AnyMappableKeyButtonPressed(mInput.get(), 0), c.anyMappable) << c.key;
        EXPECT_EQ(Controller::AnyMappableKeyButtonPressedDirection(mInput.get()), c.anyDirection)
            << c.key;
        Frame();
        EXPECT_EQ(Controller::GetFirstKeyboardButtonPressedDown(mInput.get()) == c.key, c.firstHeld)
            << c.key;
        KeyUp(c.key);
        Frame();
    }
    // Player 2's layout has no arrows, so player 1's arrow keys are mappable for player 2.
    KeyDown(37);
    Frame();
    EXPECT_TRUE(Controller::AnyMappableKeyButtonPressed(mInput.get(), 1));
}

TEST_F(MenuQueries, MappablePadAndAnyInput) {
    Button(0, VirtualPads::Up, true);
    Frame();
    EXPECT_FALSE(Controller::AnyMappablePadButtonPressed(mInput.get(), 0));
    EXPECT_TRUE(Controller::AnyMappablePadButtonPressedDirection(mInput.get(), 0));
    Button(0, VirtualPads::Up, false);
    Button(0, VirtualPads::Y, true);
    Frame();
    EXPECT_TRUE(Controller::AnyMappablePadButtonPressed(mInput.get(), 0));
    EXPECT_TRUE(Controller::AnyInput(mInput.get(), 0));
    EXPECT_FALSE(Controller::AnyInput(mInput.get(), 1));
    // Player 2 on slot 0.
    Controller::AssignPadToPlayer({1, 0});
    EXPECT_TRUE(Controller::AnyInput(mInput.get(), 1));
    Controller::AssignPadToPlayer({-2, -1});
    EXPECT_FALSE(Controller::AnyInput(mInput.get(), 1));
    EXPECT_FALSE(Controller::AnyMappablePadButtonPressedDirection(mInput.get(), 1));
}

}  // namespace
