/*
 * Routes messages, animation events and frames through one pattern: mOverlay decides what follows,
 * and mViews.Run carries out the result with mOverlay at hand. Init requests the scenes, and the
 * view is bound only when OnSceneReady arrives. The end of the view's deactivation leads to
 * Deinit, which unbinds it again.
 */
#include "ui/views/UIFlyingTextHandler.h"

#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

UIFlyingTextHandler::UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view,
                                         ScreenShell& shell, MenuQueries& menus,
                                         PlatformQueries& platform)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mPlatform(platform),
      mViews([this](Dodov::View* interrupt, bool on) {
          // The interrupt view is not this handler's own view, so its animation ends need a
          // separate subscription, added and removed as mViews asks.
          if (on) {
              interrupt->mOnAnimationEnded.AddHandler(this, &UIFlyingTextHandler::OnInterruptEnded);
          } else {
              interrupt->mOnAnimationEnded.RemoveHandler(this,
                                                         &UIFlyingTextHandler::OnInterruptEnded);
          }
      }) {
    mName = "Global";
}

void UIFlyingTextHandler::Init() {
    // The flag is not reset in Deinit, so calling Init again does not request the scenes twice.
    // The base Init waits for OnSceneReady.
    if (!mScenesHeld) {
        mScenesHeld = true;
        LoadScene(kSceneFile, "FlyingText", 100);
        Context().UI().AddScene("Help.gbs", nullptr, true, 99);
    }
}

void UIFlyingTextHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // Only the first ready scene is bound while a view is held. The overlay learns of the view
    // before activation, whose first frame calls Opened.
    if (mView == nullptr) {
        mView = &view;
        mViews.Bind(&scene, &view);
        mOverlay.SetViewBound(true);
        // The platform's id is fixed for the run; arcade banners carry it as their tag.
        mOverlay.SetApplicationId(mPlatform.PlatformApplicationId());
        UIHandler::Init();
        mSceneReady = true;
        scene.ActivateView("FlyingText");
        mView->mDrawPass = 1;
    }
}

void UIFlyingTextHandler::Deinit() {
    if (mInitialised) {
        UIHandler::Deinit();
        mView = nullptr;
        // Keeps the scene but drops the view.
        mViews.Bind(mViews.Scene(), nullptr);
        mOverlay.SetViewBound(false);
        Context().UI().ScheduleRemoveView(1, false);
    }
}

void UIFlyingTextHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    if (animationId == ViewAnimations::kActivated && mView != nullptr) {
        mViews.Run(mOverlay.Opened(mShell.BetaActive()), &mOverlay);
    }
}

void UIFlyingTextHandler::PassMsg(UIMessage message) {
    mViews.Run(mOverlay.Receive(message, mShell.BetaActive()), &mOverlay);
    // Refreshed after each message, so the shared flag follows what the overlay has just accepted.
    UIHandler::_isArcadeBannerShowing = mOverlay.ArcadeBannersShown();
}

void UIFlyingTextHandler::OnAnimationEnded(void*, uint32_t id) {
    if (id == ViewAnimations::kDeactivated) {
        Deinit();
    } else if (const auto slot = mViews.Ended(id, false)) {
        // The second argument separates this view's animations (false) from the interrupt's
        // (true); an id without a slot is ignored.
        mViews.Run(mOverlay.AnimationEnded(*slot), &mOverlay);
    }
}

void UIFlyingTextHandler::OnInterruptEnded(void*, uint32_t id) {
    if (id == ViewAnimations::kActivated) {
        mViews.Run(mOverlay.InterruptShown(), &mOverlay);
    } else if (const auto slot = mViews.Ended(id, true)) {
        mViews.Run(mOverlay.AnimationEnded(*slot), &mOverlay);
    }
}

void UIFlyingTextHandler::Update(ZInput*) {
    // The platform's overlay opened a page: its screen goes on top of whatever runs.
    if (mPlatform.PlatformOverlayShown() != nullptr &&
        !Context().UI().IsHandlerInStack("PlatformOverlay")) {
        Context().UI().AddView("PlatformOverlay");
    }
    const bool replayLoading = mMenus.SceneState() == MenuQueries::SCENE_LOADING_REPLAY;
    mViews.Run(mOverlay.Frame(mMenus.IsCurrentFrameSkipped(), replayLoading), &mOverlay);
}
