#include "ui/views/ScreenShell.h"

namespace {

class NoShell final : public ScreenShell {};

NoShell gNoShell;

}  // namespace

bool ScreenShell::NoMainMenuMode() {
    return false;
}

bool ScreenShell::ShuttingDown() {
    return false;
}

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
