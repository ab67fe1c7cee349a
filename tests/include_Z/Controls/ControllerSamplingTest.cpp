// Controller::GetZInput through the raw input seam: synthetic keys and virtual pads.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "tests/include_Z/Controls/ControlsFixture.h"

namespace {

using Sampling = ControlsTest;

// A button passes through these states in order: the first sample with it down reads kPressed,
// later ones kHeld, the first sample after letting go kReleased, then kUp. Expectations below
// therefore depend on how many samples were taken, not just on what is down.
constexpr int kPressed = ZInput::kPressed;
constexpr int kReleased = ZInput::kReleased;
constexpr int kHeld = ZInput::kHeld;
constexpr int kUp = ZInput::kUp;

// Each case sets its inputs, takes one sample for player 0 and undoes them again. Keys and pad
// count together when opposing directions are judged: the left key (37) with the right d-pad gives
// neutral, just as the two arrow keys do.
TEST_F(Sampling, DirectionsFromKeysAndPadWithOpposingInputsNeutral) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        std::vector<int> buttons;
        int stickY;
        bool socd;
        int dir;
    };
    // With socd set, up wins over down instead of cancelling it, and a sideways direction
    // survives: 38 + 40 + 39 gives kDirUpForward. Negative stick values point up, and the stick
    // has to pass half of its range to count: 16500 / 32768 is about 0.504, so it reads as down.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, 0, false, ZInput::kDirNeutral},
        {"right arrow", {39}, {}, 0, false, ZInput::kDirForward},
        {"down+left arrows", {40, 37}, {}, 0, false, ZInput::kDirDownBack},
        {"left+right", {37, 39}, {}, 0, false, ZInput::kDirNeutral},
        {"left key + right d-pad", {37}, {VirtualPads::Right}, 0, false, ZInput::kDirNeutral},
        {"up+down", {38, 40}, {}, 0, false, ZInput::kDirNeutral},
        {"up+down, hitbox rule", {38, 40}, {}, 0, true, ZInput::kDirUp},
        {"up+down+right, hitbox rule", {38, 40, 39}, {}, 0, true, ZInput::kDirUpForward},
        {"d-pad up", {}, {VirtualPads::Up}, 0, false, ZInput::kDirUp},
        {"stick up full", {}, {}, -32768, false, ZInput::kDirUp},
        // -16384 / 32768 is exactly 0.5: not held.
        {"stick up at one half", {}, {}, -16384, false, ZInput::kDirNeutral},
        {"stick down just past half", {}, {}, 16500, false, ZInput::kDirDown},
    };
    for (const Case& c : cases) {
        mScene.socdLikeHitbox = c.socd;
        for (int key : c.keys) {
            KeyDown(key);
        }
        for (int button : c.buttons) {
            Button(0, button, true);
        }
        Axis(0, SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
        EXPECT_EQ(FrameAndSample(0).GetDir(), c.dir) << c.name;
        for (int key : c.keys) {
            KeyUp(key);
        }
        for (int button : c.buttons) {
            Button(0, button, false);
        }
        Axis(0, SDL_CONTROLLER_AXIS_LEFTY, 0);
        // A sample with everything released keeps this case's inputs from being the previous state
        // of the next case.
        FrameAndSample(0);
    }
}

TEST_F(Sampling, DpadBindingAlsoFollowsTheStick) {
    // "Analog Up" moved elsewhere: the d-pad binding alone still reads the stick.
    Controller::GetPadMap(0)->ButtonFor("Analog Up") = {1, 30};
    Axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // D-Pad Up is still bound to pad input 0, while a full push of the stick is input 25, so a
    // d-pad binding accepts its stick counterpart too.
    EXPECT_EQ(FrameAndSample(0).GetDir(), ZInput::kDirUp);
}

