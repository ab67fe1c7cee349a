/*
 * Supplies a scene double and a gtest fixture that turn simulated device changes into ZInput
 * values. SetUp resets the bindings, installs the scene, attaches both pads and then builds the
 * InputManager. After that a test changes keys, buttons or axes, calls Frame to take them in, and
 * calls Sample to convert them for one player. The maps, macros and assignments are reached
 * through static Controller calls and outlast a fixture, which is why TearDown resets them as
 * well.
 */
#pragma once
// Drives the controls through the shell's raw input: an InputManager fed synthetic key events and
// two SDL virtual game controllers (player 1 on slot 0, player 2 on slot 1), with a fake scene
// installed. Every test starts from the start-up maps and assignment with empty macros, and
// leaves them so.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/ControllerSceneQueries.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "system/InputManager.h"
#include "tests/common/TempDir.h"
#include "tests/system/VirtualPads.h"

class FakeControllerScene final : public ControllerSceneQueries {
public:
    bool HasScene() const override { return hasScene; }
    int GetSceneState() const override { return sceneState; }
    bool IsPaused() const override { return paused; }
    bool IsViewActive(const std::string& view) const override {
        for (const std::string& active : views) {
            if (active == view) {
                return true;
            }
        }
        return false;
    }
    // The first entry with a matching key wins. On a miss value is left as it was, so a caller's
    // preset default survives.
    bool GetGameOption(const std::string& key, std::string* value) const override {
        for (const auto& option : options) {
            if (option.first == key) {
                *value = option.second;
                return true;
            }
        }
        return false;
    }
    bool IsTypingModeEnabled() const override { return typing; }
    bool IsEnteringAWord() const override { return enteringWord; }
    bool HandleSOCDLikeHitbox() const override { return socdLikeHitbox; }
    void SendBannerMessage(const std::string& view, const std::string& banner,
                           const std::string& text) override {
        // Joining with '|' lets a test compare one string: view "a", banner "b" and text "c" are
        // recorded as "a|b|c".
        banners.push_back(view + "|" + banner + "|" + text);
    }

    bool hasScene = true;
    // A fight by default.
    int sceneState = 4;
    bool paused = false;
    std::vector<std::string> views;
    std::vector<std::pair<std::string, std::string>> options;
    bool typing = false;
    bool enteringWord = false;
    bool socdLikeHitbox = false;
    std::vector<std::string> banners;
};

inline void ResetControllerToStartup() {
    for (int i = 0; i < 2; ++i) {
        // Clearing puts the default bindings back; it does not leave the map empty.
        DefaultButtons::ClearKeyboardButtonMap(i);
        DefaultButtons::ClearGamepadButtonMap(i);
        for (int slot = 0; slot < Controller::kNumMacros; ++slot) {
            Controller::ClearMacro(i, slot);
            Controller::ClearMacroKeyboard(i, slot);
        }
    }
    // The position is the player and the number is the device, so {1, 0} would swap the two
    // players' keyboards.
    Controller::AssignKeyToPlayer({0, 1});
    Controller::AssignPadToPlayer({0, 1});
    Controller::SetRemoteMultiP2Mode(false);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetControllerToStartup();
        mInstalled.emplace(&mScene);
        mHandles[0] = mPads.Handle(mPads.AttachPad());
        mHandles[1] = mPads.Handle(mPads.AttachPad());
        mInput =
            std::make_unique<InputManager>(InputManager::MappingDirs{mDirs.path(), mDirs.path()});
        mInput->SampleInputs();
        ASSERT_TRUE(mInput->IsGamepadConnected(0));
        ASSERT_TRUE(mInput->IsGamepadConnected(1));
        // Both players' previous inputs start from nothing held.
        Sample(0);
        Sample(1);
    }
    void TearDown() override {
        // The manager goes before the pads, which live until the fixture itself is destroyed.
        mInput.reset();
        ResetControllerToStartup();
        mInstalled.reset();
    }

    void KeyDown(int key) { mInput->OnKeyDown(key, false); }
    void KeyUp(int key) { mInput->OnKeyUp(key, false); }
    // Only changes the virtual pad; the new state shows in Sample after the next Frame.
    void Button(int slot, int button, bool down) {
        SDL_JoystickSetVirtualButton(mHandles[slot], button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // The value has to fit -32768 to 32767, because the cast to Sint16 would change anything
    // larger.
    void Axis(int slot, int axis, int value) {
        SDL_JoystickSetVirtualAxis(mHandles[slot], axis, static_cast<Sint16>(value));
    }
    // Takes the pending key and pad state as this frame's.
    void Frame() { mInput->SampleInputs(); }
    ZInput Sample(int player) {
        ZInput out;
        // A non-fatal check, so a failed read marks the test and still returns a ZInput.
        EXPECT_TRUE(Controller::GetZInput(mInput.get(), player, out)) << "player " << player;
        return out;
    }
    // A frame, then player's sampled input.
    ZInput FrameAndSample(int player) {
        Frame();
        return Sample(player);
    }

    VirtualPads mPads;
    TempDir mDirs;
    SDL_Joystick* mHandles[2] = {};
    std::unique_ptr<InputManager> mInput;
    FakeControllerScene mScene;
    // Optional so that installing can wait for SetUp. Declared after mScene, so it is destroyed
    // first even if TearDown never ran.
    std::optional<ControllerSceneQueries::Installation> mInstalled;
};
