/*
 * Drives the input manager through raw key, mouse and virtual-pad events and checks what it
 * reports after a sample. Events change nothing visible until SampleInputs() runs, so the tests
 * follow the same path: feed events or set virtual device state, sample, then query. Plain tests
 * build a bare manager, while the controller fixture adds virtual SDL devices and empty mapping
 * directories. The last namespace needs SDL's joystick subsystem stopped at its start, because it
 * starts and stops that subsystem itself for each case.
 */
#include "system/InputManager.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/MainLoop.h"
#include "system/SystemHelper.h"
#include "tests/common/TempDir.h"
#include "tests/system/VirtualPads.h"

namespace {

// A press lives for one sample as an edge: the first sample after OnKeyDown reports WasPressed but
// not IsDown, the second reports IsDown but not WasPressed. AnyInput() follows the edge, so a key
// that is merely held does not count.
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

// State is compared sample to sample, not queued. A down and an up that both arrive before the
// sample cancel out, leaving state 0 and no edge.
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
    input.OnKeyDown(225, false);
    input.OnKeyDown(-1, false);
    input.SampleInputs();
    // Ids 16 and 17 are stored under 160 and 163, so a lookup by the generic id 16 stays at 0. Id
    // 225 leaves no state behind either, and -1 must be accepted without disturbing the others.
    EXPECT_EQ(input.GetRawKeyState(160), 1);
    EXPECT_EQ(input.GetRawKeyState(163), 1);
    EXPECT_EQ(input.GetRawKeyState(16), 0);
    EXPECT_EQ(input.GetRawKeyState(225), 0);
}

TEST(InputManager, KeyMap) {
    InputManager input;
    EXPECT_EQ(input.TranslateKeyCode(SDLK_RETURN), 13);
    // Both Enter keys share code 13, so callers cannot tell them apart after translation. The
    // digit keys do stay apart: 9 gives 57 on the main row and 105 on the keypad.
    EXPECT_EQ(input.TranslateKeyCode(SDLK_KP_ENTER), 13);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_a), 65);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_9), 57);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_KP_9), 105);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_F24), 135);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_KP_DIVIDE), 108);
    EXPECT_EQ(input.TranslateKeyCode(SDLK_LESS), 189);
    // A key without an entry in the map translates to 0, so 0 has to be read as "no key".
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
    // Button 3 was pressed above like button 2, yet its state stays 0, while button 2 reports its
    // press.
    EXPECT_EQ(input.GetMouseButtonState(3), 0);
    EXPECT_EQ(input.GetMouseWheelDelta(), -2.0f);
    EXPECT_EQ(input.GetMousePos().first, 10.0f);
    input.OnMouseMove(15, 12);
    input.SampleInputs();
    // The wheel delta belongs to a single sample: -2 was used up by the previous one, and with no
    // new wheel event it falls back to 0. The held button 2 has meanwhile moved on to state 1.
    EXPECT_EQ(input.GetMouseWheelDelta(), 0.0f);
    EXPECT_EQ(input.GetMouseButtonState(2), 1);
    // The delta is the new position minus the one at the previous sample: 15 - 10 = 5 and 12 - 20
    // = -8.
    EXPECT_EQ(input.GetMousePosDelta(), std::make_pair(5.0f, -8.0f));
}

TEST(InputManager, DirectionEquivalents) {
    // Each row pairs a d-pad direction with the same direction on the left stick: up, down, left,
    // right. The mapping has to work both ways, and an id that is no direction, such as 12, comes
    // back unchanged.
    const int pairs[][2] = {{0, 25}, {1, 24}, {2, 22}, {3, 23}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(InputManager::GetGamepadDirectionEquivalent(pair[0]), pair[1]);
        EXPECT_EQ(InputManager::GetGamepadDirectionEquivalent(pair[1]), pair[0]);
        EXPECT_TRUE(InputManager::IsDpadDirection(pair[0]));
        EXPECT_FALSE(InputManager::IsDpadDirection(pair[1]));
    }
    EXPECT_EQ(InputManager::GetGamepadDirectionEquivalent(12), 12);
}

