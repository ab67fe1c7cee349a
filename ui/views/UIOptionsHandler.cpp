#include "ui/views/UIOptionsHandler.h"

#include "system/LogManager.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIListEntries.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The draw order of the option scenes loaded over the lobby screen: above the lobby's own scene
// (90), below the overlay's help (99) and texts (100).
constexpr int32_t kOverLobbyOrder = 95;

// True when a screen other than `self` on the stack still shows `view` (several menus share one
// view of the options scene): leaving, `self` must not take it from under that screen.
bool ShownByAnother(const VantorelleUI& ui, const UIHandler* self, const Dodov::View* view) {
    for (size_t i = 0; i < ui.NumHandlers(); ++i) {
        const UIHandler* handler = ui.GetHandler(i);
        if (handler != nullptr && handler != self && handler->GetView() == view) {
            return true;
        }
    }
    return false;
}

// Takes a view off the frame. The scene keeps a view active until its deactivation animation
// ends, and these views have none; the in-fight scene they live in stays loaded under them, so
// without this the view's panel and texts would stay drawn after the screen left.
void TakeOffFrame(Dodov::Scene* scene, Dodov::View* view, const char* name, bool shared) {
    view->mDrawPass = 0;
    if (scene == nullptr) {
        return;
    }
    if (scene->AnimationExistsInView("OnDeactivate", name)) {
        scene->DeactivateView(name);
    } else if (!shared && scene->GetActiveView(name) == view) {
        view->OnDeactivate();
        scene->ForgetActiveView(view);
    }
}

}  // namespace

UIOptionsHandler::UIOptionsHandler(const UIScreenContext& context, int32_t kind,
                                   const std::string& menuFile, const std::string& viewName,
                                   ScreenShell& shell, const Families& game)
    : UIHandler(context, nullptr),
      mShell(shell),
      mMenus(game.menus),
      mOptions(game.options),
      mCharSelect(game.charSelect),
      mHud(game.hud),
      mOnline(game.online),
      mPlatform(game.platform),
      mEngine(this, kind, menuFile, viewName) {
    mName = viewName;
}

UIOptionsHandler::~UIOptionsHandler() = default;

void UIOptionsHandler::Init() {
    mSceneFound = false;
    mEngine.Init();
    if (mEngine.Kind() == OptionMenuEngine::OMT_PING_CONFIRM) {
        OpenPingDialog();
    }
    mSuspended = true;
    mSceneRequested = true;
    // Over the lobby screen (whose scene draws above the menus' ordinary ones) the menus and
    // dialogs are drawn above it, still under the overlay; a scene already loaded keeps its place.
    // Only in the lobby itself: during its matches the other screens keep their usual order.
    const bool overLobby = Context().UI().IsHandlerInStack("Lobby") &&
                           mMenus.SceneState() == MenuQueries::SCENE_MAIN_MENU &&
                           mEngine.SceneFile() == "Options.gbs";
    const int32_t order = overLobby ? kOverLobbyOrder : 0;
    LoadScene(mEngine.SceneFile(), mEngine.ViewName(), order);
}

void UIOptionsHandler::PassMsg(UIMessage message) {
    if (message.id == UIMSG_LEADERBOARD_ENTRIES) {
        if (const UIListEntries* rows = UIMessageData<UIListEntries>(message)) {
            mEngine.ReceiveLeaderboardRows(*rows);
        }
        return;
    }
    if (message.id == UIMSG_ROOM_ENTRIES) {
        if (const UIListEntries* rows = UIMessageData<UIListEntries>(message)) {
            mEngine.ReceiveRoomRows(*rows);
        }
        return;
    }
    if (message.id == UIMSG_SCOREBOARDREQUEST) {
        if (const UIScoreboardRequest* request = UIMessageData<UIScoreboardRequest>(message)) {
            mEngine.ReceiveScoreboardRequest(*request);
        }
        return;
    }
    if (message.id == UIMSG_REMOTE_CHOICE) {
        if (const std::string* word = UIMessageData<std::string>(message)) {
            mEngine.ReceiveRemoteChoice(*word);
        }
        return;
    }
    if (message.id == UIMSG_TRAINING_DETAILS) {
        mEngine.ShowTrainingModeChoices();
        return;
    }
    if (message.id == UIMSG_COMMAND) {
        const std::string* word = UIMessageData<std::string>(message);
        if (word != nullptr && mEngine.Command(*word)) {
            return;
        }
    }
    PassOnlineMsg(message);
}

void UIOptionsHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mSceneFound) {
        return;
    }
    mUIScene = &scene;
    mView = &view;
    mSceneFound = true;
    UIHandler::Init();
    mSuspended = true;
    const bool alreadyActive =
        scene.ActivateView(mEngine.ViewName().c_str()) == Dodov::RESULT_ALREADY_ACTIVE;
    mView->mDrawPass = 1;
    if (mEngine.Kind() == OptionMenuEngine::OMT_BUTTON_CONFIG) {
        // The capture prompt draws over the menus.
        mQuickset = UIHandler::GetViewByName("QuicksetControls", &scene);
        if (mQuickset != nullptr) {
            scene.ActivateView("QuicksetControls");
            mQuickset->mDrawPass = 1;
        }
    }
    scene.ReloadFonts();
    // A screen built again over its still active view (the pause menu under a closed button
    // configuration) gets no activation animation: it opens as if the activation had run.
    if (alreadyActive) {
        OnAnimationFirstFrame(nullptr, ViewAnimations::kActivated);
        OnAnimationEnded(nullptr, ViewAnimations::kActivated);
    }
}

void UIOptionsHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    if (animationId == ViewAnimations::kActivated && mView != nullptr) {
        mEngine.OnActivated();
    }
}

void UIOptionsHandler::OnAnimationEnded(void*, uint32_t animationId) {
    if (mView == nullptr || animationId == ViewAnimations::kDeactivated) {
        return;
    }
    if (animationId == ViewAnimations::kActivated) {
        mEngine.OnActivationEnded();
        mSuspended = false;
    } else {
        mEngine.OnAnimationEnded(animationId);
        // The quality light follows the ping each time another animation of the dialog ends.
        if (mEngine.Kind() == OptionMenuEngine::OMT_PING_CONFIRM && !mPingColour.empty()) {
            PlayViewAnimation(mPingColour);
        }
    }
}

void UIOptionsHandler::Update(ZInput* input) {
    if (mSceneFound && !mEngine.IsFinished()) {
        if (LeaveLobbyIfGone()) {
            return;
        }
        if (mEngine.Kind() == OptionMenuEngine::OMT_PING_CONFIRM) {
            PingConfirm_Update(input);
        }
        if (mEngine.Kind() == OptionMenuEngine::OMT_BUTTON_CONFIG) {
            mButtonConfig.Update(mShell.Input());
        } else {
            mEngine.Update();
        }
    }
}

void UIOptionsHandler::Deinit() {
    mEngine.Deinit();
    mRows.clear();
    if (mInitialised) {
        UIHandler::Deinit();
    }
    if (mView != nullptr) {
        TakeOffFrame(mUIScene, mView, mEngine.ViewName().c_str(),
                     ShownByAnother(Context().UI(), this, mView));
    }
    if (mQuickset != nullptr) {
        TakeOffFrame(mUIScene, mQuickset, "QuicksetControls",
                     ShownByAnother(Context().UI(), this, mQuickset));
        mQuickset = nullptr;
    }
    mView = nullptr;
    mSceneFound = false;
    if (mSceneRequested) {
        Context().UI().ReleaseScene(mEngine.SceneFile());
        mSceneRequested = false;
    }
}
