#pragma once
// Raw input: 225 keyboard keys (virtual-key numbering), the mouse, and four game-controller slots
// of 42 analog inputs (0..1, stick axes -1..1; down at 0.5 or more). SDL events write pending
// state; SampleInputs, once per frame, makes it the current state, keeps the previous frame's for
// edges and polls the controllers. The manager owns the controller stack: the mapping database,
// the four slots and hot-plugging. One instance, GameState::pInput. Main thread only; SDL's
// joystick and game-controller subsystems must be up for controllers to appear.

#include <map>
#include <memory>
#include <string>
#include <utility>

class InputManager final {
public:
    static constexpr int kNumKeys = 225;
    static constexpr int kNumMouseButtons = 3;
    static constexpr int kNumGamepads = 4;
    static constexpr int kNumGamepadInputs = 42;

    // Key ids: Windows-style virtual-key numbers 0-224. 0 is what a key without a translation
    // reports; no key translates to 223, so a binding holding it is unmapped; 224 is no key.
    enum KeyId : int {
        kKeyInvalid = 0,
        kKeyUnmapped = 223,
        kKeyNone = 224,
    };

    // Gamepad input ids. Not named here: 6/7 stick buttons, 8/9 shoulders, 12-15 A B X Y,
    // 26-29 right stick left/right/down/up, 31-41 further plain-joystick buttons; 10, 11 unused.
    enum GamepadInputId : int {
        kPadUp = 0,
        kPadDown = 1,
        kPadLeft = 2,
        kPadRight = 3,
        kPadStart = 4,
        kPadBack = 5,
        kPadLeftTrigger = 16,
        kPadRightTrigger = 17,
        kPadLeftStickX = 18,
        kPadLeftStickY = 19,
        kPadRightStickX = 20,
        kPadRightStickY = 21,
        kPadLeftStickLeft = 22,
        kPadLeftStickRight = 23,
        kPadLeftStickDown = 24,
        kPadLeftStickUp = 25,
        kPadGuide = 30,
        // A binding without an input; no control drives it.
        kPadUnmapped = 10,
        // The invalid input of a binding; no control drives it.
        kPadInvalid = 40,
        // No input (a search that found nothing).
        kPadNone = 41,
    };

    // Where the two "gamecontrollerdb.txt" files are looked for.
    struct MappingDirs {
        std::string installDir;
        std::string userDir;
    };

    // The game's manager: mapping files from the install and user data directories.
    InputManager();
    // Mapping files from `dirs` (tests).
    explicit InputManager(const MappingDirs& dirs);
    // Closes every controller slot.
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    void OnKeyDown(int key, bool right);
    void OnKeyUp(int key, bool right);
    void OnMouseMove(int x, int y);
    void OnMouseButtonDown(int button);
    void OnMouseButtonUp(int button);
    void OnMouseWheelMove(int amount);
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(int instanceId);
    // SDL keycode to key id; 0 for keys the map does not know.
    int TranslateKeyCode(int sdlKeycode) const;

    void SampleInputs();
    // Every key, mouse and gamepad value (current, previous, pending) and the any-input flags to 0.
    void ClearInputs();
    void Enable(bool on) { mEnabled = on; }

    int GetRawKeyState(int key) const;
    bool GetRawKeyWasPressed(int key) const;
    bool GetRawKeyWasReleased(int key) const;
    // Down in this frame and the previous one (a key pressed in this frame is not yet held).
    bool GetRawKeyIsDown(int key) const;
    std::pair<float, float> GetMousePos() const { return {mMouseX, mMouseY}; }
    std::pair<float, float> GetMousePosDelta() const;
    float GetMouseWheelDelta() const { return mWheel; }
    int GetMouseButtonState(int button) const;
    bool GetMouseButtonWasPressed(int button) const;
    bool GetMouseButtonWasReleased(int button) const;

    // Current value; 0 when the slot is not connected or the id is out of range.
    float GetRawGamepadInputState(int slot, int id) const;
    bool GetRawGamepadInputIsDown(int slot, int id) const;
    bool GetRawGamepadInputWasPressed(int slot, int id) const;
    bool GetRawGamepadInputWasReleased(int slot, int id) const;
    // A d-pad direction and the same left-stick direction (0-25, 1-24, 2-22, 3-23) map to each
    // other; any other id is returned unchanged.
    static int GetGamepadDirectionEquivalent(int id);
    static bool IsDpadDirection(int id) { return id < 4; }
    bool IsGamepadConnected(int slot) const;
    // A key went down since the previous sample, or a connected controller had button input.
    bool AnyInput() const;
    bool AnyInputButtonsOnly() const { return AnyInput(); }
    bool AnyGamepadInput(int slot) const;
    bool AnyGamepadInputButtonsOnly(int slot) const { return AnyGamepadInput(slot); }
    // False when the slot has no name; else the name.
    bool GetGamepadName(int slot, std::string& name) const;

    // Controller stack.
    void OpenController(int deviceIndex);
    // Negative or too large slot numbers are ignored.
    void CloseController(int slot);
    // Slot of an in-use controller with that instance id, or -1.
    int GetControllerIndex(int instanceId) const;
    // Traces every change since the previous sample.
    void Test() const;

    // SDL adds the mappings of the SDL_GAMECONTROLLERCONFIG hint (the environment) by itself when
    // its joystick subsystem starts, ranked above every mapping added later, so neither mapping
    // file could replace them and they would apply without the installed file. Hold the hint
    // back across that start and restore it afterwards: the manager then adds it in its place,
    // and the hint reads as before for everyone else.
    static void HoldBackMappingHint();
    static void RestoreMappingHint();

private:
    struct Gamepad;

    static bool ValidKey(int key) { return key >= 0 && key < kNumKeys; }
    static bool ValidButton(int button) { return button >= 0 && button < kNumMouseButtons; }
    static bool ValidPadInput(int slot, int id);
    void PlatformInit(const MappingDirs& dirs);
    void PlatformShutdown();
    void InitializeSDLControllerStack(const MappingDirs& dirs);
    void InitPlatformKeyMap();
    void PlatformUpdateGamepadStates();
    void ReadGameController(int slot);
    void ReadPlainJoystick(int slot);
    void SetPendingKey(int key, bool right, int state);

    bool mEnabled = true;
    int mKeys[kNumKeys] = {};
    int mPrevKeys[kNumKeys] = {};
    int mPendingKeys[kNumKeys] = {};
    bool mKeyDownPending = false;
    bool mKeyWentDown = false;
    int mButtons[kNumMouseButtons] = {};
    int mPrevButtons[kNumMouseButtons] = {};
    int mPendingButtons[kNumMouseButtons] = {};
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    float mPrevMouseX = 0.0f;
    float mPrevMouseY = 0.0f;
    float mPendingMouseX = 0.0f;
    float mPendingMouseY = 0.0f;
    float mWheel = 0.0f;
    float mPendingWheel = 0.0f;
    float mGamepad[kNumGamepads][kNumGamepadInputs] = {};
    float mPrevGamepad[kNumGamepads][kNumGamepadInputs] = {};
    bool mConnected[kNumGamepads] = {};
    bool mAnyGamepadInput[kNumGamepads] = {};
    // The platform overlay was open at the last poll; its closing re-opens every controller.
    bool mOverlayWasOpen = false;
    std::map<int, int> mKeyMap;
    std::unique_ptr<Gamepad> mGamepads[kNumGamepads];
};
