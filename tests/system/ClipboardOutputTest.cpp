/*
 * Checks when text reaches the SDL clipboard: the global switch or the call's own force argument
 * is enough, and with both off the old content stays.
 */
#include "system/ClipboardOutput.h"

#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

#include "system/GameStateCommandLine.h"

namespace {

std::string Clipboard() {
    char* text = SDL_GetClipboardText();
    // SDL hands over memory the caller must free, so the text is copied first; null becomes an
    // empty string.
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

TEST(ClipboardOutput, CopiesOnlyWhenSwitchedOnOrForced) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("before"), 0);
    GameState::bCopyImportantTextToClipboard = false;

    CopyTextToClipboard("ignored", false);
    EXPECT_EQ(Clipboard(), "before");
    CopyTextToClipboard("forced", true);
    EXPECT_EQ(Clipboard(), "forced");
    GameState::bCopyImportantTextToClipboard = true;
    CopyTextToClipboard("switched on", false);
    EXPECT_EQ(Clipboard(), "switched on");

    GameState::bCopyImportantTextToClipboard = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
