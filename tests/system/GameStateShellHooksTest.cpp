/*
 * Checks that, once installed, the shell's hooks read GameState's flags and video mode when
 * called, and that copying text through them leaves the clipboard switch alone.
 */
#include "system/GameStateShellHooks.h"

#include <gtest/gtest.h>

#include "system/GameStateCommandLine.h"
#include "system/GameStateVideo.h"

namespace {

struct SwitchCase {
    const char* name;
    bool* flag;
    bool (*hook)();
};

}  // namespace

TEST(GameStateShellHooks, SwitchesAndVideoModeComeFromGameState) {
    GameStateShellHooks::Install();
    const SwitchCase cases[] = {
        {"legacy joystick", &GameState::bAllowLegacyJoystick,
         [] { return ShellSystemHooks::Get().AllowLegacyJoystick(); }},
        {"high DPI off", &GameState::bDisableHighDPI,
         [] { return ShellRenderHooks::Get().DisableHighDPI(); }},
    };
    for (const SwitchCase& c : cases) {
        const bool saved = *c.flag;
        // Each flag changes after Install, so a hook that kept the value from installation would
        // fail for one of the two.
        for (const bool value : {true, false}) {
            *c.flag = value;
            EXPECT_EQ(c.hook(), value) << c.name;
        }
        *c.flag = saved;
    }
    // Compares addresses: an equal copy of the mode would not pass.
    EXPECT_EQ(&ShellRenderHooks::Get().CurrentVideoModeInfo(), &GameState::currentVideoModeInfo);
}

TEST(GameStateShellHooks, ImportantTextLeavesTheClipboardSwitchAsItWas) {
    GameStateShellHooks::Install();
    const bool saved = GameState::bCopyImportantTextToClipboard;
    for (const bool value : {true, false}) {
        GameState::bCopyImportantTextToClipboard = value;
        ShellSystemHooks::Get().CopyImportantTextToClipboard("diagnostic");
        // Checked for both values, so a hook that forced the switch either way would show.
        EXPECT_EQ(GameState::bCopyImportantTextToClipboard, value);
    }
    GameState::bCopyImportantTextToClipboard = saved;
}
