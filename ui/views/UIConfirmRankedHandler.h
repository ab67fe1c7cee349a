#pragma once
// The online confirm dialog (view "Online_RankedConfirm" of "Main.gbs" over the main menu's
// background "MainMenu_BG"), one handler for four purposes chosen by its type
// (OnlineConfirmFlow::ConfirmType): a confirming attack button opens the matching searching
// screen and deinitialises the dialog, which stays on the stack below it; Select removes it. The
// ranked one shows the player's own rating first. Its logic is OnlineConfirmFlow. Main thread only.

#include <cstdint>
#include <memory>

#include "ui/views/OnlineConfirmFlow.h"
#include "ui/views/manager/UIHandler.h"

struct UIConfirmRankedPrivate;

class MenuQueries;
class OnlineScreenPorts;
class UIConfirmRankedHandler final : public UIHandler {
public:
    // `online`: the player's rating and the task that reads it; `menus`: the scene state.
    UIConfirmRankedHandler(const UIScreenContext& context, Dodov::View* view, int32_t type,
                           OnlineScreenPorts& online, MenuQueries& menus);
    ~UIConfirmRankedHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;

    const OnlineConfirmFlow& Flow() const { return mFlow; }

private:
    OnlineScreenPorts& mOnline;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void OnBackgroundAnimationEnded(void* sender, uint32_t animationId);

    std::shared_ptr<UIConfirmRankedPrivate> mPrivate;
    OnlineConfirmFlow mFlow;
};
