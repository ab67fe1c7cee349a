#pragma once
// What the screens' GL tests share: the build's UI package files, a key-driven shell, a reset of
// the button maps, the UI's frame drawn as the game draws it, and pixel counts over rectangles of
// that frame. No GoogleTest here, so the tests keep their checks in their own bodies.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "system/InputManager.h"
#include "tests/common/FramebufferCapture.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/manager/VantorelleUI.h"

// The folder the build unpacked a content package into.
inline std::filesystem::path BuiltPackageRoot(const char* package) {
    return std::filesystem::path(VT_BINARY_DIR) / "content" / "packages" / package;
}

// One file the build made for a content package, by its path in the package; false, leaving
// `bytes` empty, when there is none.
inline bool ReadBuiltFile(const char* package, const std::string& path, std::string* bytes) {
    bytes->clear();
    std::ifstream in(BuiltPackageRoot(package) / path, std::ios::binary);
    if (!in.good()) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Every file the build made for the named content packages, by its game path.
inline std::map<std::string, std::string> BuiltPackages(
    std::initializer_list<const char*> packages) {
    std::map<std::string, std::string> files;
    for (const char* package : packages) {
        const std::filesystem::path root = BuiltPackageRoot(package);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[std::filesystem::relative(entry.path(), root).generic_string()] = std::string(
                    std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    return files;
}

// The UI packages' scenes, pictures and menu files.
inline std::map<std::string, std::string> BuiltUiContent() {
    return BuiltPackages({"ui-win", "ui"});
}

// A shell whose input manager the test feeds with key events.
class KeyShell : public ScreenShell {
public:
    InputManager input;

    const InputManager* Input() override { return &input; }
};

// The same shell, installed for as long as it lives.
class InstalledKeyShell final : public KeyShell {
public:
    InstalledKeyShell() = default;

private:
    const ScreenShell::Installation mInstalled{this};
};

// A shell that also reads the menu input from Return and the arrow keys.
class MenuKeyShell final : public KeyShell {
public:
    MenuInput ReadMenuInput() override {
        MenuInput menu;
        menu.start[0] = menu.start[1] = input.GetRawKeyWasPressed(13);
        menu.vertical[0] = input.GetRawKeyWasPressed(38)   ? 1
                           : input.GetRawKeyWasPressed(40) ? -1
                                                           : 0;
        return menu;
    }
};

// UI frames driven by a key shell: each frame samples the shell's keys, then updates the UI with
// the pads given (both players', as the update takes them).
class KeyFrames final {
public:
    KeyFrames(KeyShell* shell, VantorelleUI* ui, ZInput* pads)
        : mShell(shell), mUi(ui), mPads(pads) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            mShell->input.SampleInputs();
            mUi->Update(mPads, true);
        }
    }
    // The key held down for `held` frames, then let up for `after`.
    void Press(int key, int held, int after = 3) {
        mShell->input.OnKeyDown(key, false);
        Frames(held);
        mShell->input.OnKeyUp(key, false);
        Frames(after);
    }

private:
    KeyShell* mShell;
    VantorelleUI* mUi;
    ZInput* mPads;
};

// Both players' keyboard and pad maps and macros emptied, keys shared out as at start: the
// maps are global, so a screen that binds keys leaves none behind for the next test.
inline void ResetButtonMaps() {
    for (int i = 0; i < 2; ++i) {
        DefaultButtons::ClearKeyboardButtonMap(i);
        DefaultButtons::ClearGamepadButtonMap(i);
        for (int slot = 0; slot < Controller::kNumMacros; ++slot) {
            Controller::ClearMacro(i, slot);
            Controller::ClearMacroKeyboard(i, slot);
        }
    }
    Controller::AssignKeyToPlayer({0, 1});
}

// Two UI passes, as the game's frame draws them, read back from the window.
inline CapturedPixels DrawUi(VantorelleUI* ui) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ui->SubmitDrawCommands(nullptr);
    ui->SubmitDrawCommands(nullptr);
    return ReadWindowPixels(0, 0, 1280, 720);
}

// Pixels of exactly `rgb` in the rectangle.
inline int CountColour(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += frame.RGB(x, y) == rgb ? 1 : 0;
        }
    }
    return n;
}

// Pixels within `tolerance` of `rgb` in every channel: edges of text blend with what is under.
inline int CountNear(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb,
                     int tolerance) {
    const auto channel = [](uint32_t c, int shift) {
        return static_cast<int>((c >> shift) & 0xFFu);
    };
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = frame.RGB(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                near = near && std::abs(channel(c, shift) - channel(rgb, shift)) <= tolerance;
            }
            n += near ? 1 : 0;
        }
    }
    return n;
}
