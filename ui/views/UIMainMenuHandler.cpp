/*
 * Runs the main menu: a carousel of entries, the sub-screens opened from it, and the news banner
 * shown at the top level. Init loads the scene or brings a hidden menu back, and OnSceneReady
 * binds the views. From then on animation events drive the flow: their handles in the shared
 * private struct tell OnAnimationFirstFrame and OnMenuAnimationEnded which step comes next. Update
 * reads input by menuMode, and a choice goes through DoMenuAction, which may end in Deinit. A
 * waiting invitation takes precedence over input and over reopening sub-screens.
 */
#include "ui/views/UIMainMenuHandler.h"

#include "include_Z/Controls/Controller.h"
#include "system/BuildStrings.h"
#include "system/InputManager.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/impl/UIMenuHandlerPrivate.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The ActivateView result on which OnSceneReady runs the activation steps itself.
constexpr int kAlreadyActive = 18;

// Gives a reference into the private struct, so Scroll can both store a new animation handle and
// pass its address to be stopped. The switch has no default, which lets a compiler warn about a
// new enumerator; kSwap leaves the switch and uses the final return.
int64_t& HandleOf(UIMenuHandlerPrivate* p, MainMenuCarousel::Handle handle) {
    using H = MainMenuCarousel::Handle;
    switch (handle) {
        case H::kReset:
            return p->resetAnim;
        case H::kScrollReset:
            return p->scrollResetAnim;
        case H::kFilmUp:
            return p->filmUpAnim;
        case H::kFilmDown:
            return p->filmDownAnim;
        case H::kEdge:
            return p->edgeAnim;
        case H::kFar:
            return p->farAnim;
        case H::kCentre:
            return p->centreAnim;
        case H::kSwap:
            break;
    }
    return p->swapAnim;
}

}  // namespace

UIMainMenuHandler::UIMainMenuHandler(const UIScreenContext& context, Dodov::View* view,
                                     ScreenShell& shell, MenuQueries& menus,
                                     OptionsQueries& options, TocQueries& tocs,
                                     OnlineQueries& online, PlatformQueries& platform)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mOptions(options),
      mTocs(tocs),
      mOnline(online),
      mPlatform(platform),
      mPrivate(std::make_shared<UIMenuHandlerPrivate>(shell.BetaActive(), &context.UI())) {
    mName = "MainMenu";
}

UIMainMenuHandler::~UIMainMenuHandler() = default;

int UIMainMenuHandler::MenuMode() const {
    return mPrivate->menuMode;
}

const MainMenuCarousel& UIMainMenuHandler::Carousel() const {
    return mPrivate->carousel;
}

const MainMenuSubscreen& UIMainMenuHandler::Subscreen() const {
    return mPrivate->subscreen;
}

const UINewsFeed& UIMainMenuHandler::NewsFeed() const {
    return mPrivate->newsFeed;
}

