/*
 * Shows the progress of an online task in a pop-up and takes the players' buttons meanwhile. Init
 * asks for the scene and leaves the handler suspended; OnSceneReady activates the view, and the
 * end of that activation lifts the suspension and finds the label. Messages pass through the
 * shared status object, which says what to play or stop and queues the text that Update writes.
 * Deinit takes the view down before it releases the scene.
 */
#include "ui/views/UIGenericOnlineLoaderHandler.h"

#include <string>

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
constexpr const char* kScene = "GenericLoader.gbs";
constexpr const char* kView = "OnlineLoader";
// The main menu's handler (its view is "MainMenu_New").
constexpr const char* kMainMenu = "MainMenu";
}  // namespace

// The online manager and the menu queries are kept by reference, so both must outlive the handler.
UIGenericOnlineLoaderHandler::UIGenericOnlineLoaderHandler(const UIScreenContext& context,
                                                           Dodov::View* view,
                                                           OnlineScreenPorts& online,
                                                           MenuQueries& menus)
    : UIHandler(context, view),
      mOnline(online),
      mMenus(menus),
      mPrivate(std::make_shared<UILoaderPrivate>()) {}

UIGenericOnlineLoaderHandler::~UIGenericOnlineLoaderHandler() = default;

void UIGenericOnlineLoaderHandler::Init() {
    // Bound at once when the scene is there; the loader still waits suspended for its status.
    LoadScene(kScene, kView);
    // Set after LoadScene, so these values also hold when OnSceneReady has already run inside that
    // call.
    mSuspended = true;
    mLoadingAnim = -1;
    mStatusLabel = nullptr;
}

// mView is assigned before the activation because OnAnimationEnded ignores the activation's end
// while it is null.
void UIGenericOnlineLoaderHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    mPrivate->uiScene = &scene;
    mView = &view;
    UIHandler::Init();
    scene.ActivateView(kView);
    mView->mDrawPass = 1;  // over the menus and the searching screen
}

void UIGenericOnlineLoaderHandler::PassMsg(UIMessage message) {
    if (message.id > UIMSG_COMMAND) {
        return;
    }
    const std::string* text = nullptr;
    // The payload is read as a std::string for these four ids alone; for the others the status
    // object gets null.
    if (message.id == UIMSG_STATUS_TEXT || message.id == UIMSG_ANIMATE ||
        message.id == UIMSG_LOADING_DONE || message.id == UIMSG_COMMAND) {
        text = UIMessageData<std::string>(message);
    }
    const OnlineLoaderStatus::Reaction reaction = mPrivate->status.OnMessage(message.id, text);
    // Stopping comes before playing, so a reaction that asks for both replaces the old loading
    // animation. Only an id kept as loading can be stopped later.
    if (reaction.stopLoading) {
        ViewAnimations::Stop(mView, &mLoadingAnim);
    }
    if (reaction.play != nullptr) {
        const int64_t id = ViewAnimations::Play(mView, reaction.play);
        if (reaction.keepAsLoading) {
            mLoadingAnim = id;
        }
    }
}

void UIGenericOnlineLoaderHandler::OnAnimationEnded(void*, uint32_t animationId) {
    if (animationId != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    mSuspended = false;
    mStatusLabel = dynamic_cast<Dodov::Label*>(mView->GetControl("StatusLabel"));
    // A status that is already busy when the view comes up gets its loading animation here.
    if (mPrivate->status.Busy()) {
        mLoadingAnim = ViewAnimations::Play(mView, "PlayLoading");
    }
}

void UIGenericOnlineLoaderHandler::Update(ZInput* input) {
    std::string text;
    // The label is used unchecked below, so NextStatus must return true only when told that a
    // label exists.
    if (mPrivate->status.NextStatus(mStatusLabel != nullptr, &text)) {
        mStatusLabel->SetText(text.c_str());
    }
    if (input == nullptr) {
        return;
    }
    // Both players are read, so a non-null input must point to at least two entries.
    const OnlineLoaderStatus::Buttons buttons = OnlineLoaderStatus::ReadButtons(input[0], input[1]);
    if (buttons.cancel) {
        // Over the main menu every online screen above it goes (the confirm dialog and the
        // searching screen under the pop-up would otherwise start the abandoned task again);
        // elsewhere the pop-up alone.
        const int above = Context().UI().NumHandlersFromTopToTarget(kMainMenu);
        // With two handlers above the main menu both go; a count of 0 or less still closes one.
        mMenus.SetShutdownRequest(true, above > 0 ? above : 1, true);
    }
    if (buttons.attack) {
        mOnline.LoaderButtonPressed();
    }
}

void UIGenericOnlineLoaderHandler::Deinit() {
    UIHandler::Deinit();
    if (mPrivate->uiScene != nullptr) {
        mPrivate->uiScene->DeactivateView(kView);
    }
    if (mView != nullptr) {
        mView->mDrawPass = 0;
    }
    mView = nullptr;
    mStatusLabel = nullptr;
    // Sent only when the task was not cancelled.
    if (!mPrivate->status.TakeCancelled()) {
        Context().UI().SendMsgToView(kMainMenu,
                                     MakeUIMessage<UIMSG_COMMAND>(std::string("startingmp")), true);
    }
    Context().UI().ReleaseScene(kScene);
}