// Each test gets fresh virtual devices and two fresh directories for mapping files. A manager is a
// local of the test body, so it is destroyed before the fixture's devices and directories are.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDirs.installDir = mInstall.path();
        mDirs.userDir = mUser.path();
    }
    // The hint, the legacy switch and the overlay flag are process-wide and outlive the fixture,
    // so a test that changes one would otherwise affect those run after it.
    void TearDown() override {
        SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG, "");
        GameState::bAllowLegacyJoystick = false;
        theSystemHelper.SetOverlayActive(false);
    }

    int Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        return mPads.Attach(type, axes, buttons, hats);
    }
    int AttachPad() { return mPads.AttachPad(); }
    SDL_Joystick* Handle(int deviceIndex) { return mPads.Handle(deviceIndex); }
    static std::string Guid(int deviceIndex) { return VirtualPads::Guid(deviceIndex); }

    static std::string Name(const InputManager& input, int slot) {
        std::string name;
        return input.GetGamepadName(slot, name) ? name : "<none>";
    }

    VirtualPads mPads;
    TempDir mInstall;
    TempDir mUser;
    InputManager::MappingDirs mDirs;
};

TEST_F(ControllerTest, ButtonsAndSticksOfAGameController) {
    const int device = AttachPad();
    // The device is attached before the manager is built, so no OnControllerAdded call is needed
    // for it to appear in slot 0.
    InputManager input(mDirs);
    SDL_Joystick* pad = Handle(device);
    input.SampleInputs();
    ASSERT_TRUE(input.IsGamepadConnected(0));
    EXPECT_FALSE(input.IsGamepadConnected(1));
    EXPECT_FALSE(input.AnyGamepadInput(0));

    // Virtual button order: A B X Y Back Guide Start LS RS LB RB Up Down Left Right.
    const int expectedIds[] = {12, 13, 14, 15, 5, 30, 4, 6, 7, 8, 9, 0, 1, 2, 3};
    // The loop index is the raw button and expectedIds gives the input id it must arrive as:
    // button 0 (A) reads as 12 and button 5 (Guide) as 30. Releasing and sampling before the next
    // turn keeps each press a separate edge.
    for (int button = 0; button < 15; ++button) {
        SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
        input.SampleInputs();
        EXPECT_TRUE(input.GetRawGamepadInputWasPressed(0, expectedIds[button])) << button;
        EXPECT_TRUE(input.AnyGamepadInput(0)) << button;
        EXPECT_TRUE(input.AnyInput()) << button;
        SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
        input.SampleInputs();
        EXPECT_TRUE(input.GetRawGamepadInputWasReleased(0, expectedIds[button])) << button;
    }

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    input.SampleInputs();
    // Full travel must give exactly 1.0 on both sides, although the raw range is lopsided: -32768
    // divided by 32767 would be about 1.00003, which this comparison rejects.
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 18), 1.0f);
    // Up on the stick is positive.
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 19), 1.0f);
    // One stick movement shows up under two kinds of id: the signed axis (18, 19, 21) and a
    // positive half-axis for its direction. Right fills 23 and leaves its opposite, 22, at 0.
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 25), 1.0f);
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 23), 1.0f);
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 22), 0.0f);
    // The raw value is positive when the stick points down, so the axis turns negative and the
    // down half, 28, carries the same size as a positive number. The tolerance is tight enough to
    // tell a divisor of 32767 from 32768.
    EXPECT_NEAR(input.GetRawGamepadInputState(0, 21), -16384.0f / 32767.0f, 1e-6);
    EXPECT_NEAR(input.GetRawGamepadInputState(0, 28), 16384.0f / 32767.0f, 1e-6);
    // Unlike a key, a pad input already counts as down in the sample that first sees it.
    EXPECT_TRUE(input.GetRawGamepadInputIsDown(0, 25));
    // Sticks alone are not "any input".
    EXPECT_FALSE(input.AnyGamepadInput(0));
    // An id or a slot out of range reads as 0; with four slots, 4 is the first invalid one.
    EXPECT_EQ(input.GetRawGamepadInputState(0, 42), 0.0f);
    EXPECT_EQ(input.GetRawGamepadInputState(4, 18), 0.0f);
}

