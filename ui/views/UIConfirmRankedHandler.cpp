/*
 * Drives a confirm dialog by asking OnlineConfirmFlow for one step per frame and carrying it out:
 * rating labels written, an animation played, the next view opened or this one removed. Init only
 * requests the scene; OnSceneReady binds the view and activates it. The first frame of that
 * activation brings up the background, and its end finds the labels and lets the flow go on.
 * Update does nothing while no view is bound, which is also the state Deinit leaves behind.
 */
#include "ui/views/UIConfirmRankedHandler.h"

#include "include_Z/Character/ZInput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineScreenPorts.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kView = "Online_RankedConfirm";
constexpr const char* BGViewName = "MainMenu_BG";
constexpr const char* MenuBGAnim = "BG";
constexpr const char* LightsBGAnim = "Lights";
}  // namespace

struct UIConfirmRankedPrivate {
    Dodov::Scene* uiScene = nullptr;
    Dodov::View* mBackgroundView = nullptr;
    // Wider and signed where animation ids are uint32_t, so -1 can stand for none without clashing
    // with an id.
    int64_t mBackgroundAnim = -1;
    int64_t mLightsAnim = -1;
    Dodov::Label* mSkillLabel = nullptr;
    Dodov::Label* mConfidenceLabel = nullptr;
};

UIConfirmRankedHandler::UIConfirmRankedHandler(const UIScreenContext& context, Dodov::View* view,
                                               int32_t type, OnlineScreenPorts& online,
                                               MenuQueries& menus)
    : UIHandler(context, view),
      mOnline(online),
      mMenus(menus),
      mPrivate(std::make_shared<UIConfirmRankedPrivate>()),
      mFlow(type) {}

UIConfirmRankedHandler::~UIConfirmRankedHandler() = default;

void UIConfirmRankedHandler::Init() {
    LoadScene("Main.gbs", kView);
}

void UIConfirmRankedHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // Bound before ActivateView below, because both activation handlers do nothing while mView is
    // null.
    mView = &view;
    mPrivate->uiScene = &scene;
    mPrivate->mBackgroundView = UIHandler::GetViewByName(BGViewName, &scene);
    if (mFlow.IsInitialised()) {
        return;  // built again on the same views: they are only bound again
    }
    UIHandler::Init();
    scene.ActivateView(kView);
    mFlow.Initialised();
}

void UIConfirmRankedHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    UIConfirmRankedPrivate& p = *mPrivate;
    if (animationId != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    if (p.mBackgroundView != nullptr) {
        // Added before the background is activated, so the end of that activation reaches
        // OnBackgroundAnimationEnded, which starts its animations.
        p.mBackgroundView->mOnAnimationEnded.AddHandler(
            this, &UIConfirmRankedHandler::OnBackgroundAnimationEnded);
        p.uiScene->ActivateView(BGViewName);
    }
    mView->mDrawPass = 1;  // over the background
}

void UIConfirmRankedHandler::OnBackgroundAnimationEnded(void*, uint32_t animationId) {
    UIConfirmRankedPrivate& p = *mPrivate;
    if (animationId != ViewAnimations::kActivated || p.mBackgroundView == nullptr) {
        return;
    }
    // A background that is already moving is taken over instead of started twice: with running =
    // {7} the id kept is 7, and with an empty array "BG" is played and its new id kept.
    const Dodov::Array<uint32_t> running = p.mBackgroundView->GetActiveAnimations(MenuBGAnim);
    p.mBackgroundAnim = running.Count() > 0 ? static_cast<int64_t>(running[0])
                                            : ViewAnimations::Play(p.mBackgroundView, MenuBGAnim);
    p.mLightsAnim = ViewAnimations::Play(p.mBackgroundView, LightsBGAnim);
}

void UIConfirmRankedHandler::OnAnimationEnded(void*, uint32_t animationId) {
    UIConfirmRankedPrivate& p = *mPrivate;
    if (animationId == ViewAnimations::kActivated && mView != nullptr) {
        mMenus.SetSceneState(MenuQueries::SCENE_CHECKING_ONLINE, true);
        mFlow.ActivationEnded();
        // The cast gives null for a missing control or one that is not a label; Update then writes
        // neither text, since it needs both labels.
        p.mSkillLabel = dynamic_cast<Dodov::Label*>(mView->GetControl("SkillLabel"));
        p.mConfidenceLabel = dynamic_cast<Dodov::Label*>(mView->GetControl("ConfidenceLabel"));
        for (Dodov::Label* label : {p.mSkillLabel, p.mConfidenceLabel}) {
            if (label != nullptr && mFlow.HidesSkill()) {
                label->mEnabled = false;
            }
        }
    }
    // Reached for every animation that ends. For the activation the flow therefore gets two calls,
    // ActivationEnded first.
    mFlow.AnimationEnded();
}

void UIConfirmRankedHandler::Update(ZInput* input) {
    if (input == nullptr || mView == nullptr) {
        return;
    }
    const OnlineConfirmFlow::Skill skill{mOnline.HasMyTrueSkill(), mOnline.MyTrueSkillMean(),
                                         mOnline.MyTrueSkillSigma()};
    // Both players' input is read, so `input` must point to at least two entries.
    const OnlineConfirmFlow::Step step = mFlow.Update(input[0], input[1], skill);
    UIConfirmRankedPrivate& p = *mPrivate;
    // Cancelling wins over everything else in the step: the view is scheduled for removal and the
    // remaining actions are dropped.
    if (step.cancel) {
        mSuspended = true;
        Context().UI().ScheduleRemoveView(1, true);
        return;
    }
    if (step.querySkill) {
        mOnline.QueryMyTrueSkill();
    }
    if (step.writeSkill && p.mSkillLabel != nullptr && p.mConfidenceLabel != nullptr) {
        p.mSkillLabel->SetRawText(step.skillText.c_str(), true);
        p.mConfidenceLabel->SetRawText(step.confidenceText.c_str(), true);
    }
    if (step.playPlaceBegin) {
        ViewAnimations::Play(mView, "PlaceBegin");
    }
    if (step.openView != nullptr) {
        Context().UI().AddView(step.openView);
        // Comes last because it clears mView, which the actions above still use. From the next
        // frame on Update returns at its null check.
        Deinit();
    }
}

void UIConfirmRankedHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIConfirmRankedPrivate& p = *mPrivate;
    UIHandler::Deinit();
    if (p.uiScene != nullptr) {
        p.uiScene->DeactivateView(kView);
    }
    // Only the handler is taken off; the background view itself stays active for the menu it
    // belongs to.
    if (p.mBackgroundView != nullptr) {
        p.mBackgroundView->mOnAnimationEnded.RemoveHandler(
            this, &UIConfirmRankedHandler::OnBackgroundAnimationEnded);
    }
    mFlow.Deinitialised();
    mView = nullptr;
}
