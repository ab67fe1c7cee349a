#pragma once
// The overlay "Global", which stays at the bottom of the UI stack: it loads its UI scene
// "FlyingText.gbs" and shows the banner and timer views that UIMSG_BANNER and UIMSG_TIMER name,
// with the message's text or countdown; an empty text or a zero value hides the view.
// TODO: least form for the overlay requests: queued banners, arcade banners, overlay texts, the
// beta marker and font reloads come with the title and overlay screens.

#include <string>

#include "ui/views/UIHandler.h"

class UIFlyingTextHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "FlyingText.gbs";

    UIFlyingTextHandler(Scene* scene, Dodov::View* view);

    void OnAnimationEnded(void*, uint32_t) override {}
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput*) override {}
    // Loads the overlay's UI scene (once).
    void Init() override;
    // Releases the UI scene.
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    // Shows the view with its "Text" (or "Count") label set, or hides it for an empty text.
    void ShowView(const std::string& viewName, const char* labelName, const std::string& text,
                  bool raw);

    Dodov::Scene* mUIScene = nullptr;
    bool mSceneHeld = false;
};
