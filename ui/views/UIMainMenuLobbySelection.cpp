// The main menu's lobby browser, its second half: the focus between the left menu and the list,
// the selection with its frame scroll and knob, joining and entering a lobby, invites, closing
// the browser, the owners' avatars and the lobby events other screens send.

#include <string>

#include "platform/steam_api.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyOption.h"
#include "system/OptionsContainer.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIAvatar.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/impl/UIMenuHandlerPrivate.h"
#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OnlineScreenPorts.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// ClearSubMenuLobbies walks this many boxes, numbered from 1, so the arrays of box animation
// handles need at least this many elements.
constexpr int kBoxes = LobbyList::kVisibleBoxes + 1;
// KillLobby puts this header back when the browser gives way to the versus sub-screen.
constexpr const char* kVersusHeader = "Textures/MainMenu/header_versus01.png";
// PersonaStateChange_t flag of an avatar change.
constexpr int32 kAvatarChanged = 0x40;
// A stored image handle that the avatar pass asks about again.
constexpr int32_t kAskAgain = 2;
// LoadAvatars asks for the picture of an entry holding this value or kAskAgain. Any other value,
// zero included, makes it pass the entry over.
constexpr int32_t kNotAsked = -2;

// Builds the name of a box's animation: ("Select_Lobby_0", 3, "_Out") gives "Select_Lobby_03_Out".
// The zero belongs to the head and is not padding, so names keep two digits only up to box 9.
std::string Numbered(const char* head, int box, const char* tail) {
    return head + std::to_string(box) + tail;
}

// The record the lobby screen takes for a listed lobby.
LobbyOption ToRecord(const ListedLobby& lobby) {
    LobbyOption record;
    record.searchIndex = lobby.searchIndex;
    record.ownerName = lobby.ownerName;
    // The list and the record hold the owner's id in different types. The cast keeps the 64-bit
    // pattern, and OnAvatarImageLoaded casts the other way for its lookup.
    record.ownerId = static_cast<uint64_t>(lobby.ownerId);
    record.nameNumber = lobby.nameNumber;
    record.playerCount = lobby.players;
    record.lobbySize = lobby.size;
    record.privateSize = lobby.privateSize;
    record.lobbyType = lobby.type;
    record.region = lobby.regionSetting;
    record.regionIndex = lobby.regionNumber;
    record.ownerAvatarImage = lobby.avatarImage;
    record.ownerAvatarTexture = lobby.avatarTexture;
    return record;
}

}  // namespace

// ---- Focus and selection

void UIMainMenuHandler::SwitchLobbySide(bool toMenu) {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Asking for the side that already has the focus changes nothing, so no animation restarts.
    if (toMenu == p.leftSideActive) {
        return;
    }
    if (toMenu) {
        HideHighlight();
        // -999 moves nothing: it plays the select animation on the current menu row and puts that
        // row's description back in the message label.
        ChangeSubSelection(-999);
        p.leftSideActive = true;
    } else {
        p.leftSideActive = false;
        SetLabel("Msg_Label", "Pick a lobby to join!");
        p.prevSelectedLobby = 0;
        p.lobbies.TakeFocus();
        // Step 0 also moves nothing. It takes the select animation off the menu row, then
        // refreshes the boxes and highlights the selected one.
        ChangeRightSelection(0);
    }
    // The menu's arrows are lit only while the menu has the focus.
    if (p.subArrowUpAnim >= 0) {
        ViewAnimations::Stop(mView, &p.subArrowUpAnim);
        p.subArrowUpAnim = ViewAnimations::Play(mView, toMenu ? "MenuUpOn" : "MenuUpOff");
    }
    if (p.subArrowDownAnim >= 0) {
        ViewAnimations::Stop(mView, &p.subArrowDownAnim);
        p.subArrowDownAnim = ViewAnimations::Play(mView, toMenu ? "MenuDownOn" : "MenuDownOff");
    }
}