TEST_F(Sampling, ButtonsGetEdgesAndTwoPunchesJoinAcrossFrames) {
    KeyDown('A');
    ZInput f1 = FrameAndSample(0);
    EXPECT_EQ(f1.GetButton(ZInput::kJab), kPressed);
    EXPECT_EQ(f1.GetButton(ZInput::kP), kPressed);
    KeyDown('S');
    ZInput f2 = FrameAndSample(0);
    EXPECT_EQ(f2.GetButton(ZInput::kJab), kHeld);
    EXPECT_EQ(f2.GetButton(ZInput::kStrong), kPressed);
    // The pair has its own edge. Jab is already kHeld from the frame before, but this is the first
    // frame with two punches down, so k2P reads kPressed; the presses need not fall on the same
    // frame.
    EXPECT_EQ(f2.GetButton(ZInput::k2P), kPressed);
    ZInput f3 = FrameAndSample(0);
    EXPECT_EQ(f3.GetButton(ZInput::k2P), kHeld);
    KeyUp('A');
    KeyUp('S');
    ZInput f4 = FrameAndSample(0);
    EXPECT_EQ(f4.GetButton(ZInput::kJab), kReleased);
    EXPECT_EQ(f4.GetButton(ZInput::kStrong), kReleased);
    ZInput f5 = FrameAndSample(0);
    EXPECT_EQ(f5.GetButton(ZInput::kJab), kUp);
}

// The outcome depends on whether each side is down, not on its exact state: kPressed and kHeld
// count as down, kReleased and kUp as up. So kPressed after kHeld becomes kHeld, and kReleased
// after kUp becomes kUp. A previous kAnyState does not count as down, which makes a held button a
// fresh press.
TEST_F(Sampling, FixupTurnsLevelsIntoEdges) {
    struct Case {
        int current;
        int previous;
        int expected;
    };
    const Case cases[] = {
        {kHeld, kUp, kPressed},  {kHeld, kPressed, kHeld},
        {kHeld, kHeld, kHeld},   {kHeld, ZInput::kAnyState, kPressed},
        {kUp, kHeld, kReleased}, {kUp, kPressed, kReleased},
        {kUp, kReleased, kUp},   {kPressed, kHeld, kHeld},
        {kReleased, kUp, kUp},
    };
    for (const Case& c : cases) {
        for (int button : {0, 5, 12, 13}) {
            ZInput current(ZInput::kDirNeutral, false);
            ZInput previous(ZInput::kDirNeutral, false);
            current.SetButton(button, c.current);
            previous.SetButton(button, c.previous);
            EXPECT_EQ(Controller::FixupZInputButtonStates(current, previous).GetButton(button),
                      c.expected)
                << "button " << button << " " << c.current << " after " << c.previous;
        }
    }
}

TEST_F(Sampling, PadButtonsAndThePlayersOwnSlot) {
    Button(1, VirtualPads::A, true);
    // One Frame() serves both samples, so the two players are read from the same device state and
    // differ just by their pad slot.
    Frame();
    EXPECT_EQ(Sample(0).GetButton(ZInput::kShort), kUp);
    EXPECT_EQ(Sample(1).GetButton(ZInput::kShort), kPressed);
    Button(1, VirtualPads::A, false);
    // Player 2 moved to slot 0.
    Controller::AssignPadToPlayer({-2, 0});
    Button(0, VirtualPads::RB, true);
    Frame();
    // Input 9 (RB) is Hard Punch in player 2's own pad map. Slot 0 supplies the device, the player
    // index picks the map.
    EXPECT_EQ(Sample(1).GetButton(ZInput::kFierce), kPressed);
}

TEST_F(Sampling, PlayersWithoutDevices) {
    KeyDown('A');
    Button(0, VirtualPads::X, true);
    Frame();
    // No keyboard: neither key nor pad reaches the fight input.
    Controller::AssignKeyToPlayer({-1, -2});
    ZInput noKeyboard = Sample(0);
    EXPECT_EQ(noKeyboard.GetButton(ZInput::kJab), kUp);
    // No pad slot: a neutral input and false, with the previous inputs kept.
    Controller::AssignKeyToPlayer({0, -2});
    Controller::AssignPadToPlayer({-1, -2});
    ZInput out;
    EXPECT_FALSE(Controller::GetZInput(mInput.get(), 0, out));
    EXPECT_EQ(out.GetDir(), ZInput::kDirNeutral);
    for (int b = 0; b < ZInput::kNumButtons; ++b) {
        EXPECT_EQ(out.GetButton(b), kUp) << b;
    }
    ZInput untouched(ZInput::kDirUp, false);
    // An index outside the two players returns false without writing the output, so the up
    // direction survives. A valid player without a pad slot also gets false, but with the output
    // set to neutral.
    EXPECT_FALSE(Controller::GetZInput(mInput.get(), 2, untouched));
    EXPECT_EQ(untouched.GetDir(), ZInput::kDirUp);
    EXPECT_FALSE(Controller::GetFightZInput(-1, untouched));
    EXPECT_FALSE(Controller::GetFightZInput(0, out));
}

