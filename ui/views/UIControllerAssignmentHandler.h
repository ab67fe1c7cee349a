#pragma once
// The controller assignment screen (view "Controller_Choice" of "ControllerChoice.gbs") over the
// main menu. While the scene is in one of the screen's states (local versus, start with pads,
// from the options) it runs one frame of ControllerAssignment over the frame's raw input; the
// state it ends with is carried on here: to the main menu, or to character select for local
// versus (the main menu then closes). It removes itself once the scene has left its states.
// Main thread only.

#include "include_Z/Controls/ControllerAssignment.h"
#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class OptionsQueries;
class ScreenShell;

class UIControllerAssignmentHandler final : public UIHandler,
                                            private ControllerAssignment::Presenter {
public:
    // `shell`: the start-up switches, raw input and beta switch the screen reads; `menus`: the
    // scene's state, invitation and fight type; `options`: the palette code's unlock.
    UIControllerAssignmentHandler(const UIScreenContext& context, Dodov::View* view,
                                  ScreenShell& shell, MenuQueries& menus, OptionsQueries& options);

    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void Close();
    // Moves the scene on to the state the screen ended with.
    void HandOver();

    void PlayAnimation(const std::string& name) override;
    void SetLabel(const std::string& label, const std::string& text, bool raw) override;
    void Trace(const std::string& line) override;
    void CopyToClipboard(const std::string& text) override;
    void UnlockPaletteCode() override;

    Dodov::Scene* mUIScene = nullptr;
    bool mSceneRequested = false;
    bool mClosing = false;
    // The scene state the menu moves on to once this screen has left the stack (-1: none).
    int mHandOverState = -1;
};