TEST_F(ControllerTest, TriggerRestingAwayFromZeroReadsZeroUntilItMoves) {
    const int device = AttachPad();
    SDL_Joystick* pad = Handle(device);
    // Half travel on the raw axis before the manager sees the controller.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    InputManager input(mDirs);
    // Two samples show that the resting value stays hidden for as long as the raw axis does not
    // change, not just on the first reading.
    input.SampleInputs();
    input.SampleInputs();
    EXPECT_EQ(input.GetRawGamepadInputState(0, 16), 0.0f);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    input.SampleInputs();
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 16), 1.0f);
    EXPECT_TRUE(input.GetRawGamepadInputWasPressed(0, 16));
    EXPECT_TRUE(input.AnyGamepadInput(0));
    // Unchanged raw value: the previous value holds, and it is no new input.
    input.SampleInputs();
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 16), 1.0f);
    EXPECT_TRUE(input.GetRawGamepadInputIsDown(0, 16));
    EXPECT_FALSE(input.AnyGamepadInput(0));
    EXPECT_EQ(input.GetRawGamepadInputState(0, 17), 0.0f);
}

TEST_F(ControllerTest, FourSlotsHotPlugAndOldSlotBack) {
    InputManager input(mDirs);
    // Adding goes by device index, while removal and lookup go by instance id. Indices shift when
    // a device disappears and instance ids do not, so the ids are kept here.
    std::vector<int> instances;
    for (int i = 0; i < 5; ++i) {
        const int device = AttachPad();
        instances.push_back(SDL_JoystickGetDeviceInstanceID(device));
        input.OnControllerAdded(device);
    }
    input.SampleInputs();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(input.IsGamepadConnected(slot));
        EXPECT_EQ(input.GetControllerIndex(instances[slot]), slot);
    }
    // The fifth found no slot.
    EXPECT_EQ(input.GetControllerIndex(instances[4]), -1);

    // A second add of an attached device changes nothing.
    input.OnControllerAdded(1);
    EXPECT_EQ(input.GetControllerIndex(instances[1]), 1);

    input.OnControllerRemoved(instances[0]);
    input.SampleInputs();
    // The freed slot stays empty: the other pads do not move down, and the fifth device, still
    // without a slot, is not given this one by the next sample.
    EXPECT_FALSE(input.IsGamepadConnected(0));
    EXPECT_EQ(Name(input, 0), "<none>");
    EXPECT_TRUE(input.IsGamepadConnected(1));
}

TEST_F(ControllerTest, HotPlugThroughTheEventPump) {
    InputManager input(mDirs);
    // ProcessEvent() is not handed a manager, so the one under test is made reachable through this
    // global.
    GameState::pInput = &input;
    const auto pump = [] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            ProcessEvent(&event);
        }
    };
    // Empties the queue first, so that the next pump deals with the events of the attach below.
    pump();
    const int device = AttachPad();
    const int instance = SDL_JoystickGetDeviceInstanceID(device);
    // Both the joystick and the game-controller forms of the added event arrive.
    pump();
    input.SampleInputs();
    EXPECT_TRUE(input.IsGamepadConnected(0));
    EXPECT_EQ(input.GetControllerIndex(instance), 0);
    // Two added events for one device must not fill two slots.
    EXPECT_FALSE(input.IsGamepadConnected(1));

    SDL_JoystickDetachVirtual(device);
    pump();
    input.SampleInputs();
    EXPECT_FALSE(input.IsGamepadConnected(0));
    // The manager is a local, so the global must not keep pointing at it. The checks above are
    // EXPECT_ rather than ASSERT_, so a failed one still gets here.
    GameState::pInput = nullptr;
}

