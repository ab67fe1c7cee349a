/*
 * Lets the scene make its life-bar fragment calls with no HUD installed.
 */
#include "ui/views/manager/UIHudHooks.h"

namespace {

class NoHud final : public UIHudHooks {};

NoHud gNoHud;

}  // namespace

void UIHudHooks::UpdateLifeBarBits(HudState*) {}
void UIHudHooks::RenderLifeBarBits(const HudState&) {}
void UIHudHooks::SaveLifeBarBits(const HudState&, std::vector<uint8_t>* bytes) {
    // Emptied so that bytes from an earlier save cannot pass for this one's.
    bytes->clear();
}
void UIHudHooks::LoadLifeBarBits(const std::vector<uint8_t>&, HudState*) {}

UIHudHooks& UIHudHooks::Get() {
    return Seam<UIHudHooks>::Get(gNoHud);
}