// Serves three kinds of entry: a start without a main menu, a full entry that loads the scene, and
// a return to a menu that was hidden or is still initialised. The steps after the branches, from
// freeing seat 2 to the unlock banners, are shared by the last two.
void UIMainMenuHandler::Init() {
    ZOutputFunc("MainMenuHandler::Init!\n");
    UIMenuHandlerPrivate& p = *mPrivate;
    if (mShell.ShuttingDown()) {
        return;
    }
    if (mShell.NoMainMenuMode()) {
        // The carousel is put on the versus entry and the action runs straight away, without
        // loading the menu scene.
        p.carousel.SetTo("ACT_VS_SUB");
        DoMenuAction("ACT_LOCAL_MP");
        return;
    }
    p.carousel.WaitForRelease();
    // Whatever run or challenge led here has ended.
    mMenus.EndSurvival();
    p.subInputArmed = true;
    if (!p.hiddenForScreen && !mInitialised) {
        // A full entry (after a match, say) starts from the menu, not from a lobby left earlier.
        p.lobbySubPending = false;
        p.sceneHeld = true;
        LoadScene(kSceneFile, kMenuView);
    } else if (!mMenus.HasInvite()) {
        const std::string file = MainMenuCarousel::SubscreenFile(p.carousel.Active().action);
        // An empty file name means the active entry has no sub-screen, so the carousel itself is
        // shown again.
        if (!file.empty()) {
            // Back from a lobby entered from the browser: the browser opens again.
            if (p.lobbySubPending) {
                // Cleared before the action runs, so the browser is reopened once for each time
                // the flag is set.
                p.lobbySubPending = false;
                DoMenuAction("ACT_LOBBY_SUB");
            } else {
                ActivateSubScreen(file, false);
            }
        } else {
            ZOutputFunc(
                "Not found or empty subscreen, not activating one...trying UpdateMenu instead\n");
            UpdateMenu(true);
            p.menuMode = 0;
            p.resetAnim = ViewAnimations::Play(mView, "MenuReset2");
            ResetMenuLabels();
        }
        p.hiddenForScreen = false;
    }
    // Back from an online match played from seat 2: the keyboard drives seat 1 again.
    Controller::UnAssignPlayer(1);
    Controller::SetRemoteMultiP2Mode(false);
    // Set by UIMSG_MAIN_MENU_RETURNING. The request is used up here even when an invitation keeps
    // the challenges from opening.
    if (p.challengesPending) {
        p.challengesPending = false;
        if (!mMenus.HasInvite()) {
            DoMenuAction("ACT_CHALLENGES");
        }
    }
    mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
    // Both messages are taken whichever of them is shown. With "" and "B" the first becomes "B"
    // and nothing is queued, as the two are then equal; "A" and "B" show A and queue B; "A" and
    // "A" show A once.
    std::string first = mMenus.TakeMainMenuUnlockMessage(1);
    const std::string second = mMenus.TakeMainMenuUnlockMessage(2);
    if (first.empty()) {
        first = second;
    }
    if (!first.empty()) {
        const UIMessagePair banner{"Banner1", first};
        Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(banner), false);
        if (!second.empty() && second != first) {
            const UIMessagePair queued{"Banner1", second};
            Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER_QUEUED>(queued),
                                         false);
        }
    }
}

void UIMainMenuHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    UIMenuHandlerPrivate& p = *mPrivate;
    // The scene's notice can come again for a menu already set up. Binding twice would reset the
    // carousel and menuMode, so only a pending dialog answer is acted on.
    if (mSceneReady) {
        const std::string pending = PendingDialogAnswer();
        if (!pending.empty()) {
            DoMenuAction(pending);
        }
        return;
    }
    p.uiScene = &scene;
    mView = &view;
    p.backgroundView = UIHandler::GetViewByName("MainMenu_BG", &scene);
    p.controllerView = UIHandler::GetViewByName("Controller_Choice", &scene);
    UIHandler::Init();
    mSceneReady = true;
    p.carousel.SetMainInputLocked(false);
    p.carousel.SetDirectionHeld(true);
    // Input waits for the end of the view's activation.
    mSuspended = true;
    p.menuMode = 0;
    // An active view sends no new activation event, so its two steps are called here in the order
    // the events would bring them: first frame, then end. Without this the menu would stay
    // suspended.
    if (scene.ActivateView(kMenuView) == kAlreadyActive) {
        mSuspended = false;
        OnActivateActions();
        OnActivateEndedActions();
    }
    ViewAnimations::SwitchMusic("temp/music/menu_intro", "temp/music/menu_loop", "MAINMENU");
    p.newsFeed.Init(mView);
}

void UIMainMenuHandler::PassMsg(UIMessage message) {
    UIMenuHandlerPrivate& p = *mPrivate;
    switch (message.id) {
        case UIMSG_MAIN_MENU_MESSAGE:
            if (const std::string* key = UIMessageData<std::string>(message)) {
                SetLabel("Msg_Label", *key);
            }
            break;
        case UIMSG_MAIN_MENU_REACTIVATE:
            // Reopens the active entry's sub-screen only while the menu's view is active in the
            // scene.
            if (p.uiScene != nullptr && p.uiScene->GetActiveView(kMenuView) != nullptr) {
                ActivateSubScreen(MainMenuCarousel::SubscreenFile(p.carousel.Active().action),
                                  false);
            }
            break;
        case UIMSG_LOBBY_UPDATE:
            if (const UILobbyUpdate* update = UIMessageData<UILobbyUpdate>(message)) {
                OnLobbyEvent(update->kind, update->value);
            }
            break;
        case UIMSG_MAIN_MENU_DEINIT:
            Deinit();
            break;
        case UIMSG_MAIN_MENU_RETURNING:
            // Only noted here; the next Init that gets past its early returns opens the
            // challenges.
            p.challengesPending = true;
            break;
        case UIMSG_COMMAND:
            if (const std::string* command = UIMessageData<std::string>(message);
                command != nullptr && *command == "startingmp") {
                DoMenuAction("ACT_START_ONLINE");
            }
            break;
        case UIMSG_RETURNED_TO_VIEW:
            // Ignored when the menu is down, since the actions need its view, and when an
            // invitation is about to take over.
            if (mInitialised && !mMenus.HasInvite()) {
                // The player's lobby settings may have changed: the browser's next search and
                // lobby carry them.
                const std::string* removed = UIMessageData<std::string>(message);
                if (removed != nullptr && *removed == "LobbySettings") {
                    GetLobbyOptions();
                }
                const std::string pending = PendingDialogAnswer();
                if (!pending.empty()) {
                    DoMenuAction(pending);
                }
            }
            break;
        default:
            break;
    }
}

