#pragma once
// The always-present overlay "Global" at the bottom of the UI stack (view "FlyingText" of
// "FlyingText.gbs", which it loads with "Help.gbs"): short banners ("Banner1", queued ones one
// after another), the staying banner ("StayBanner1"), notices ("Notice1"), the character-select
// and end-of-fight countdowns, the new-challenger interrupt, the beta mark and the line shown
// while a replay loads. Any screen reaches it with messages to "Global". The countdown and the
// banner queue are OverlayCountdown. Main thread only.

#include <memory>

#include "ui/views/UIHandler.h"

struct UIFlyingTextPrivate;

class UIFlyingTextHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "FlyingText.gbs";

    UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view);
    ~UIFlyingTextHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    // Loads the overlay's UI scenes (once).
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    void DoInit(Dodov::Scene* scene);
    void Banner(const std::string& kind, const std::string& text, bool raw);
    void Countdown(const std::string& name, int32_t frames);
    void NewChallenger();
    void OnInterruptEnded(void* sender, uint32_t animationId);
    void SetLabelText(const char* control, const std::string& text, bool raw);

    std::shared_ptr<UIFlyingTextPrivate> mPrivate;
};