TEST_F(ControllerTest, OverlayReadsReleasedAndReopensIntoRememberedSlots) {
    const int first = AttachPad();
    const int second = AttachPad();
    // Taken while both devices exist: once the first is detached, the second one's device index
    // drops from 1 to 0, but its instance id stays the same.
    const int secondInstance = SDL_JoystickGetDeviceInstanceID(second);
    InputManager input(mDirs);
    SDL_Joystick* pad = Handle(second);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    input.SampleInputs();
    EXPECT_TRUE(input.GetRawGamepadInputIsDown(1, 12));

    theSystemHelper.SetOverlayActive(true);
    input.SampleInputs();
    // With the overlay open the pad still counts as connected, yet its inputs read as released
    // even though button 0 is physically held.
    EXPECT_TRUE(input.IsGamepadConnected(1));
    EXPECT_EQ(input.GetRawGamepadInputState(1, 12), 0.0f);
    EXPECT_FALSE(input.AnyGamepadInput(1));

    // The first device goes away while the overlay is open; the second keeps its slot 1 when
    // everything is re-opened, although slot 0 is free.
    input.OnControllerRemoved(SDL_JoystickGetDeviceInstanceID(first));
    SDL_JoystickDetachVirtual(first);
    theSystemHelper.SetOverlayActive(false);
    input.SampleInputs();
    EXPECT_FALSE(input.IsGamepadConnected(0));
    EXPECT_EQ(input.GetControllerIndex(secondInstance), 1);
    // The button was never let go, so the re-opened device reports it as down again straight away.
    EXPECT_TRUE(input.GetRawGamepadInputIsDown(1, 12));
}

TEST_F(ControllerTest, PlainJoysticksOnlyWithTheLegacySwitch) {
    // An unknown joystick type with no mapping for its GUID, so SDL does not treat it as a game
    // controller and the legacy path is the one way into a slot.
    const int device = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 30, 1);
    {
        InputManager input(mDirs);
        input.SampleInputs();
        EXPECT_FALSE(input.IsGamepadConnected(0));
    }
    GameState::bAllowLegacyJoystick = true;
    InputManager input(mDirs);
    SDL_Joystick* stick = Handle(device);
    input.SampleInputs();
    ASSERT_TRUE(input.IsGamepadConnected(0));

    struct Case {
        int button;
        int id;
    };
    // Face buttons arrive in a different order from a game controller's: raw 0 is X (14) and raw 1
    // is A (12). Buttons 6 and 7 stand in for the triggers, and at both tested ends of the upper
    // range, 10 and 21, the id is the button plus 20.
    const Case cases[] = {{0, 14}, {1, 12}, {2, 13}, {3, 15}, {4, 8},   {5, 9},
                          {6, 16}, {7, 17}, {8, 5},  {9, 4},  {10, 30}, {21, 41}};
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualButton(stick, c.button, SDL_PRESSED);
        input.SampleInputs();
        EXPECT_TRUE(input.GetRawGamepadInputWasPressed(0, c.id)) << c.button;
        SDL_JoystickSetVirtualButton(stick, c.button, SDL_RELEASED);
    }
    // Buttons past 21 have no input id.
    SDL_JoystickSetVirtualButton(stick, 22, SDL_PRESSED);
    // The loop released button 21 without sampling, so the first sample takes in that release and
    // the second shows a quiet pad, with button 22 still held.
    input.SampleInputs();
    input.SampleInputs();
    EXPECT_FALSE(input.AnyGamepadInput(0));
    SDL_JoystickSetVirtualButton(stick, 22, SDL_RELEASED);

    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
    SDL_JoystickSetVirtualAxis(stick, 3, 32767);
    input.SampleInputs();
    // A diagonal hat position sets both of its directions at once, here up (0) and left (2).
    EXPECT_EQ(input.GetRawGamepadInputState(0, 0), 1.0f);
    EXPECT_EQ(input.GetRawGamepadInputState(0, 2), 1.0f);
    EXPECT_EQ(input.GetRawGamepadInputState(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 21), -1.0f);
    EXPECT_TRUE(input.AnyGamepadInput(0));
}

// The device has no hat and lacks axes 2 and 3, so reading must respect the counts it reports
// while the inputs it does have still work.
TEST_F(ControllerTest, PlainJoystickWithFewButtonsReadsOnlyThose) {
    GameState::bAllowLegacyJoystick = true;
    const int device = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    InputManager input(mDirs);
    SDL_Joystick* stick = Handle(device);
    SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    input.SampleInputs();
    EXPECT_EQ(input.GetRawGamepadInputState(0, 15), 1.0f);
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 19), -1.0f);
    EXPECT_FLOAT_EQ(input.GetRawGamepadInputState(0, 24), 1.0f);
}

