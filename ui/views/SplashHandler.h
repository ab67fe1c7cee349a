#pragma once
// The title screen "Splash_2ND" of "Main.gbs": the title over the menu background with the
// press-any-button prompt and the version, the menu music, both players' saved button
// configurations and macros applied on its first frame, and the main menu opened on the first
// input after that (at once in no-main-menu mode or with an invite pending). With the typing mode
// on, three labels made here fade in one after another over the title and turn it into the
// typing mode's. It stays on the stack, de-initialised, below the menu. The frame logic is
// TitlePrompt. Main thread only.

#include <memory>

#include "ui/views/manager/UIHandler.h"

struct UISplashPrivate;
namespace Dodov {
class Label;
}

class MenuQueries;
class OptionsQueries;
class ScreenShell;

class SplashHandler final : public UIHandler {
public:
    // `shell`: start-up switches, raw input and the beta mark; `menus`: a pending invitation and
    // the typing mode; `options`: the game options and button configuration it applies and
    // saves. They outlive the screen.
    SplashHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                  MenuQueries& menus, OptionsQueries& options);
    ~SplashHandler() override;

    void OnAnimationEnded(void*, uint32_t) override {}
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

    // Both apply one player's stored configuration to the live button maps; true when a default
    // had to stand in for an unset value.
    static bool Apply_Buttonconfig(OptionsQueries& options, int player);
    static bool Apply_Macros(OptionsQueries& options, int player);

    // For tests: the typing-mode title labels (none until the typing mode's first frame).
    const Dodov::Label* TypingLabel(int index) const;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void OnBGAnimationEnded(void* sender, uint32_t animationId);
    void UpdateTypingTitle();

    std::shared_ptr<UISplashPrivate> mPrivate;
};
