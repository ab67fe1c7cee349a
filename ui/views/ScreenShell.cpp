/*
 * Supplies the answers screens get from the game shell, through two static objects. One holds the
 * defaults and stands in while nothing is installed; the other is what screens keep, and it looks
 * up the installed shell again on each call.
 */
#include "ui/views/ScreenShell.h"

namespace {

// Overrides nothing; it exists because the protected destructor of ScreenShell rules out a plain
// static object of that type.
class NoShell final : public ScreenShell {};

NoShell gNoShell;

// Every answer through the installation current at the call.
class CurrentShell final : public ScreenShell {
public:
    // A virtual method added to ScreenShell needs a forwarder here too, or screens would get its
    // default answer even with a shell installed.
    bool NoMainMenuMode() override { return Get().NoMainMenuMode(); }
    bool ShuttingDown() override { return Get().ShuttingDown(); }
    const InputManager* Input() override { return Get().Input(); }
    MenuInput ReadMenuInput() override { return Get().ReadMenuInput(); }
    void QuitGame() override { Get().QuitGame(); }
    bool BetaActive() override { return Get().BetaActive(); }
    void SetBetaEnabled(bool beta) override { Get().SetBetaEnabled(beta); }
    void PromptBetaSwitch() override { Get().PromptBetaSwitch(); }
    bool HasArtGallery() override { return Get().HasArtGallery(); }
    bool ReplaysEnabled() override { return Get().ReplaysEnabled(); }
    bool MenuWrapDisabled() override { return Get().MenuWrapDisabled(); }
    bool TypingModeEnabled() override { return Get().TypingModeEnabled(); }
};

// Must not be installed itself: Get would return it and its calls would recurse without end.
CurrentShell gCurrentShell;

}  // namespace

bool ScreenShell::NoMainMenuMode() {
    return false;
}

bool ScreenShell::ShuttingDown() {
    return false;
}

// Null is the normal answer without a shell, so callers must test for it.
const InputManager* ScreenShell::Input() {
    return nullptr;
}

ScreenShell::MenuInput ScreenShell::ReadMenuInput() {
    return MenuInput();
}

void ScreenShell::QuitGame() {}

bool ScreenShell::BetaActive() {
    return false;
}

void ScreenShell::SetBetaEnabled(bool) {}

void ScreenShell::PromptBetaSwitch() {}

bool ScreenShell::HasArtGallery() {
    return false;
}

bool ScreenShell::ReplaysEnabled() {
    return false;
}

bool ScreenShell::MenuWrapDisabled() {
    return false;
}

bool ScreenShell::TypingModeEnabled() {
    return false;
}

ScreenShell& ScreenShell::Get() {
    return Seam<ScreenShell>::Get(gNoShell);
}

ScreenShell& ScreenShell::Current() {
    return gCurrentShell;
}
