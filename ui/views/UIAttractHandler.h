#pragma once
// The attract mode "Attract": the eighteen shots of "AttractMode.gbs" over the attract music,
// each view loaded just before it shows and unloaded after it, with "black" between two shots
// while the next one loads; any input or a pending invite cuts to the last shot and then the
// title screen. The running order is AttractShow. Main thread only.

#include <memory>

#include "ui/views/manager/UIHandler.h"

struct UIAttractPrivate;

class MenuQueries;
class ScreenShell;

class UIAttractHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "AttractMode.gbs";

    // `shell`: the start-up switches, raw input and beta switch the screen reads; `menus`: a
    // pending invitation (which ends the show). It outlives the screen.
    UIAttractHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                     MenuQueries& menus);
    ~UIAttractHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput* input) override;
    void Init() override;
    // Ends the show: releases the scene and adds the title screen.
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    void DoInit(Dodov::Scene* scene);
    // Makes the named view the handler's view, activated, with the callbacks moved onto it.
    void Show(const char* name, bool load);
    void Hide();

    std::shared_ptr<UIAttractPrivate> mPrivate;
    bool mEndRequested = false;
};