void UIMainMenuHandler::OnActivateActions() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (p.backgroundView != nullptr) {
        // Attached before the view is activated, so the activation event that starts the
        // background animations is not missed. Deinit removes it again.
        p.backgroundView->mOnAnimationEnded.AddHandler(this,
                                                       &UIMainMenuHandler::OnBGAnimationEnded);
        p.uiScene->ActivateView("MainMenu_BG");
    }
    // The menu is drawn in the second pass, above its background.
    mView->mDrawPass = 1;
    const UIMessagePair hide{"StayBanner1", ""};
    Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(hide), false);
}

void UIMainMenuHandler::OnActivateEndedActions() {
    UIMenuHandlerPrivate& p = *mPrivate;
    mSuspended = false;
    // With pads connected the players first choose their sides (one pad alone is decided at
    // once by the screen itself); an invitation with at most one pad goes straight on.
    int pads = 0;
    if (const InputManager* input = mShell.Input()) {
        for (int slot = 0; slot < InputManager::kNumGamepads; ++slot) {
            pads += input->IsGamepadConnected(slot) ? 1 : 0;
        }
    }
    // One pad opens the side choice in a normal start, but with an invitation it takes two.
    // Available comes last and quietly, so a missing screen leads to the plain main-menu state
    // without a banner.
    if (pads >= 1 && !(mMenus.HasInvite() && pads <= 1) && Available("Controller_Choice", false)) {
        mMenus.SetSceneState(MainMenuActions::kRemapAtStart, true);
        Context().UI().AddView("Controller_Choice");
    } else {
        mMenus.SetSceneState(MenuQueries::SCENE_MAIN_MENU, true);
    }
    // The invitation is tested first, so TakePatchNotesCheck is not called while one waits and the
    // check is left for a later activation.
    if (!mMenus.HasInvite() && Context().UI().TakePatchNotesCheck()) {
        const std::string build = GetBuildString(mShell.BetaActive());
        // Hands back the build recorded before this one, so the notes open only when that is known
        // and differs from the present build.
        const std::string before = mMenus.RecordStartedBuild(build);
        // A first start has nothing it was updated from: the notes wait for the next build.
        if (before != build && !before.empty() && Available("PatchNotes", false)) {
            Context().UI().AddView("PatchNotes");
        }
    }
    p.carousel.SetMainInputLocked(false);
    p.carousel.SetDirectionHeld(true);
    // Returns before firstActivation is cleared, so the intro still plays the first time the menu
    // opens without an invitation.
    if (mMenus.HasInvite()) {
        DoMenuAction("ACT_VS_DO_INVITE");
        return;
    }
    if (p.firstActivation) {
        p.carousel.SetTo("ACT_SP_SUB");
        UpdateMenu(true);
        p.resetAnim = ViewAnimations::Play(mView, "MenuIntro");
        // A negative handle means no animation started. Marking the intro as playing then would
        // block the accept button, because no end event would come to clear the mark.
        p.carousel.SetIntroPlaying(p.resetAnim >= 0);
        p.firstActivation = false;
    } else {
        // The sub-screen opens again over the carousel, which keeps its labels as it does when
        // the player opens one: blank slots stayed blank until the sub-screen was left.
        UpdateMenu(true);
        p.resetAnim = ViewAnimations::Play(mView, "SubMenuIntro", 15, 0);
        ViewAnimations::Play(mView, "MessageShow");
        // The empty word stands for the carousel's active entry, as OnSceneReady has set menuMode
        // to 0, so the entry the player left from is carried out again.
        DoMenuAction("");
    }
}

