#include "system/InputManager.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

// TODO: minimal raw input: keyboard, mouse and the key map are complete; the controller stack
// (mapping database, four slots, hot-plugging, polling) comes with the raw-input work, so every
// controller slot reads as not connected.

namespace {
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kLeftControl = 162;
constexpr int kRightControl = 163;
}  // namespace

InputManager::InputManager() {
    InitPlatformKeyMap();
}

InputManager::~InputManager() = default;

void InputManager::InitPlatformKeyMap() {
    // emplace keeps the first entry for a key, as the table is written.
    const std::pair<int, int> fixed[] = {
        {SDLK_CANCEL, 3},         {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
        {SDLK_CLEAR, 12},         {SDLK_RETURN, 13},        {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},        {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},          {SDLK_RALT, 18},          {SDLK_PAUSE, 19},
        {SDLK_CAPSLOCK, 20},      {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
        {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},      {SDLK_END, 35},
        {SDLK_HOME, 36},          {SDLK_LEFT, 37},          {SDLK_UP, 38},
        {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},          {SDLK_SELECT, 41},
        {SDLK_EXECUTE, 43},       {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},        {SDLK_HELP, 47},          {SDLK_LGUI, 91},
        {SDLK_RGUI, 92},          {SDLK_APPLICATION, 93},   {SDLK_SLEEP, 95},
        {SDLK_KP_0, 96},          {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
        {SDLK_KP_DIVIDE, 108},    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},
        {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},   {SDLK_SEMICOLON, 186},
        {SDLK_PLUS, 187},         {SDLK_COMMA, 188},        {SDLK_LESS, 189},
        {SDLK_PERIOD, 190},       {SDLK_SLASH, 191},        {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220},    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    };
    for (const auto& entry : fixed) {
        mKeyMap.emplace(entry.first, entry.second);
    }
    const int keypad[] = {SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
                          SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 9; ++i) {
        mKeyMap.emplace(keypad[i], 97 + i);
    }
    const int functionKeys[] = {SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,
                                SDLK_F7,  SDLK_F8,  SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12,
                                SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16, SDLK_F17, SDLK_F18,
                                SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
    for (int i = 0; i < 24; ++i) {
        mKeyMap.emplace(functionKeys[i], 112 + i);
    }
    for (int i = 0; i < 10; ++i) {
        mKeyMap.emplace(SDLK_0 + i, 48 + i);
    }
    for (int i = 0; i < 26; ++i) {
        mKeyMap.emplace(SDLK_a + i, 65 + i);
    }
}

int InputManager::TranslateKeyCode(int sdlKeycode) const {
    const auto it = mKeyMap.find(sdlKeycode);
    return it == mKeyMap.end() ? 0 : it->second;
}

void InputManager::SetPendingKey(int key, bool right, int state) {
    if (key == kShift) {
        mPendingKeys[right ? kRightShift : kLeftShift] = state;
    } else if (key == kControl) {
        mPendingKeys[right ? kRightControl : kLeftControl] = state;
    } else if (ValidKey(key)) {
        mPendingKeys[key] = state;
    }
}

void InputManager::OnKeyDown(int key, bool right) {
    mKeyDownPending = true;
    SetPendingKey(key, right, 1);
}

void InputManager::OnKeyUp(int key, bool right) {
    SetPendingKey(key, right, 0);
}

void InputManager::OnMouseMove(int x, int y) {
    mPendingMouseX = static_cast<float>(x);
    mPendingMouseY = static_cast<float>(y);
}

void InputManager::OnMouseButtonDown(int button) {
    if (ValidButton(button)) {
        mPendingButtons[button] = 1;
    }
}

void InputManager::OnMouseButtonUp(int button) {
    if (ValidButton(button)) {
        mPendingButtons[button] = 0;
    }
}

void InputManager::OnMouseWheelMove(int amount) {
    mPendingWheel = static_cast<float>(amount);
}

void InputManager::OnControllerAdded(int /*deviceIndex*/) {}
void InputManager::OnControllerRemoved(int /*instanceId*/) {}

void InputManager::ClearInputs() {
    std::memset(mKeys, 0, sizeof mKeys);
    std::memset(mPrevKeys, 0, sizeof mPrevKeys);
    std::memset(mPendingKeys, 0, sizeof mPendingKeys);
    std::memset(mButtons, 0, sizeof mButtons);
    std::memset(mPrevButtons, 0, sizeof mPrevButtons);
    std::memset(mPendingButtons, 0, sizeof mPendingButtons);
    mMouseX = mMouseY = mPrevMouseX = mPrevMouseY = mPendingMouseX = mPendingMouseY = 0.0f;
    mWheel = mPendingWheel = 0.0f;
    std::memset(mGamepad, 0, sizeof mGamepad);
    std::memset(mPrevGamepad, 0, sizeof mPrevGamepad);
    std::fill(std::begin(mAnyGamepadInput), std::end(mAnyGamepadInput), false);
}

void InputManager::SampleInputs() {
    if (!mEnabled) {
        ClearInputs();
        return;
    }
    std::memcpy(mPrevKeys, mKeys, sizeof mKeys);
    std::memcpy(mPrevButtons, mButtons, sizeof mButtons);
    std::memcpy(mPrevGamepad, mGamepad, sizeof mGamepad);
    mPrevMouseX = mMouseX;
    mPrevMouseY = mMouseY;
    std::memcpy(mKeys, mPendingKeys, sizeof mKeys);
    std::memcpy(mButtons, mPendingButtons, sizeof mButtons);
    mMouseX = mPendingMouseX;
    mMouseY = mPendingMouseY;
    mWheel = mPendingWheel;
    mPendingWheel = 0.0f;
    std::fill(std::begin(mConnected), std::end(mConnected), false);
    std::fill(std::begin(mAnyGamepadInput), std::end(mAnyGamepadInput), false);
    mKeyWentDown = mKeyDownPending;
    mKeyDownPending = false;
}

int InputManager::GetRawKeyState(int key) const {
    return ValidKey(key) ? mKeys[key] : 0;
}

bool InputManager::GetRawKeyWasPressed(int key) const {
    return ValidKey(key) && mPrevKeys[key] == 0 && mKeys[key] != 0;
}

bool InputManager::GetRawKeyWasReleased(int key) const {
    return ValidKey(key) && mPrevKeys[key] != 0 && mKeys[key] == 0;
}

bool InputManager::GetRawKeyIsDown(int key) const {
    return ValidKey(key) && mPrevKeys[key] != 0 && mKeys[key] != 0;
}

int InputManager::GetMouseButtonState(int button) const {
    return ValidButton(button) ? mButtons[button] : 0;
}

bool InputManager::GetMouseButtonWasPressed(int button) const {
    return ValidButton(button) && mPrevButtons[button] == 0 && mButtons[button] != 0;
}

bool InputManager::GetMouseButtonWasReleased(int button) const {
    return ValidButton(button) && mPrevButtons[button] != 0 && mButtons[button] == 0;
}

float InputManager::GetRawGamepadInputState(int slot, int id) const {
    if (!IsGamepadConnected(slot) || id < 0 || id >= kNumGamepadInputs) {
        return 0.0f;
    }
    return mGamepad[slot][id];
}

bool InputManager::IsGamepadConnected(int slot) const {
    return slot >= 0 && slot < kNumGamepads && mConnected[slot];
}

bool InputManager::AnyInput() const {
    if (mKeyWentDown) {
        return true;
    }
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        if (mConnected[slot] && mAnyGamepadInput[slot]) {
            return true;
        }
    }
    return false;
}
