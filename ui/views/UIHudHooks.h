#pragma once
// What the scene asks of the fight HUD screen, which sits above it: advancing the HUD's flying
// life-bar fragments once per simulated fight frame and drawing them on drawn frames. The screen
// library installs the game's answers (a seam of the system/Seam.h shape); until then, and in the
// scene's own tests, there are no fragments and every call does nothing. Main thread only.

#include <cstdint>
#include <vector>

#include "system/Seam.h"

struct HudState;

class UIHudHooks {
public:
    // UIHudHandler::LifeBarBit::Update with the scene's HUD component.
    virtual void UpdateLifeBarBits(const HudState& hud);
    // UIHudHandler::LifeBarBit::Render.
    virtual void RenderLifeBarBits();
    // The fragment list as plain bytes, for a savestate (empty without a HUD), and the list
    // put back from such bytes (bytes of another length than whole fragments are refused).
    virtual void SaveLifeBarBits(std::vector<uint8_t>* bytes);
    virtual void LoadLifeBarBits(const std::vector<uint8_t>& bytes);

    // The installed answers, else those of a game without a HUD.
    static UIHudHooks& Get();
    using Installation = Seam<UIHudHooks>::Installation;

protected:
    ~UIHudHooks() = default;
};