void UIMainMenuHandler::OnBGAnimationEnded(void*, uint32_t animationId) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (animationId == ViewAnimations::kActivated) {
        // The background animation starts only if none is held, while the lights start on each
        // activation. Deinit sets the handle back to -1, so the next entry starts it again.
        if (p.bgAnim < 0) {
            p.bgAnim = ViewAnimations::Play(p.backgroundView, "BG");
        }
        p.lightsAnim = ViewAnimations::Play(p.backgroundView, "Lights");
    }
}

void UIMainMenuHandler::OnAnimationFirstFrame(void*, uint32_t animationId) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (ViewAnimations::Is(p.filmUpAnim, animationId)) {
        // Must run before Shift: it reads the neighbours of the active slot from the old order,
        // and after the shift it would pick entries one place too far.
        PreShiftUpdate(true);
        p.carousel.Shift(true);
    } else if (ViewAnimations::Is(p.filmDownAnim, animationId)) {
        PreShiftUpdate(false);
        p.carousel.Shift(false);
    } else if (ViewAnimations::Is(p.scrollResetAnim, animationId)) {
        UpdateMenu(true);
    } else if (animationId == ViewAnimations::kActivated) {
        OnActivateActions();
    }
}

void UIMainMenuHandler::OnAnimationEnded(void* sender, uint32_t id) {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Runs first because it can change menuMode or the initialised state, and the news banner's
    // visibility is worked out from both.
    OnMenuAnimationEnded(id);
    // The banner shows while the menu stands at its top level.
    const bool newsVisible = mInitialised && p.menuMode == 0 && !mMenus.HasInvite();
    // SetVisible is called only on a change, so the many animation ends that leave the level alone
    // do not disturb the banner.
    if (newsVisible != p.newsFeed.Visible()) {
        p.newsFeed.SetVisible(newsVisible, false);
    }
    p.newsFeed.OnAnimationEnded(sender, id);
}

// Moves the menu on when one of its own animations ends. After a scroll, the end of the film
// animation starts "MenuReset2" under scrollResetAnim, and the end of that one restores the
// message and button hint. A handle is set to -1 once its end is handled, so that a finished
// animation is not taken for a running one.
void UIMainMenuHandler::OnMenuAnimationEnded(uint32_t id) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (id == ViewAnimations::kActivated) {
        OnActivateEndedActions();
        SetLabel("Msg_Label", "Label Text");
    } else if (ViewAnimations::Is(p.scrollResetAnim, id)) {
        p.scrollResetAnim = -1;
        SetLabel("Msg_Label", p.menuMode == 0 ? "Label Text" : "");
        SetButtonHintText(p.menuMode == 0);
    } else if (ViewAnimations::Is(p.resetAnim, id)) {
        p.carousel.SetIntroPlaying(false);
        p.resetAnim = -1;
        ResetMenuLabels();
        SetButtonHintText(p.menuMode == 0);
    } else if (ViewAnimations::Is(p.filmUpAnim, id) || ViewAnimations::Is(p.filmDownAnim, id)) {
        p.scrollResetAnim = ViewAnimations::Play(mView, "MenuReset2");
        ResetMenuLabels();
        (ViewAnimations::Is(p.filmUpAnim, id) ? p.filmUpAnim : p.filmDownAnim) = -1;
        p.carousel.SetScrollPlaying(false);
    } else if (ViewAnimations::Is(p.subCloseAnim, id)) {
        p.subCloseAnim = -1;
        // With a returnSubAction set in mode 1 the carousel is not brought back, and input stays
        // as it was.
        if (p.returnSubAction.empty() || p.menuMode != 1) {
            mSuspended = false;
            p.scrollResetAnim = ViewAnimations::Play(mView, "MenuReset2");
            ResetMenuLabels();
        }
    } else if (ViewAnimations::Is(p.subCleanupAnim, id)) {
        // Cleared before the call, so a handle stored during the clean-up would not be overwritten
        // afterwards.
        p.subCleanupAnim = -1;
        CleanUpSubScreen();
    } else if (ViewAnimations::Is(p.subChangeAnim, id)) {
        p.subChangeAnim = -1;
        UpdateSubMenu();
        ChangeSubSelection(-999);
    }
}