TEST_F(ControllerTest, MappingFilesAndHintInTheirOrder) {
    struct Case {
        bool install;
        bool hint;
        bool user;
        std::string expected;
    };
    const Case cases[] = {
        {true, true, true, "User"},      {true, true, false, "Hint"},
        {true, false, false, "Install"}, {false, true, false, "<none>"},
        {false, true, true, "User"},     {false, false, false, "<none>"},
    };
    for (const Case& c : cases) {
        // The legacy switch is off, so the device gets a slot when a mapping for its GUID is in
        // force; the name in slot 0 then tells which source won.
        const int device = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
        const std::string guid = Guid(device);
        // Builds an SDL mapping line: GUID, name, then bindings such as a:b0 for A on button 0.
        // The lines for the files name Linux as their platform, so the expected results hold
        // there.
        const auto line = [&](const std::string& name, bool platform) {
            return guid + "," + name + ",a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1," +
                   (platform ? "platform:Linux," : "") + "\n";
        };
        TempDir install;
        TempDir user;
        if (c.install) {
            install.write("gamecontrollerdb.txt", "# installed\n" + line("Install", true));
        }
        if (c.user) {
            user.write("gamecontrollerdb.txt", line("User", true));
        }
        // The leading newline puts an empty line in front of the mapping, which must not spoil it.
        // The temporary string lives until the call ends, and SDL keeps its own copy.
        SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG,
                    c.hint ? ("\n" + line("Hint", false)).c_str() : "");
        {
            InputManager input(InputManager::MappingDirs{install.path(), user.path()});
            input.SampleInputs();
            EXPECT_EQ(Name(input, 0), c.expected) << c.install << c.hint << c.user;
        }
        // Detached after the manager is gone, so the next case finds just its own device and can
        // look in slot 0.
        SDL_JoystickDetachVirtual(device);
    }
}

}  // namespace

namespace {

// A device whose GUID is known before SDL's joystick subsystem starts: the same description
// always gives the same GUID.
int AttachHintPad() {
    SDL_VirtualJoystickDesc desc;
    // Clears the fields not set below, callbacks included, so SDL sees no stray pointers.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.vendor_id = 0x7e57;
    desc.product_id = 0x7001;
    desc.name = "Hint Pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

// Starts the joystick subsystem just long enough to read the GUID, which the hint must contain
// before the real start. It has to stop it again, or the later start would merely raise SDL's
// reference count.
std::string HintPadGuid() {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int device = AttachHintPad();
    const std::string guid = VirtualPads::Guid(device);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return guid;
}

// The hint given in the environment, as players give it: SDL reads it when its joystick
// subsystem starts, so the start is held as the game holds it.
TEST(InputManagerMappingHint, EnvironmentHintKeepsItsPlaceAmongTheMappingFiles) {
    // If the subsystem were already running, the starts below would not initialise it anew and the
    // environment hint would not be read at that point.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    const std::string guid = HintPadGuid();
    const auto line = [&](const std::string& name) {
        return guid + "," + name + ",a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    };
    const std::string hint = line("Hint");
    struct Case {
        bool install;
        bool user;
        std::string expected;
    };
    const Case cases[] = {
        {false, false, "<none>"},
        {true, false, "Hint"},
        {true, true, "User"},
        {false, true, "User"},
    };
    for (const Case& c : cases) {
        TempDir install;
        TempDir user;
        if (c.install) {
            install.write("gamecontrollerdb.txt", line("Install"));
        }
        if (c.user) {
            user.write("gamecontrollerdb.txt", line("User"));
        }
        ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", hint.c_str(), 1), 0);
        InputManager::HoldBackMappingHint();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        InputManager::RestoreMappingHint();
        // "-copymappings" still finds the hint.
        const char* restored = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG);
        EXPECT_EQ(std::string(restored != nullptr ? restored : ""), hint);
        const int device = AttachHintPad();
        {
            InputManager input(InputManager::MappingDirs{install.path(), user.path()});
            input.SampleInputs();
            std::string name = "<none>";
            input.GetGamepadName(0, name);
            EXPECT_EQ(name, c.expected) << c.install << c.user;
        }
        SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        // Resetting a hint returns it to the environment's value, so the variable has to be unset
        // first.
        SDL_ResetHint(SDL_HINT_GAMECONTROLLERCONFIG);
    }
}

}  // namespace
