// The device-independent half of the raw input: pending and sampled key and mouse state and the
// queries. The controller stack and the key map live in InputManager_Posix.cpp.
#include "system/InputManager.h"

#include <algorithm>
#include <cstring>

#include "system/ZOutput.h"

namespace {
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kLeftShift = 160;
constexpr int kRightShift = 161;
constexpr int kLeftControl = 162;
constexpr int kRightControl = 163;
constexpr float kDownThreshold = 0.5f;
}  // namespace

// Shift and Control arrive as one id plus a side and are stored under the sided ids only: key 16
// with right set goes to 161. Entries 16 and 17 are not written here, so queries must use 160 to
// 163. Ids outside 0 to 224 are dropped.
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
    // Remembers a key that goes down and up between two samples. The key array then holds only the
    // up state, so AnyInput notices such a tap while GetRawKeyWasPressed does not.
    mKeyDownPending = true;
    SetPendingKey(key, right, 1);
}

void InputManager::OnKeyUp(int key, bool right) {
    SetPendingKey(key, right, 0);
}

void InputManager::OnMouseMove(int x, int y) {
    // Each event replaces the last, so a sample sees only the newest position.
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

// The pending state goes too, or the next sample would bring a held key straight back. A key still
// held then reads as up until another down event arrives. Controllers stay open and connected.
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
    // Events still write pending state while the manager is disabled, so each sample wipes it. The
    // controllers are not polled in that time.
    if (!mEnabled) {
        ClearInputs();
        return;
    }
    // The previous state must be saved before the current one is overwritten; the other way round
    // both would be equal and no press or release would show.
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
    // A wheel has no release event, so its amount is zeroed once taken, or one turn would repeat
    // in every later frame.
    mPendingWheel = 0.0f;
    // Controllers are polled here and have no pending copy, so this must follow the copy into
    // mPrevGamepad.
    PlatformUpdateGamepadStates();
    // Hands the flag over and resets it, so a down event counts for one sample only.
    mKeyWentDown = mKeyDownPending;
    mKeyDownPending = false;
}

int InputManager::GetRawKeyState(int key) const {
    return ValidKey(key) ? mKeys[key] : 0;
}

// For a key sampled as 0, 1, 1, 0, this is true at the second sample, GetRawKeyIsDown at the third
// and GetRawKeyWasReleased at the fourth.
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

// Movement between the last two samples: from (100, 50) to (104, 47) gives (4, -3).
std::pair<float, float> InputManager::GetMousePosDelta() const {
    return {mMouseX - mPrevMouseX, mMouseY - mPrevMouseY};
}

// The queries call this first because mConnected and mGamepad are indexed with the same numbers,
// and a bad one would read outside the arrays.
bool InputManager::ValidPadInput(int slot, int id) {
    return slot >= 0 && slot < kNumGamepads && id >= 0 && id < kNumGamepadInputs;
}

float InputManager::GetRawGamepadInputState(int slot, int id) const {
    if (!ValidPadInput(slot, id) || !mConnected[slot]) {
        return 0.0f;
    }
    return mGamepad[slot][id];
}

// The signed value is compared, so a stick axis at -1 is not down; the stick directions have ids
// of their own.
bool InputManager::GetRawGamepadInputIsDown(int slot, int id) const {
    return ValidPadInput(slot, id) && mConnected[slot] && mGamepad[slot][id] >= kDownThreshold;
}

// Going from 0.4 to 0.5 is a press; going from 0.5 to 0.9 is not, because the input already
// counted as down.
bool InputManager::GetRawGamepadInputWasPressed(int slot, int id) const {
    return ValidPadInput(slot, id) && mConnected[slot] && mPrevGamepad[slot][id] < kDownThreshold &&
           mGamepad[slot][id] >= kDownThreshold;
}

// A slot that is no longer connected reports no release, since the connection test fails first.
bool InputManager::GetRawGamepadInputWasReleased(int slot, int id) const {
    return ValidPadInput(slot, id) && mConnected[slot] &&
           mPrevGamepad[slot][id] >= kDownThreshold && mGamepad[slot][id] < kDownThreshold;
}

// The mapping is its own inverse: 0 gives 25, and 25 gives 0 again.
int InputManager::GetGamepadDirectionEquivalent(int id) {
    switch (id) {
        case kPadUp:
            return kPadLeftStickUp;
        case kPadDown:
            return kPadLeftStickDown;
        case kPadLeft:
            return kPadLeftStickLeft;
        case kPadRight:
            return kPadLeftStickRight;
        case kPadLeftStickUp:
            return kPadUp;
        case kPadLeftStickDown:
            return kPadDown;
        case kPadLeftStickLeft:
            return kPadLeft;
        case kPadLeftStickRight:
            return kPadRight;
        default:
            return id;
    }
}

bool InputManager::IsGamepadConnected(int slot) const {
    return slot >= 0 && slot < kNumGamepads && mConnected[slot];
}

// Mouse buttons, movement and the wheel do not count.
bool InputManager::AnyInput() const {
    if (mKeyWentDown) {
        return true;
    }
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        if (AnyGamepadInput(slot)) {
            return true;
        }
    }
    return false;
}

bool InputManager::AnyGamepadInput(int slot) const {
    return IsGamepadConnected(slot) && mAnyGamepadInput[slot];
}

// Works from the edge queries, so a held key or button prints nothing. A second call before the
// next sample prints the same lines again.
void InputManager::Test() const {
    for (int key = 0; key < kNumKeys; ++key) {
        if (GetRawKeyWasPressed(key)) {
            ZOutputFunc("Key Pressed: 0x%x\n", key);
        }
        if (GetRawKeyWasReleased(key)) {
            ZOutputFunc("Key Released: 0x%x\n", key);
        }
    }
    for (int button = 0; button < kNumMouseButtons; ++button) {
        if (GetMouseButtonWasPressed(button)) {
            ZOutputFunc("MouseButton Pressed: 0x%x\n", button);
        }
        if (GetMouseButtonWasReleased(button)) {
            ZOutputFunc("MouseButton Released: 0x%x\n", button);
        }
    }
    if (mWheel != 0.0f) {
        ZOutputFunc("MouseWheel: %f\n", static_cast<double>(mWheel));
    }
    for (int slot = 0; slot < kNumGamepads; ++slot) {
        for (int id = 0; id < kNumGamepadInputs; ++id) {
            if (GetRawGamepadInputWasPressed(slot, id)) {
                ZOutputFunc("Gamepad[%d] input pressed: %d\n", slot, id);
            }
            if (GetRawGamepadInputWasReleased(slot, id)) {
                ZOutputFunc("Gamepad[%d] input released: %d\n", slot, id);
            }
        }
    }
}
