/*
 * Gives ControllerAssignment its screen. While the scene state is one of the screen's own, Update
 * runs one frame of the assignment with raw input through RawDevices and this handler as its
 * presenter, then stores the state it returns. A state outside that range makes the handler
 * remember it and schedule its own removal; the scene is moved on only in Deinit. mClosing covers
 * the time between: it stops further updates and tells Deinit that a hand-over may be due.
 */
#include "ui/views/UIControllerAssignmentHandler.h"

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "ControllerChoice.gbs";
constexpr const char* kView = "Controller_Choice";

// The frame's raw input; with no input nothing is pressed and no pad is connected.
class RawDevices final : public ControllerAssignment::Devices {
public:
    // The pointer is borrowed and may be null. Update builds a new object for each call, so no
    // input manager is kept between frames.
    explicit RawDevices(const InputManager* input) : mInput(input) {}
    int FirstKeyPressed() const override {
        return mInput != nullptr ? Controller::GetFirstKeyButtonPressed(mInput)
                                 : InputManager::kKeyNone;
    }
    bool KeyPressed(int key) const override {
        // The range is tested before the call, so a key of -1 or kNumKeys reads as not pressed and
        // never reaches the input manager.
        return mInput != nullptr && key >= 0 && key < InputManager::kNumKeys &&
               mInput->GetRawKeyWasPressed(key);
    }
    bool KeyReleased(int key) const override {
        return mInput != nullptr && key >= 0 && key < InputManager::kNumKeys &&
               mInput->GetRawKeyWasReleased(key);
    }
    bool PadConnected(int pad) const override {
        return mInput != nullptr && mInput->IsGamepadConnected(pad);
    }
    bool PadName(int pad, std::string* name) const override {
        // A pad whose name is empty counts as having no name. `name` must not be null, and it may
        // have been written to even when the result is false.
        return mInput != nullptr && mInput->GetGamepadName(pad, *name) && !name->empty();
    }
    bool PadPressed(int pad, int id) const override {
        return mInput != nullptr && id >= 0 && id < InputManager::kNumGamepadInputs &&
               mInput->GetRawGamepadInputWasPressed(pad, id);
    }
    bool PadReleased(int pad, int id) const override {
        return mInput != nullptr && id >= 0 && id < InputManager::kNumGamepadInputs &&
               mInput->GetRawGamepadInputWasReleased(pad, id);
    }

private:
    const InputManager* mInput;
};

bool IsScreenState(int state) {
    // Relies on the screen's states being consecutive values from kForVersus to kFromOptions; a
    // new state placed between them would keep this screen open.
    return state >= ControllerAssignment::kForVersus && state <= ControllerAssignment::kFromOptions;
}

}  // namespace

UIControllerAssignmentHandler::UIControllerAssignmentHandler(const UIScreenContext& context,
                                                             Dodov::View* view, ScreenShell& shell,
                                                             MenuQueries& menus,
                                                             OptionsQueries& options)
    : UIHandler(context, view), mShell(shell), mMenus(menus), mOptions(options) {
    mName = kView;
}

void UIControllerAssignmentHandler::Init() {
    // Cleared so that a handler initialised again after closing runs its updates.
    mClosing = false;
    // Remembers that a release is owed, so Deinit gives the scene back once, even if it never
    // became ready.
    mSceneRequested = true;
    LoadScene(kSceneFile, kView);
}

void UIControllerAssignmentHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mInitialised) {
        return;
    }
    mUIScene = &scene;
    mView = &view;
    UIHandler::Init();
    scene.ActivateView(kView);
    mView->mDrawPass = 1;
    scene.ReloadFonts();
    ViewAnimations::Play(mView, "Intro");
}

void UIControllerAssignmentHandler::Update(ZInput*) {
    if (mView == nullptr || mClosing) {
        return;
    }
    MenuQueries& game = mMenus;
    // Read afresh each frame, because the state can also be changed from outside this screen.
    const int state = game.SceneState();
    if (IsScreenState(state)) {
        ControllerAssignment::Frame frame;
        frame.variant = state;
        frame.pendingInvite = game.HasInvite();
        frame.noMainMenu = mShell.NoMainMenuMode();
        const int next =
            ControllerAssignment::Get().Update(frame, RawDevices(mShell.Input()), this);
        // Written only on a change. If the new state lies outside the screen's range, this frame
        // still returns below, and the next Update sees that state and closes the screen.
        if (next != state) {
            game.SetSceneState(next, false);
        }
        return;
    }
    // The next state's screens are pushed by the scene on its next frame; this screen's removal
    // is counted from the top of the stack, so it must be gone first or it would take theirs.
    mHandOverState = state;
    Close();
}

void UIControllerAssignmentHandler::HandOver() {
    const int state = mHandOverState;
    // Cleared before acting, so a second Deinit cannot hand over again.
    mHandOverState = -1;
    MenuQueries& game = mMenus;
    // Only the two finished states lead anywhere. With any other value the scene keeps the state
    // it already has.
    if (state == ControllerAssignment::kDoneToVersus) {
        game.SetSkipCharacterSelectAssets(false);
        game.SetSceneState(MenuQueries::SCENE_CHAR_SELECT, true);
        game.SetFightType(MenuQueries::FIGHT_TYPE_LOCAL_VERSUS);
        Context().UI().SendMsgToView("MainMenu", MakeUIMessage<UIMSG_MAIN_MENU_DEINIT>(), true);
    } else if (state == ControllerAssignment::kDoneToMenu) {
        game.SetSceneState(MenuQueries::SCENE_MAIN_MENU, true);
    }
}

void UIControllerAssignmentHandler::Close() {
    // Set before the removal is scheduled, so an Update that still arrives cannot schedule another
    // one, which would take the screen below.
    mClosing = true;
    Context().UI().ScheduleRemoveView(1, false);
}

void UIControllerAssignmentHandler::Deinit() {
    UIHandler::Deinit();
    // A Deinit that did not come through Close leaves the scene state alone, as does one with
    // nothing remembered (-1).
    if (mClosing && mHandOverState != -1) {
        HandOver();
    }
    if (mView != nullptr) {
        mView->mDrawPass = 0;
        if (mUIScene != nullptr) {
            mUIScene->DeactivateView(kView);
        }
    }
    mView = nullptr;
    // Outside the view check on purpose: a scene requested but not yet ready has no view, yet must
    // still be released.
    if (mSceneRequested) {
        mSceneRequested = false;
        Context().UI().ReleaseScene(kSceneFile);
    }
}

void UIControllerAssignmentHandler::PlayAnimation(const std::string& name) {
    ViewAnimations::Play(mView, name.c_str());
}

void UIControllerAssignmentHandler::SetLabel(const std::string& label, const std::string& text,
                                             bool raw) {
    auto* control =
        mView != nullptr ? dynamic_cast<Dodov::Label*>(mView->GetControl(label.c_str())) : nullptr;
    // A label that is missing, or a control of another type, is passed over silently.
    if (control == nullptr) {
        return;
    }
    if (raw) {
        control->SetRawText(text.c_str(), false);
    } else {
        control->SetText(text.c_str());
    }
}

void UIControllerAssignmentHandler::Trace(const std::string& line) {
    // The line is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    ZOutputFunc("%s", line.c_str());
}

void UIControllerAssignmentHandler::CopyToClipboard(const std::string& text) {
    // The scene hooks decide whether copying is wanted at all; otherwise the text is dropped.
    if (ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
    }
}

void UIControllerAssignmentHandler::UnlockPaletteCode() {
    mOptions.UnlockPaletteCode();
}