// B is Medium Kick's input (13) and would give kFwd. In a menu scene it is delivered as kSelect
// instead, and kFwd stays up so that one press does not act twice.
TEST_F(Sampling, MenuInputInMenusTurnsBackIntoSelect) {
    mScene.sceneState = 1;
    Button(0, VirtualPads::B, true);
    ZInput back = FrameAndSample(0);
    EXPECT_EQ(back.GetButton(ZInput::kSelect), kPressed);
    EXPECT_EQ(back.GetButton(ZInput::kFwd), kUp);
    Button(0, VirtualPads::B, false);
    // B needs a sample in the released state, otherwise the second press would read kHeld and not
    // kPressed.
    FrameAndSample(0);
    Button(0, VirtualPads::B, true);
    // Has to come before the sample it is meant for; with it, B keeps its kFwd meaning in the
    // menu.
    Controller::SetCircleIsNotCancelThisFrame(0);
    ZInput kept = FrameAndSample(0);
    EXPECT_EQ(kept.GetButton(ZInput::kFwd), kPressed);
    EXPECT_EQ(kept.GetButton(ZInput::kSelect), kUp);
}

TEST_F(Sampling, MenuOrFightInputByScreen) {
    // Light kick's key (Z) is the accept button 3 in both inputs; hard punch (D) exists only in
    // the fight input.
    struct Case {
        std::string name;
        int sceneState;
        bool paused;
        std::vector<std::string> views;
        bool requestMenu;
        bool hasScene;
        bool menu;
    };
    // The scene state alone does not decide. State 2 uses the fight input until the
    // CharSelectConfirm view is present, and pausing switches state 4 to the menu input. With the
    // ButtonConfig view the request decides: without it state 1 gives the fight input, with it
    // state 4 gives the menu input.
    const std::vector<Case> cases = {
        {"fight", 4, false, {}, false, true, false},
        {"paused fight", 4, true, {}, false, true, true},
        {"main menu", 1, false, {}, false, true, true},
        {"loading", 3, false, {}, false, true, false},
        {"character select", 2, false, {}, false, true, false},
        {"character select confirm", 2, false, {"CharSelectConfirm"}, false, true, true},
        {"button config without request", 1, false, {"ButtonConfig"}, false, true, false},
        {"button config with request", 4, false, {"ButtonConfig"}, true, true, true},
        {"no scene", 1, false, {}, false, false, false},
    };
    for (const Case& c : cases) {
        mScene.sceneState = c.sceneState;
        mScene.paused = c.paused;
        mScene.views = c.views;
        mScene.hasScene = c.hasScene;
        if (c.requestMenu) {
            Controller::SetButtonConfigUseMenuMappingThisFrame(0);
        }
        KeyDown('D');
        const ZInput in = FrameAndSample(0);
        // Hard punch tells the two inputs apart: it is up when the menu input was delivered and
        // pressed when the fight input was.
        EXPECT_EQ(in.GetButton(ZInput::kFierce), c.menu ? kUp : kPressed) << c.name;
        ZInput fight;
        ZInput menu;
        // A sample stores both inputs whichever one it returns, so both can be fetched afterwards
        // and hold the same values on every screen in the table.
        ASSERT_TRUE(Controller::GetFightZInput(0, fight));
        ASSERT_TRUE(Controller::GetMenuZInput(0, menu));
        EXPECT_EQ(fight.GetButton(ZInput::kFierce), kPressed) << c.name;
        EXPECT_EQ(menu.GetButton(ZInput::kFierce), kUp) << c.name;
        KeyUp('D');
        FrameAndSample(0);
    }
    // The request lasts one sample.
    mScene.sceneState = 4;
    mScene.views = {"ButtonConfig"};
    Controller::SetButtonConfigUseMenuMappingThisFrame(0);
    FrameAndSample(0);
    KeyDown('D');
    EXPECT_EQ(FrameAndSample(0).GetButton(ZInput::kFierce), kPressed);
}

