#pragma once
// What the scene asks of the fight HUD screen, which sits above it: advancing the HUD's flying
// life-bar fragments once per simulated fight frame and drawing them on drawn frames. The screen
// library installs the game's answers; until then, and in the scene's own tests, there are no
// fragments and both do nothing. Main thread only.

class UIHudHooks {
public:
    // UIHudHandler::LifeBarBit::Update.
    virtual void UpdateLifeBarBits();
    // UIHudHandler::LifeBarBit::Render.
    virtual void RenderLifeBarBits();

    // `installed` stays owned by the caller; null restores the answers of a game without a HUD.
    static void Install(UIHudHooks* installed);
    static UIHudHooks& Get();

protected:
    ~UIHudHooks() = default;
};
