/*
 * Shows the default controls and closes itself on a button or Escape. Init picks the player to
 * listen to, OnSceneReady activates the view, and the activation's first frame fills the labels.
 * Update first waits until that player has let go of everything, then collects a close request and
 * calls Shutdown, which ends in Deinit. A page in the main menu also closes itself once when the
 * UI starts unspooling.
 */
#include "ui/views/UIHelpHandler.h"

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "Help.gbs";
constexpr const char* kView = "Help";
constexpr int kEscapeKey = 27;

// Pairs of control name and the text handed to its label. A control that is absent or not a label
// is skipped.
const char* const kLabels[][2] = {
    {"Title", "HowToPlay"},
    {"Text", "HowToPlayDescription"},
    {"DefaultControls", "DefaultControls"},
    {"MoveText", "Move"},
    {"JumpText", "Jump"},
    {"CrouchText", "Crouch"},
    {"ptext", "Punches"},
    {"KicksText", "Kicks"},
    {"Tag 2", "Tag1"},
    {"PlusSign", "+"},
    {"MenuPauseText", "Pause"},
    {"bt", "BackMenu"},
    {"Ensemble1", "Ensemble1"},
    {"e2txt", "Ensemble2"},
    {"Tag 2B", "Tag2"},
    {"PlusSignB", "+"},
    {"t2-3", "Throw"},
    {"t2-4", "+"},
    {"lt", "BlockHelp"},
};

}  // namespace

UIHelpHandler::UIHelpHandler(const UIScreenContext& context, Dodov::View* view, bool inGame,
                             ScreenShell& shell, MenuQueries& menus)
    : UIHandler(context, view), mShell(shell), mMenus(menus), mInGame(inGame) {}

void UIHelpHandler::Init() {
    // The overlay holds the scene's first reference for the whole run; each page adds none.
    if (LoadScene(kSceneFile, kView)) {
        Context().UI().ReleaseScene(kSceneFile);
    }
    mWaitForRelease = true;
    mCloseRequest = false;
    const int pausing = mMenus.PausingPlayer();
    // A negative player leaves mPlayer as it was; any value other than 0 becomes 1, which keeps
    // the index into the two players' input in range.
    if (pausing >= 0) {
        mPlayer = pausing == 0 ? 0 : 1;
    }
}

void UIHelpHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // Ignores a repeated call while the page is already set up.
    if (mInitialised) {
        return;
    }
    mUIScene = &scene;
    mView = &view;
    UIHandler::Init();
    scene.ActivateView(kView);
    scene.ReloadFonts();
}

void UIHelpHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    if (animationId != ViewAnimations::kActivated || mView == nullptr) {
        return;
    }
    mView->mDrawPass = 1;
    ViewAnimations::Play(mView, "Intro");
    for (const auto& entry : kLabels) {
        if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl(entry[0]))) {
            label->SetText(entry[1]);
        }
    }
}

void UIHelpHandler::Update(ZInput* input) {
    if (!mInitialised) {
        return;
    }
    const bool unspooling = !Context().UI().IsUnspoolIdle();
    // mAutoClosed keeps this from closing the page a second time.
    if (mMenus.SceneState() == MenuQueries::SCENE_MAIN_MENU && unspooling && !mAutoClosed) {
        Shutdown();
        mAutoClosed = true;
        return;
    }
    // Without this wait the press that opened the page could close it again at once. Missing raw
    // input counts as released.
    if (mWaitForRelease) {
        const InputManager* raw = mShell.Input();
        if (raw != nullptr && Controller::AnyInput(raw, mPlayer)) {
            return;
        }
        mWaitForRelease = false;
    }
    if (input != nullptr) {
        const ZInput& mine = input[mPlayer];
        // The request only accumulates here: one matching button is enough, and a later one cannot
        // cancel it.
        for (int button : {0, 1, 2, 3, 4, 5, 12, 13}) {
            mCloseRequest = mCloseRequest || mine.GetButton(button) == 0;
        }
    }
    // The page's own key line offers Escape as well as the fight buttons.
    const InputManager* raw = mShell.Input();
    mCloseRequest = mCloseRequest || (raw != nullptr && raw->GetRawKeyWasPressed(kEscapeKey));
    // mClosing is set by Shutdown, so a request that stays up does not shut the page down twice.
    if (mCloseRequest && !mClosing) {
        Shutdown();
        mWaitForRelease = true;
    }
}

void UIHelpHandler::Shutdown() {
    mClosing = true;
    if (mUIScene != nullptr) {
        mUIScene->DeactivateView(kView);
    }
    Deinit();
}

// Reached from Shutdown and from the end of the view's deactivation; a call while not initialised
// does nothing.
void UIHelpHandler::Deinit() {
    if (!mInitialised) {
        return;
    }
    UIHandler::Deinit();
    mPlayer = 0;
    // The handler is scheduled for removal only while the unspooling is idle; otherwise just the
    // view is deactivated.
    if (Context().UI().IsUnspoolIdle()) {
        Context().UI().ScheduleRemoveView(1, false);
    } else if (mUIScene != nullptr) {
        mUIScene->DeactivateView(kView);
    }
    mView = nullptr;
}

void UIHelpHandler::OnAnimationEnded(void*, uint32_t animationId) {
    if (animationId == ViewAnimations::kDeactivated) {
        Deinit();
    }
    mCloseRequest = false;
}