// A step of -999 only replays the highlight, 0 brings the focus over from the menu, and other
// values move by one in the direction of their sign. With an empty list or no lobby view it
// returns before touching the highlight, knob or clipboard.
void UIMainMenuHandler::ChangeRightSelection(int step) {
    UIMenuHandlerPrivate& p = *mPrivate;
    LobbyList& list = p.lobbies;
    if (list.Count() == 0) {
        p.prevSelectedLobby = list.Top();
        return;
    }
    if (p.lobbyView == nullptr) {
        return;
    }
    bool refresh = true;
    if (step == -999) {
        PlayLobbyHighlight();
        refresh = false;
    } else if (step == 0) {
        // A slot is the selection counted from the first option on show: selection 5 with top 2 is
        // slot 3.
        PlayOnSlot(p.subscreen.Selection() - p.subscreen.Top(), "SubAdvDeselect",
                   "SubChoiceDeselect");
        p.prevSelectedLobby = list.Selected();
        ViewAnimations::Stop(p.lobbyView, &p.lobbyScrollAnim);
    } else {
        p.prevSelectedLobby = list.Selected();
        ViewAnimations::Stop(p.lobbyView, &p.lobbyScrollAnim);
        // Step tells whether the frames have to scroll. When it returns false, refresh stays true
        // and the boxes are redrawn in place below.
        if (list.Step(step > 0 ? +1 : -1, mShell.MenuWrapDisabled())) {
            p.lobbyScrollDir = step > 0 ? 1 : 0;
            p.lobbyScrollAnim = ViewAnimations::Play(
                p.lobbyView, step > 0 ? "Select_Lobby_Frames_Up" : "Select_Lobby_Frames_Down");
            // The boxes are refilled at the scroll's first frame; input waits for its end.
            refresh = p.lobbyScrollAnim < 0;
            // A negative handle means that no scroll is playing, so there is no end to wait for:
            // input stays open and the boxes are refilled right here.
            mSuspended = !refresh;
        }
    }
    if (refresh && step != -999) {
        UpdateLobbyMenu(false);
        PlayLobbyHighlight();
    }
    // The knob and the copied text follow the new selection at once, even while the boxes still
    // wait for the scroll.
    MoveScrollKnob();
    CopyLobbyDetail();
}

void UIMainMenuHandler::PlayLobbyHighlight() {
    UIMenuHandlerPrivate& p = *mPrivate;
    ViewAnimations::Stop(p.lobbyView, &p.lobbyHighlightAnim);
    // The box number completes the name, so box 4 plays "Lobby_Select_04". The handle is kept so
    // that the next highlight, or HideHighlight, can stop this one.
    p.lobbyHighlightAnim = ViewAnimations::Play(
        p.lobbyView, Numbered("Lobby_Select_0", p.lobbies.SelectedBox(), "").c_str());
}

void UIMainMenuHandler::HideHighlight() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (p.lobbyView == nullptr) {
        return;
    }
    // The running highlight is stopped first, so that it does not play on over the off animation.
    ViewAnimations::Stop(p.lobbyView, &p.lobbyHighlightAnim);
    ViewAnimations::Play(p.lobbyView, "Lobby_Select_Off");
}

void UIMainMenuHandler::MoveScrollKnob() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Needs lobbyView to be set; ChangeRightSelection returns earlier when it is null.
    Dodov::Control* knob = p.lobbyView->GetControl("Scrollknob");
    const float t = p.lobbies.KnobPosition();
    if (knob == nullptr || t < 0.0f || t > 1.0f) {
        return;
    }
    VectorMath::Vector2 at = knob->GetPosition();
    // KnobPosition is a fraction of the travel. With a start of 100 and a travel of 200, 0.25 puts
    // the knob at 150; a fraction outside 0 to 1 has already left it where it was.
    at.y = static_cast<float>(p.knobStart) + t * static_cast<float>(p.knobTravel);
    knob->SetPosition(at);
}

void UIMainMenuHandler::CopyLobbyDetail() {
    if (!ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        return;
    }
    const ListedLobby* lobby = mPrivate->lobbies.At(mPrivate->lobbies.Selected());
    if (lobby == nullptr) {
        return;
    }
    // The localised words are found by keys built from the lobby's numbers: type 2, region 5 and
    // name 7 read "NewType2", "Region_5" and "LobbyName7".
    const std::string text =
        LobbyList::DetailText(*lobby, Localizer::TextOf("NewType" + std::to_string(lobby->type)),
                              Localizer::TextOf("Region_" + std::to_string(lobby->regionNumber)),
                              Localizer::TextOf("LobbyName" + std::to_string(lobby->nameNumber)));
    if (ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
    }
}

// ---- Joining and entering

