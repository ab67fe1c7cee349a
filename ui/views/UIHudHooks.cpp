/*
 * Default answers used while no HUD screen has installed its own: nothing is updated, drawn or
 * restored, and a save yields an emptied byte list.
 */
#include "ui/views/UIHudHooks.h"

namespace {

class NoHud final : public UIHudHooks {};

NoHud gNoHud;

}  // namespace

void UIHudHooks::UpdateLifeBarBits(const HudState&) {}
void UIHudHooks::RenderLifeBarBits() {}
void UIHudHooks::SaveLifeBarBits(std::vector<uint8_t>* bytes) {
    bytes->clear();
}
void UIHudHooks::LoadLifeBarBits(const std::vector<uint8_t>&) {}

UIHudHooks& UIHudHooks::Get() {
    return Seam<UIHudHooks>::Get(gNoHud);
}
