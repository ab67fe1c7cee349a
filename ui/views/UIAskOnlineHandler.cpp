/*
 * Turns the animation events and pad input of a yes/no screen into calls on PlayOnlinePrompt and
 * carries out the result that comes back. Init asks for the scene, OnSceneReady binds the view and
 * resets the answer, and Update then polls the prompt. A No takes two updates: the first records
 * it and starts the hiding animation, the next hands over and closes the screen.
 */
#include "ui/views/UIAskOnlineHandler.h"

#include "include_Z/Character/ZInput.h"
#include "system/ShellRollbackHooks.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kView = "AskOnline";
}  // namespace

UIAskOnlineHandler::UIAskOnlineHandler(const UIScreenContext& context, Dodov::View* view,
                                       ScreenShell& shell, MenuQueries& menus)
    : UIHandler(context, view), mShell(shell), mMenus(menus) {}

void UIAskOnlineHandler::Init() {
    LoadScene("Main.gbs", kView);
}

void UIAskOnlineHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    mUIScene = &scene;
    mView = &view;
    UIHandler::Init();
    scene.ActivateView(kView);
    mView->mDrawPass = 1;
    // A fresh prompt and a cleared No keep an answer from an earlier opening out of this one.
    mPrompt = PlayOnlinePrompt();
    mAnsweredNo = false;
    ShellRollbackHooks::Get().DeInitGGPO();
}

void UIAskOnlineHandler::OnAnimationEnded(void*, uint32_t animationId) {
    if (animationId == ViewAnimations::kActivated) {
        mMenus.SetSceneState(MenuQueries::SCENE_CHECKING_ONLINE, true);
        mPrompt.Opened(mShell.NoMainMenuMode() || !Context().UI().IsUnspoolIdle());
    }
    // Runs for the activation too, so on opening the prompt gets Opened first and AnimationEnded
    // straight after it.
    mPrompt.AnimationEnded();
}

void UIAskOnlineHandler::Update(ZInput* input) {
    if (!mInitialised || mSuspended || mView == nullptr || input == nullptr) {
        return;
    }
    auto* description = dynamic_cast<Dodov::Label*>(mView->GetControl("OnlineDescription"));
    if (mAnsweredNo) {
        if (description != nullptr) {
            description->SetText("Not going Online!");
        }
        // Scene state and fight type change only if this view is in the table; without it the
        // screen just closes.
        if (UIViewTable::Game().Find("CharSelectBackground") != nullptr) {
            mMenus.SetSkipCharacterSelectAssets(false);
            mMenus.SetSceneState(MenuQueries::SCENE_CHAR_SELECT, true);
            mMenus.SetFightType(MenuQueries::FIGHT_TYPE_LOCAL_VERSUS);
        }
        Deinit();
        return;
    }
    if (description != nullptr) {
        description->SetText("Want to Play Online?");
    }
    // Reads both players, so `input` must point at two consecutive ZInput objects.
    switch (mPrompt.Update(input[0], input[1])) {
        case PlayOnlinePrompt::Result::kNone:
            break;
        case PlayOnlinePrompt::Result::kChanged:
            // Yes() is already the new choice: true means the cursor came from No, hence
            // "OnlineNoToYes".
            ViewAnimations::Play(mView, mPrompt.Yes() ? "OnlineNoToYes" : "OnlineYesToNo");
            break;
        case PlayOnlinePrompt::Result::kCancelled:
            // Update returns early while this is set, so the removal is scheduled once.
            mSuspended = true;
            Context().UI().ScheduleRemoveView(1, true);
            break;
        case PlayOnlinePrompt::Result::kYes:
            Context().UI().AddView("Online_RankedConfirm");
            Deinit();
            break;
        case PlayOnlinePrompt::Result::kNo:
            mAnsweredNo = true;
            ViewAnimations::Play(mView, "OnlineHideOptions");
            break;
    }
}

void UIAskOnlineHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    if (mUIScene != nullptr) {
        mUIScene->DeactivateView(kView);
    }
    mView = nullptr;
}