void UIMainMenuHandler::TryJoinLobby(int index) {
    UIMenuHandlerPrivate& p = *mPrivate;
    const ListedLobby* lobby = p.lobbies.At(index);
    // An index without a lobby, as in an empty list, ends here before input is suspended, because
    // no answer would come to release it.
    if (lobby == nullptr) {
        return;
    }
    // Input stays suspended until LobbyResponse, which clears both this and lobbyJoinAwaited.
    mSuspended = true;
    p.lobbyJoinAwaited = true;
    // Two indices are kept: the helper joins by the search index, while GoToLobby uses the list
    // index to find the entry again.
    p.joinSearchIndex = lobby->searchIndex;
    p.joinListIndex = index;
    ColourLobbyEntries(0xFF333333u);
    SetLobbyDescription("Attempting to join lobby.");
    LobbyHelper* helper = GetSocialLobbyHelper();
    if (helper == nullptr || !helper->JoinLobbyBySearchIndex(p.joinSearchIndex)) {
        // A join that could not even start is answered now rather than awaited for ever.
        ZOutputFunc("TryJoinLobby: the join of search result %d did not start\n",
                    p.joinSearchIndex);
        LobbyResponse(false);
    }
}

// Ends a join, whether it was answered later or failed to start in TryJoinLobby. A failed join
// shows the description and a dialog; a lobby that GoToLobby refuses shows the description only.
void UIMainMenuHandler::LobbyResponse(bool succeeded) {
    UIMenuHandlerPrivate& p = *mPrivate;
    mSuspended = false;
    p.lobbyJoinAwaited = false;
    if (succeeded) {
        if (!GoToLobby()) {
            SetLobbyDescription("LobbyJoinFail");
        }
    } else {
        SetLobbyDescription("LobbyJoinFail");
        Context().UI().AddDialog("LobbyJoinFail", false);
    }
    // The join is over either way (GoToLobby read its index).
    p.joinListIndex = -1;
    LobbyTextCheck();
}

// Does all its refusing and fills the record before it takes the browser apart, so a false result
// leaves the views and the list in place for another try.
bool UIMainMenuHandler::GoToLobby() {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (!IsConnected(true) || !Available("Lobby")) {
        return false;
    }
    // The lobby just joined, whichever side has the focus (a join asked for by another screen
    // comes while the menu may have it); otherwise a new lobby.
    const int joinIndex = p.joinListIndex;
    LobbyOption record;
    if (joinIndex < 0) {
        // No join is behind this call, so the record is made from the game options. An empty
        // container takes their place when there are none.
        GetLobbyOptions();
        OptionsContainer none;
        const OptionsContainer* options = mOptions.GameOptions();
        record = MainMenuActions::CreateLobbyRecord(options != nullptr ? *options : none);
    } else {
        // Refused before anything is torn down, so the browser stays usable; the platform lobby
        // just joined is left again.
        const ListedLobby* listed = p.lobbies.At(joinIndex);
        // Enter works on a copy, so whatever it changes goes into the record and not into the
        // list's entry. The blank lobby only fills the variable until the null test refuses it.
        ListedLobby lobby = listed != nullptr ? *listed : ListedLobby();
        if (listed == nullptr || !LobbyList::Enter(&lobby, p.joinAsSpectator)) {
            ZOutputFunc("GoToLobby: lobby %d has no place left\n", joinIndex);
            mOnline.LobbyBrowser().ShutdownLobby();
            return false;
        }
        record = ToRecord(lobby);
    }
    p.carousel.SetMainInputLocked(false);
    p.returnSubAction = "IN_LOBBY";
    // ActivateSubScreen reads this flag on the way back and fades the options in instead of
    // playing the intro.
    p.leftForScreen = true;
    if (p.lobbyScrollbarShown) {
        ViewAnimations::Play(p.lobbyView, "Select_Lobby_Scrollbar_Out");
        p.lobbyScrollbarShown = false;
    }
    p.menuMode = 1;
    DestroySubMenu();
    // Mode 3 holds while the lobby screen is open, beside 0 after a sub-screen closes, 1 for a
    // sub-screen and 2 for the browser.
    p.menuMode = 3;
    p.leftSideActive = true;
    p.lobbySearchRunning = p.lobbyRefreshPending = false;
    Context().UI().AddView("Lobby");
    if (Dodov::Control* knob =
            p.lobbyView != nullptr ? p.lobbyView->GetControl("Scrollknob") : nullptr) {
        // The knob returns to its starting height to match the list, which is emptied below.
        VectorMath::Vector2 at = knob->GetPosition();
        at.y = static_cast<float>(p.knobStart);
        knob->SetPosition(at);
    }
    // The view was added above so that it can be addressed by name here. The record is a local
    // variable, so its address is good only until this method returns.
    Context().UI().SendDataToView("Lobby", &record);
    // The avatar callbacks go before the list is cleared, since their handlers look up and write
    // to its entries.
    UnregisterCallbacks();
    ClearSubMenuLobbies();
    p.lobbies.Clear();
    HideHighlight();
    UnhookSelectLobby();
    return true;
}