// Losing the keyboard cuts the pad off from the fight input, but the menu input still receives X,
// Y and A as kJab, kStrong and kShort.
TEST_F(Sampling, MenuInputFollowsFixedPadButtonsWithoutKeyboard) {
    mScene.sceneState = 1;
    Controller::AssignKeyToPlayer({-1, -2});
    const int buttons[] = {VirtualPads::X, VirtualPads::Y, VirtualPads::A};
    const int expected[] = {ZInput::kJab, ZInput::kStrong, ZInput::kShort};
    for (int i = 0; i < 3; ++i) {
        Button(0, buttons[i], true);
        EXPECT_EQ(FrameAndSample(0).GetButton(expected[i]), kPressed) << i;
        Button(0, buttons[i], false);
        FrameAndSample(0);
    }
    // Start is not among the buttons that get through without a keyboard, so it stays up even
    // though the pad reports it.
    Button(0, VirtualPads::Start, true);
    EXPECT_EQ(FrameAndSample(0).GetButton(ZInput::kStart), kUp);
}

// V is the default key of Macro 1, which plays macro list 0. The listed buttons get ordinary edges
// as if pressed themselves: kPressed, then kHeld, then kReleased once V goes up, while kStrong,
// which is not in the list, stays up.
TEST_F(Sampling, MacrosHoldTheirButtons) {
    Controller::SetMacro(0, 0, {ZInput::kJab, ZInput::kShort});
    KeyDown('V');
    ZInput down = FrameAndSample(0);
    EXPECT_EQ(down.GetButton(ZInput::kJab), kPressed);
    EXPECT_EQ(down.GetButton(ZInput::kShort), kPressed);
    EXPECT_EQ(down.GetButton(ZInput::kStrong), kUp);
    EXPECT_EQ(FrameAndSample(0).GetButton(ZInput::kJab), kHeld);
    KeyUp('V');
    EXPECT_EQ(FrameAndSample(0).GetButton(ZInput::kShort), kReleased);
}

// Pushing the right stick up presses kShort and kStrong together, pulling it down presses kFwd and
// kFierce. Character select ignores the stick even with the option on.
TEST_F(Sampling, RightStickAssistNeedsTheOptionAndNotCharacterSelect) {
    struct Case {
        std::string name;
        int sceneState;
        std::string option;
        bool assisted;
    };
    const std::vector<Case> cases = {
        {"on in a fight", 4, "On", true},
        {"off", 4, "Off", false},
        {"absent", 4, "", false},
        {"character select", 2, "On", false},
    };
    for (const Case& c : cases) {
        mScene.sceneState = c.sceneState;
        mScene.options.clear();
        // The absent case leaves the option list empty, which checks a missing entry separately
        // from one that says Off.
        if (!c.option.empty()) {
            mScene.options.push_back({"OPT_STR_RIGHTSTICKASSIST1", c.option});
        }
        Axis(1, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
        const ZInput up = FrameAndSample(1);
        EXPECT_EQ(up.GetButton(ZInput::kShort), c.assisted ? kPressed : kUp) << c.name;
        EXPECT_EQ(up.GetButton(ZInput::kStrong), c.assisted ? kPressed : kUp) << c.name;
        Axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
        // The stick goes from full up to full down without a centred sample. The down pair still
        // reads kPressed because those buttons were not held by the up push.
        const ZInput down = FrameAndSample(1);
        EXPECT_EQ(down.GetButton(ZInput::kFwd), c.assisted ? kPressed : kUp) << c.name;
        EXPECT_EQ(down.GetButton(ZInput::kFierce), c.assisted ? kPressed : kUp) << c.name;
        Axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 0);
        FrameAndSample(1);
    }
}

TEST_F(Sampling, TypingModeClaimsTheKeyboard) {
    struct Case {
        std::string name;
        bool typing;
        bool enteringWord;
        bool padConnected;
        bool keyHeld;
    };
    // With the mode on, the key is withheld if the player has a connected pad or a word is being
    // typed; the last row has no pad, so typing alone is enough. The padless rows use slot 3 and
    // not -1, because -1 would make the whole sample neutral and hide whether the key was read.
    const std::vector<Case> cases = {
        {"mode off", false, false, true, true},
        {"mode on, player holds a pad", true, false, true, false},
        {"mode on, keyboard only", true, false, false, true},
        {"mode on, word being typed", true, true, false, false},
    };
    for (const Case& c : cases) {
        mScene.typing = c.typing;
        mScene.enteringWord = c.enteringWord;
        // Slot 3 holds no controller.
        Controller::AssignPadToPlayer({c.padConnected ? 0 : 3, -2});
        KeyDown('A');
        EXPECT_EQ(FrameAndSample(0).GetButton(ZInput::kJab), c.keyHeld ? kPressed : kUp) << c.name;
        KeyUp('A');
        FrameAndSample(0);
    }
}

}  // namespace
