#pragma once
// The how-to-play page (view "Help" of "Help.gbs"), for "HelpScreen" from the main menu and
// "HelpScreenInGame" from the pause menu: the default controls, up until the controlling player
// releases everything and then presses an attack button, Start or Select. It removes itself.
// Main thread only.

#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class ScreenShell;

class UIHelpHandler final : public UIHandler {
public:
    // `shell`: the start-up switches, raw input and beta switch the screen reads; `menus`: the
    // scene's state and the pausing player.
    UIHelpHandler(const UIScreenContext& context, Dodov::View* view, bool inGame,
                  ScreenShell& shell, MenuQueries& menus);

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

    bool InGame() const { return mInGame; }

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void Shutdown();

    bool mInGame;
    bool mWaitForRelease = true;
    bool mAutoClosed = false;
    bool mClosing = false;
    bool mCloseRequest = false;
    int mPlayer = 0;
    Dodov::Scene* mUIScene = nullptr;
};