void UIMainMenuHandler::HandleInvite() {
    UIMenuHandlerPrivate& p = *mPrivate;
    DestroySubMenu();
    ClearSubMenuLobbies();
    // Together with clearing subIntroPlayed below, this makes the next ordinary sub-screen open
    // with its intro.
    p.leftForScreen = false;
    ViewAnimations::Play(mView, "MenuHide");
    p.newsFeed.SetVisible(false, false);
    SetButtonHintText(false);
    p.subIntroPlayed = false;
    p.subscreen.ForgetSelection();
    Context().UI().SetUnspool("");
    mOnline.OnlineScreens().JoinLobbyByInvite();
    if (LobbyHelper* helper = GetSocialLobbyHelper()) {
        helper->SetOptionsContainer(CreateLobbyContainer());
    }
    // Taken over by the online manager: the menu must not start it again next frame.
    mMenus.ForgetInvite();
    mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
}

// ---- Closing

void UIMainMenuHandler::BeginKillLobby() {
    UIMenuHandlerPrivate& p = *mPrivate;
    UnregisterCallbacks();
    p.lobbySubPending = false;
    // Must come before DestroySubMenu, which clears the sub-screen that carries the changed mark.
    SaveChangedOptions();
    mMenus.SetShutdownRequest(true, 0, false);
    // KillLobby lifts this again, so no input is taken while the outro plays.
    mSuspended = true;
    DestroySubMenu();
    // Closing has two halves: this one stops the browser's work and starts the outro, and
    // KillLobby removes the view afterwards. Hence the handle is kept.
    p.lobbyOutroAnim = ViewAnimations::Play(p.lobbyView, "Select_Lobby_Out");
    ViewAnimations::Play(p.backgroundView, "Filmstrips_Off");
    p.lobbyBrowserShown = false;
    if (p.lobbyScrollbarShown) {
        ViewAnimations::Play(p.lobbyView, "Select_Lobby_Scrollbar_Out");
        p.lobbyScrollbarShown = false;
    }
    HideHighlight();
    ClearSubMenuLobbies();
    // No answer to a search, refresh or join is awaited any longer, and a wish to spectate does
    // not carry over to the next join.
    p.lobbyRefreshPending = p.lobbySearchRunning = p.lobbyJoinAwaited = p.joinAsSpectator = false;
    mOnline.LobbyBrowser().ShutdownLobby();
    // With no outro playing there is no animation end to wait for, so the second half runs at
    // once.
    if (p.lobbyOutroAnim < 0) {
        KillLobby();
    }
}

void UIMainMenuHandler::KillLobby() {
    UIMenuHandlerPrivate& p = *mPrivate;
    p.subscreen.ClearOptionsChanged();
    p.menuMode = 1;
    SetHeader(kVersusHeader);
    if (p.lobbyView != nullptr) {
        p.uiScene->DeactivateView("Lobby");
        // Both handlers have to come off while lobbyView still points to the view; it is set to
        // null further down.
        p.lobbyView->mOnAnimationEnded.RemoveHandler(this,
                                                     &UIMainMenuHandler::OnLobbyAnimationEnded);
        p.lobbyView->mOnAnimationFirstFrame.RemoveHandler(
            this, &UIMainMenuHandler::OnLobbyAnimationFirst);
    }
    p.leftSideActive = true;
    p.lobbies.Clear();
    // Back to the versus sub-screen, on its fourth option (the lobbies).
    p.subscreen.KeepSelection(3);
    p.returnSubAction.clear();
    // ActivateSubScreen below uses up this flag, so the versus options fade in without their
    // intro.
    p.leftForScreen = true;
    mSuspended = false;
    p.lobbyView = nullptr;
    ActivateSubScreen(MainMenuCarousel::SubscreenFile("ACT_VS_SUB"), false);
}

