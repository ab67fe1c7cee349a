#pragma once
// The overlay "Global", which stays at the bottom of the UI stack: it loads its UI scene
// "FlyingText.gbs" and shows or hides the banner and timer views as GlobalOverlay decides from
// each message.
// TODO: least form for the overlay requests: queued banners, arcade banners, overlay texts, the
// beta marker and font reloads come with the title and overlay screens.

#include "ui/views/UIHandler.h"

class UIFlyingTextHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "FlyingText.gbs";

    UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view);

    // Loads the overlay's UI scene (once).
    void Init() override;
    // Releases the UI scene.
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    Dodov::Scene* mUIScene = nullptr;
    bool mSceneHeld = false;
};