void UIMainMenuHandler::Update(ZInput*) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (!mInitialised) {
        return;
    }
    // Checked before the input, so nothing the player presses can compete with the invitation. The
    // action is repeated on each update while the invitation is still there.
    if (mMenus.HasInvite()) {
        if (p.newsFeed.Visible()) {
            p.newsFeed.SetVisible(false, false);
        }
        DoMenuAction("ACT_VS_DO_INVITE");
        return;
    }
    if (p.menuMode == 0) {
        p.newsFeed.Update();
        HandleInput_Main();
    } else if (p.menuMode == 1 || p.menuMode == 2) {
        HandleInput_Sub();
    }
    // Called in whichever mode the menu is, but not while an invitation is being handled.
    PollLobbySearch();
}

void UIMainMenuHandler::HandleInput_Main() {
    UIMenuHandlerPrivate& p = *mPrivate;
    const ScreenShell::MenuInput menu = mShell.ReadMenuInput();
    MainMenuCarousel::Input input;
    const InputManager* raw = mShell.Input();
    // Without raw input nothing counts as held.
    input.anyHeld = raw != nullptr && Controller::AnyInput(raw, 0);
    // Start (Return on the keyboard) selects as well as the accept buttons.
    input.accept = menu.accept[0] || menu.start[0];
    input.vertical = menu.vertical[0];
    input.horizontal = menu.horizontal[0];
    p.subInputArmed = true;
    // The feed gets newsDirectionHeld as the last frame left it, and the next line then stores the
    // new state. A direction just pressed is therefore seen with false, and with true while it
    // stays held.
    p.newsFeed.HandleInput(menu.horizontal[0], menu.page[0] > 0, p.newsDirectionHeld);
    p.newsDirectionHeld = menu.vertical[0] != 0 || menu.horizontal[0] != 0;
    switch (p.carousel.ReadInput(input, mSuspended)) {
        case MainMenuCarousel::Command::kNone:
            break;
        case MainMenuCarousel::Command::kScrollUp:
            Scroll(+1);
            break;
        case MainMenuCarousel::Command::kScrollDown:
            Scroll(-1);
            break;
        case MainMenuCarousel::Command::kAccept:
            // An accept during the intro does not start an action, but the carousel still gets the
            // Scroll(0) below.
            if (!p.carousel.IntroPlaying()) {
                DoMenuAction("");
            }
            // The action may have opened a sub-screen or run Deinit, which clears mView, so the
            // carousel is touched only if the menu still stands at its top level.
            if (mInitialised && p.menuMode == 0) {
                Scroll(0);
            }
            break;
    }
}

void UIMainMenuHandler::Scroll(int direction) {
    UIMenuHandlerPrivate& p = *mPrivate;
    // The carousel does not see the animation handles, so it is told which film animations are
    // running before it decides what to stop and play. The commands are then carried out in the
    // order it gives, which matters when a stop and a play share a handle.
    p.carousel.SetFilmRunning(p.filmUpAnim >= 0, p.filmDownAnim >= 0);
    for (const MainMenuCarousel::AnimCommand& command : p.carousel.Scroll(direction)) {
        switch (command.op) {
            case MainMenuCarousel::AnimCommand::Op::kStop:
                ViewAnimations::Stop(mView, &HandleOf(&p, command.handle));
                break;
            case MainMenuCarousel::AnimCommand::Op::kPlay:
                HandleOf(&p, command.handle) = ViewAnimations::Play(mView, command.name.c_str());
                break;
            case MainMenuCarousel::AnimCommand::Op::kResetLabels:
                ResetMenuLabels();
                break;
        }
    }
}

void UIMainMenuHandler::UpdateMenu(bool showText) {
    const MainMenuCarousel& carousel = mPrivate->carousel;
    // Slot i goes to the control "MenuItem" plus i, counted from 0, so the scene's control names
    // must follow the order of the labels.
    const std::vector<std::string> texts = carousel.SlotLabels(showText);
    for (size_t i = 0; i < texts.size(); ++i) {
        SetLabel(("MenuItem" + std::to_string(i)).c_str(), texts[i]);
    }
    SetHeader(carousel.Active().header);
    SetLabel("ActiveItemDesc", carousel.Active().description);
}

