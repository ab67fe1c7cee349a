#pragma once
// Raw input: 225 keyboard keys (virtual-key numbering), the mouse, and four game-controller slots
// of 42 analog inputs. SDL events write pending state; SampleInputs, once per frame, makes it the
// current state and keeps the previous frame's for edges. One instance, GameState::pInput.
// Main thread only.

#include <map>

class InputManager final {
public:
    static constexpr int kNumKeys = 225;
    static constexpr int kNumMouseButtons = 3;
    static constexpr int kNumGamepads = 4;
    static constexpr int kNumGamepadInputs = 42;

    InputManager();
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
    void ClearInputs();
    void Enable(bool on) { mEnabled = on; }

    int GetRawKeyState(int key) const;
    bool GetRawKeyWasPressed(int key) const;
    bool GetRawKeyWasReleased(int key) const;
    // Down in this frame and the previous one.
    bool GetRawKeyIsDown(int key) const;
    float GetMouseX() const { return mMouseX; }
    float GetMouseY() const { return mMouseY; }
    float GetMouseWheelDelta() const { return mWheel; }
    int GetMouseButtonState(int button) const;
    bool GetMouseButtonWasPressed(int button) const;
    bool GetMouseButtonWasReleased(int button) const;
    float GetRawGamepadInputState(int slot, int id) const;
    bool IsGamepadConnected(int slot) const;
    // A key went down since the previous sample, or a connected controller had input.
    bool AnyInput() const;

private:
    static bool ValidKey(int key) { return key >= 0 && key < kNumKeys; }
    static bool ValidButton(int button) { return button >= 0 && button < kNumMouseButtons; }
    void InitPlatformKeyMap();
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
    std::map<int, int> mKeyMap;
};
