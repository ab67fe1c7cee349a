#pragma once
// What the scene asks of the fight HUD screen, which sits above it: advancing the HUD's flying
// life-bar fragments (kept in the scene's HUD component) once per simulated fight frame and
// drawing them on drawn frames. The screen library installs the game's answers (a seam of the
// system/Seam.h shape); until then, and in the scene's own tests, there are no fragments and
// every call does nothing. Main thread only.

#include <cstdint>
#include <vector>

#include "system/Seam.h"

struct HudState;

class UIHudHooks {
public:
    // HudLifeBars::Update of the component's fragments with its facts.
    virtual void UpdateLifeBarBits(HudState* hud);
    // HudLifeBars::Render.
    virtual void RenderLifeBarBits(const HudState& hud);
    // The fragment list as plain bytes, for a savestate (empty without a HUD), and the list
    // put back from such bytes (bytes of another length than whole fragments are refused).
    virtual void SaveLifeBarBits(const HudState& hud, std::vector<uint8_t>* bytes);
    virtual void LoadLifeBarBits(const std::vector<uint8_t>& bytes, HudState* hud);

    // The installed answers, else those of a game without a HUD.
    static UIHudHooks& Get();
    using Installation = Seam<UIHudHooks>::Installation;

protected:
    ~UIHudHooks() = default;
};
