#include "ui/views/UIHudHooks.h"

namespace {

class NoHud final : public UIHudHooks {};

NoHud gNoHud;
UIHudHooks* gInstalled = nullptr;

}  // namespace

void UIHudHooks::UpdateLifeBarBits(const HudState&) {}
void UIHudHooks::RenderLifeBarBits() {}
void UIHudHooks::SaveLifeBarBits(std::vector<uint8_t>* bytes) {
    bytes->clear();
}
void UIHudHooks::LoadLifeBarBits(const std::vector<uint8_t>&) {}

void UIHudHooks::Install(UIHudHooks* installed) {
    gInstalled = installed;
}

UIHudHooks& UIHudHooks::Get() {
    return gInstalled != nullptr ? *gInstalled : static_cast<UIHudHooks&>(gNoHud);
}
