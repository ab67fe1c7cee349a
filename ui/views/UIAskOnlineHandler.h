#pragma once
// The play-online prompt "AskOnline" (view "AskOnline" of "Main.gbs"): Yes opens the
// ranked-match confirmation, No (or the automatic No in no-main-menu mode or during an unspool)
// sends the game to local versus character select; Select cancels. The answer logic is
// PlayOnlinePrompt. It never releases "Main.gbs" and stays on the stack when done. Main thread
// only.

#include "ui/views/PlayOnlinePrompt.h"
#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class ScreenShell;

class UIAskOnlineHandler final : public UIHandler {
public:
    // `shell`: the start-up switches, raw input and beta switch the screen reads; `menus`: the
    // scene state and fight type the answers set.
    UIAskOnlineHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                       MenuQueries& menus);

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;

    PlayOnlinePrompt mPrompt;
    // No was taken: the next update hands over to character select.
    bool mAnsweredNo = false;
    Dodov::Scene* mUIScene = nullptr;
};