void UIMainMenuHandler::ClearSubMenuLobbies() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // The selection is reset even without a view; only the animations below need one.
    p.prevSelectedLobby = 0;
    p.lobbies.SetSelection(0, 0);
    if (p.lobbyView == nullptr || mView == nullptr) {
        return;
    }
    for (int box = 1; box <= kBoxes; ++box) {
        // Boxes count from 1 and the arrays from 0, so box 3 uses element 2. Only a box whose in
        // animation has a handle is played out.
        int64_t& in = p.lobbyBoxInAnim[static_cast<size_t>(box - 1)];
        if (in >= 0) {
            ViewAnimations::Stop(p.lobbyView, &in);
            p.lobbyBoxOutAnim[static_cast<size_t>(box - 1)] =
                ViewAnimations::Play(p.lobbyView, Numbered("Select_Lobby_0", box, "_Out").c_str());
        }
    }
}

// ---- Avatars

void UIMainMenuHandler::ResetCallbacks() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Both callbacks lead back to LoadAvatars, which is how a walk that stopped at a pending owner
    // gets going again.
    p.avatarLoadedCallback.Register(this, &UIMainMenuHandler::OnAvatarImageLoaded);
    p.personaChangeCallback.Register(this, &UIMainMenuHandler::OnUserInfoLoaded);
}

void UIMainMenuHandler::UnregisterCallbacks() {
    mPrivate->avatarLoadedCallback.Unregister();
    mPrivate->personaChangeCallback.Unregister();
}

// Starts from the top on each call. Entries already answered are skipped, so a repeated call costs
// little and picks up at the first one still open.
void UIMainMenuHandler::LoadAvatars() {
    LobbyList& list = mPrivate->lobbies;
    for (int i = 0; i < list.Count(); ++i) {
        ListedLobby& lobby = *list.At(i);
        if (lobby.avatarImage != kNotAsked && lobby.avatarImage != kAskAgain) {
            continue;
        }
        const auto owner = static_cast<uint64_t>(lobby.ownerId);
        // Still being fetched: the persona callback carries the walk on.
        if (mPlatform.UserInfoPending(owner, false)) {
            break;
        }
        lobby.avatarImage = mPlatform.UserAvatarImage(owner);
        // Only a positive handle is a picture to convert. When a picture arrives later,
        // OnAvatarImageLoaded fetches the handle again.
        if (lobby.avatarImage > 0) {
            GetSteamImagesAsTexture(lobby.avatarImage);
        }
    }
    // Runs after an early break too, so the pictures found so far are shown.
    UpdateLobbyMenuAssets();
}

void UIMainMenuHandler::GetSteamImagesAsTexture(int image) {
    // Only the first lobby holding the picture shows it; one texture per picture.
    ListedLobby* holder = mPrivate->lobbies.FirstWithAvatarImage(image);
    if (holder == nullptr || holder->avatarTexture > 0) {
        return;
    }
    const int texture = UIAvatar::SetAvatarFromPlatform(mPlatform, image);
    // A failed conversion is stored as 0, and because only a texture above 0 stops the test above,
    // a later call for the same picture tries again.
    holder->avatarTexture = texture > 0 ? texture : 0;
}

void UIMainMenuHandler::OnUserInfoLoaded(PersonaStateChange_t* change) {
    // The flags are a bit mask: 0x41 passes because it contains 0x40, while 0x01 alone is ignored.
    if ((change->m_nChangeFlags & kAvatarChanged) != 0) {
        LoadAvatars();
    }
}

void UIMainMenuHandler::OnAvatarImageLoaded(AvatarImageLoaded_t* loaded) {
    ListedLobby* lobby =
        mPrivate->lobbies.FindOwner(static_cast<int64_t>(loaded->m_steamID.ConvertToUint64()));
    // The owner may no longer be in the list. The walk below goes on regardless, for the entries
    // still to be asked about.
    if (lobby != nullptr) {
        lobby->avatarImage = mPlatform.UserAvatarImage(loaded->m_steamID.ConvertToUint64());
        if (lobby->avatarImage > 0) {
            GetSteamImagesAsTexture(lobby->avatarImage);
        }
    }
    LoadAvatars();
}

// ---- Lobby events

void UIMainMenuHandler::OnLobbyEvent(int code, int detail) {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Codes 28 and 33 join the selected lobby, as player and as spectator. The choice is stored
    // before the join starts, because GoToLobby reads it when the join is answered. The other
    // codes only leave flags behind and show nothing here.
    switch (code) {
        case 28:
        case 33:
            p.joinAsSpectator = code == 33;
            TryJoinLobby(p.lobbies.Selected());
            break;
        case 29:
            p.lobbyJoinFailed = true;
            p.lobbyJoinFailReason = detail;
            break;
        case 30:
            p.lobbyFull = true;
            break;
        case 32:
            p.kickedFromLobby = true;
            break;
        default:
            break;
    }
}
