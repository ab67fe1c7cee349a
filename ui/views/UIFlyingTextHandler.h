#pragma once
// The always-present overlay "Global" at the bottom of the UI stack (view "FlyingText" of
// "FlyingText.gbs", which it loads with "Help.gbs"): short banners, the staying banner, notices,
// the character-select and end-of-fight countdowns, the new-challenger interrupt, the beta mark
// and the line shown while a replay loads. Any screen reaches it with messages to "Global". What
// it shows is GlobalOverlay; GlobalOverlayView carries that out on the views. Main thread only.

#include "ui/views/GlobalOverlay.h"
#include "ui/views/GlobalOverlayView.h"
#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class PlatformQueries;
class ScreenShell;

class UIFlyingTextHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "FlyingText.gbs";

    // `shell`: the start-up switches, raw input and beta switch the screen reads; `menus`: the
    // scene state and skipped frames; `platform`: its application id and overlay page.
    UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                        MenuQueries& menus, PlatformQueries& platform);

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    // Loads the overlay's UI scenes (once).
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    PlatformQueries& mPlatform;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void OnInterruptEnded(void* sender, uint32_t animationId);

    GlobalOverlay mOverlay;
    GlobalOverlayView mViews;
    bool mScenesHeld = false;
};
