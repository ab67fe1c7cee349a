#pragma once
// What the scene asks of the fight HUD screen, which sits above it: advancing the HUD's flying
// life-bar fragments once per simulated fight frame and drawing them on drawn frames. The screen
// library installs the game's answers; until then, and in the scene's own tests, there are no
// fragments and every call does nothing. Main thread only.

#include <cstdint>
#include <vector>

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

    // `installed` stays owned by the caller; null restores the answers of a game without a HUD.
    static void Install(UIHudHooks* installed);
    static UIHudHooks& Get();

protected:
    ~UIHudHooks() = default;
};