// Fills the controls that come into sight during a scroll, before the carousel's order changes. Up
// wraps the first entry round to the bottom, Down the last one to the top. The list must have an
// entry on both sides of kActiveSlot, as neither index is checked.
void UIMainMenuHandler::PreShiftUpdate(bool up) {
    const std::vector<MainMenuCarousel::MenuItem>& entries = mPrivate->carousel.Entries();
    const size_t n = entries.size();
    if (up) {
        SetHeader(entries[MainMenuCarousel::kActiveSlot + 1].header);
        // Has to come before the next two writes: with 10 entries the wrapped label goes into this
        // same control, and a later blank would wipe it out. With 7 entries that label goes to
        // MenuItem7 and MenuItem8 is blanked.
        SetLabel("MenuItem10", " ");
        SetLabel(("MenuItem" + std::to_string(n)).c_str(), entries.front().label);
        SetLabel(("MenuItem" + std::to_string(n + 1)).c_str(), " ");
    } else {
        SetHeader(entries[MainMenuCarousel::kActiveSlot - 1].header);
        SetLabel("MenuItemOffTop", entries.back().label);
    }
}

void UIMainMenuHandler::ResetMenuLabels() {
    for (const std::string& name : mPrivate->carousel.RestAnimations()) {
        // The handles are not kept, so these animations cannot be stopped from here and their ends
        // match none of the stored handles.
        ViewAnimations::Play(mView, name.c_str());
    }
}

void UIMainMenuHandler::SetButtonHintText(bool topLevel) {
    SetLabel("Button_Label", topLevel ? "Button Text MainMenu" : "Button Text");
}

// Does nothing without a view or when the control is missing or not a Label, so an event that
// comes after Deinit changes no text. Raw text bypasses SetText, which otherwise gets the key.
void UIMainMenuHandler::SetLabel(const char* control, const std::string& key, bool raw) {
    if (mView == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl(control))) {
        if (raw) {
            label->SetRawText(key.c_str(), true);
        } else {
            label->SetText(key.c_str());
        }
    }
}

// The heading of the active entry is a picture, so the entry's header is a texture name and not a
// text key. A missing view or sprite is passed over as in SetLabel.
void UIMainMenuHandler::SetHeader(const std::string& texture) {
    if (mView == nullptr) {
        return;
    }
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(mView->GetControl("MenuItemActive"))) {
        sprite->SetTexture(texture.c_str(), 0, 0);
    }
}

void UIMainMenuHandler::Deinit() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (!mInitialised) {
        return;
    }
    // A menu only hidden for another screen skips this step; a caller that leaves for good clears
    // hiddenForScreen first, as StartMode does.
    if (!p.hiddenForScreen && (p.menuMode == 1 || p.menuMode == 2)) {
        DestroySubMenu();
    }
    p.newsFeed.DeInit();
    UIHandler::Deinit();
    // The handlers come off while the view pointers are still set and before the views are
    // deactivated, so that the deactivation cannot call back into a menu that is half taken down.
    if (p.backgroundView != nullptr) {
        p.backgroundView->mOnAnimationEnded.RemoveHandler(this,
                                                          &UIMainMenuHandler::OnBGAnimationEnded);
    }
    if (p.lobbyView != nullptr) {
        p.lobbyView->mOnAnimationEnded.RemoveHandler(this,
                                                     &UIMainMenuHandler::OnLobbyAnimationEnded);
        p.lobbyView->mOnAnimationFirstFrame.RemoveHandler(
            this, &UIMainMenuHandler::OnLobbyAnimationFirst);
    }
    if (p.uiScene != nullptr) {
        p.uiScene->DeactivateView("Lobby");
        p.uiScene->DeactivateView(kMenuView);
        p.uiScene->DeactivateView("MainMenu_BG");
    }
    p.backgroundView = nullptr;
    p.lobbyView = nullptr;
    // Lets OnBGAnimationEnded start the background animation again after the next entry.
    p.bgAnim = -1;
    p.lightsAnim = -1;
    mView = nullptr;
    // Matches the hold Init takes when it loads the scene, and clearing the flag first keeps it
    // from being released twice.
    if (p.sceneHeld) {
        p.sceneHeld = false;
        Context().UI().ReleaseScene(kSceneFile);
    }
    p.hiddenForScreen = false;
    p.carousel.WaitForRelease();
    const std::string unloaded = "main_unloaded";
    // Sent last, so whatever reacts to it finds the views dropped and the scene already released.
    Context().UI().SendMsg(MakeUIMessage<UIMSG_COMMAND>(unloaded));
}
