// The option screens of the social lobby (the lobby-creation and waiting menus, the value
// pickers) and the ping confirmation before an online match: the lobby's values in slot labels,
// the hand-over of presses to the lobby screen, the lobby's messages, and the ping dialog's
// figures, colour, flash and answer.
#include <cstring>

#include "include_Z/Character/ZInput.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "system/LogManager.h"
#include "system/Network/LobbyPingText.h"
#include "system/OptionsContainer.h"
#include "system/SystemHelper.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/View.h"
#include "ui/views/PingDialogText.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OnlineScreenPorts.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The waiting menu has two names, one of them for the host, and both get the same treatment:
// cancel asks before leaving, opening fills the waiting slots, and a lobby that is gone triggers
// the exit request.
bool NamedLobbyWait(const std::string& name) {
    return name == "LobbyWait" || name == "LobbyWaitHost";
}

bool NamedLobbyMenu(const std::string& name) {
    return name == "LobbyCreate" || NamedLobbyWait(name);
}

// The dialogs and menus over the lobby screen that close themselves when the lobby is left.
bool NamedLobbyDialog(const std::string& name) {
    return name == "LobbyQuit" || name == "LobbyPickedHost" || name == "LobbyPicked";
}

// The lobby screen's option code that kicks the member under its box cursor.
constexpr int32_t kLobbyKickCode = 31;

}  // namespace

std::string UIOptionsHandler::GetColorForPingTime(int pingMs, int jitterMs) {
    return LobbyPingText::ColorForPing(pingMs, jitterMs);
}

std::string UIOptionsHandler::GetDelayRecommendedForPingTime(int pingMs) {
    return LobbyPingText::DelayForPing(pingMs);
}

int UIOptionsHandler::NumInLobby() const {
    return mOnline.OnlineScreens().NumInLobby();
}

void UIOptionsHandler::LobbyExit() {
    // The lobby screen's request to leave travels as the command word "1".
    Context().UI().SendMsgToView("Lobby", MakeUIMessage<UIMSG_COMMAND>(std::string("1")), true);
}

void UIOptionsHandler::LobbyDirSet(int direction) {
    mLobbySlots.Direction(direction);
}

// Outside lobby creation the press is declined and the slots stay untouched. The menu number is
// ignored, since the slots serve a single menu. Direction 0 is not passed on as a step; it only
// asks whether the slots have handed the press over.
bool UIOptionsHandler::LobbyDirection(int, int direction) {
    if (!mLobbyCreateMode) {
        return false;
    }
    if (direction == 0) {
        return mLobbySlots.HandOff();  // a held direction stays with the lobby
    }
    return mLobbySlots.Direction(direction);
}

// Locks or unlocks the whole first menu, not just its ready row, and then has the engine update
// it.
void UIOptionsHandler::LobbyReadyLock(bool lock) {
    if (!mEngine.Menus().empty()) {
        mEngine.Menus()[0].Locked = lock;
    }
    mEngine.UpdateMenu(0);
}

// The ready row's text names what the next press will do, not the present state: a ready player
// sees "SetNotReady". The new text is stored in the option and, where the row is drawn, written to
// its label as well.
void UIOptionsHandler::SetReadyEntries(int mode) {
    if (mEngine.Menus().empty()) {
        return;
    }
    PlayerMenuData& menu = mEngine.Menus()[0];
    for (int row = 0; row < menu.VisibleRows; ++row) {
        // Rows count within the visible window, so the scroll offset has to be added to reach the
        // option. With ScrollTop 2 and four visible rows, options 2 to 5 are looked at; a ready
        // entry scrolled out of view is not changed.
        const size_t index = static_cast<size_t>(menu.ScrollTop + row);
        if (index >= menu.Options.size() || menu.Options[index].keyword != "ACT_LOBBY_READY") {
            continue;
        }
        Option& option = menu.Options[index];
        // 1 ready, 0 not ready, 2 the other of what it shows.
        const bool ready = mode == 2 ? option.text == "SetReady" : mode == 1;
        // In mode 2, "SetReady" on show means not ready yet, so ready becomes true and the text
        // turns into "SetNotReady"; a second flip turns it back. In that mode any other text
        // counts as ready and becomes "SetReady".
        option.text = ready ? "SetNotReady" : "SetReady";
        // A row without a named slot has no label to write to, but its option has already taken
        // the new text.
        if (row < static_cast<int>(menu.Slots.size()) &&
            !menu.Slots[static_cast<size_t>(row)].empty()) {
            SetRowLabel(0, row, "AdvTxt", option.text, false);
        }
    }
    mEngine.UpdateMenu(0);
}

void UIOptionsHandler::LobbyReadyForce(bool ready) {
    SetReadyEntries(ready ? 1 : 0);
}

void UIOptionsHandler::LobbyReadyFlip() {
    SetReadyEntries(2);
}

// Clears at two depths. The short form only empties the slot labels, as MenuOpened needs before
// filling them. The form asked for by the lobby also drops the selection and wipes the text of the
// visible rows.
void UIOptionsHandler::LobbyTextClear(bool fromLobby) {
    if (fromLobby) {
        mEngine.Unselect();
    }
    mLobbySlots.ClearLabels();
    if (!fromLobby || mEngine.Menus().empty()) {
        return;
    }
    PlayerMenuData& menu = mEngine.Menus()[0];
    for (int row = 0; row < menu.VisibleRows; ++row) {
        const size_t index = static_cast<size_t>(menu.ScrollTop + row);
        // Later rows only have higher indices, so the first one past the end finishes the loop.
        if (index >= menu.Options.size()) {
            break;
        }
        // The option and its label are cleared together; otherwise the stored text would still
        // hold the old value behind an empty label.
        menu.Options[index].text.clear();
        if (row < static_cast<int>(menu.Slots.size()) &&
            !menu.Slots[static_cast<size_t>(row)].empty()) {
            SetRowLabel(0, row, "AdvTxt", "", true);
        }
    }
}

void UIOptionsHandler::LobbyTextSet(int kind, int value, int slot, bool echo) {
    mLobbySlots.TextSet(kind, value, slot, echo);
}

// Sends the lobby type that the slots already hold back through TextSet for slot 5, without an
// echo. The type itself does not change; only the work TextSet does for it is repeated.
void UIOptionsHandler::CheckLobbyTrainingOptions() {
    mLobbySlots.TextSet(LobbyOptionSlots::kKindType, mLobbySlots.LobbyType(), 5, false);
}

bool UIOptionsHandler::HasLabel(const std::string& name) const {
    return mView != nullptr &&
           dynamic_cast<Dodov::Label*>(mView->GetControl(name.c_str())) != nullptr;
}

// An empty key is written as raw text, so that clearing a label does not hand an empty string over
// as a key.
void UIOptionsHandler::SetLabelKey(const std::string& name, const std::string& key) {
    SetViewLabel(name, key, key.empty());
}

void UIOptionsHandler::SetLabelFormatted(const std::string& name, const std::string& formatKey,
                                         int32_t number) {
    auto* label =
        mView != nullptr ? dynamic_cast<Dodov::Label*>(mView->GetControl(name.c_str())) : nullptr;
    if (label == nullptr) {
        return;
    }
    // The formatting call takes pointers to writable characters, so both the key and the number
    // are copied into local strings that live until it returns.
    std::string key = formatKey;
    std::string argument = std::to_string(number);
    label->SetFormattedText(key.data(), argument.data());
}

void UIOptionsHandler::SendToLobby(int32_t kind, int32_t value, bool everyLobby) {
    const UILobbyUpdate update{kind, value};
    // The flag is turned round here: the last argument restricts the message to the first matching
    // view, so reaching every lobby means passing false.
    Context().UI().SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(update), !everyLobby);
}

bool UIOptionsHandler::CancelAsksToLeaveLobby() const {
    return NamedLobbyWait(mName);
}

// 0 means the screen is not a picker, and 1 is a picker whose name is not in the table. The others
// get the kind their choice is sent under, so "LobbyOptionsSize" gives 17, the same kind
// LobbyUpdate passes on when the lobby reports a size.
int UIOptionsHandler::LobbyPickerKind() const {
    if (!mLobbyPicker) {
        return 0;
    }
    static const struct {
        const char* name;
        int kind;
    } kKinds[] = {
        {"LobbyTitles", 2},        {"LobbyOptionsRegion", 16},
        {"LobbyOptionsSize", 17},  {"LobbyOptionsPrivateSize", 18},
        {"LobbyOptionsSkill", 19}, {"LobbyOptionsType", 20},
    };
    for (const auto& entry : kKinds) {
        if (mName == entry.name) {
            return entry.kind;
        }
    }
    return 1;
}

void UIOptionsHandler::SendLobbyUpdate(const std::string& view, int32_t kind, int32_t value,
                                       bool firstOnly) {
    const UILobbyUpdate update{kind, value};
    Context().UI().SendMsgToView(view, MakeUIMessage<UIMSG_LOBBY_UPDATE>(update), firstOnly);
}

bool UIOptionsHandler::CanPlayOnline(int player) const {
    return theSystemHelper.VerifyCanPlayOnline(player, false);
}

// Tells which of the two menus belongs to this machine, or -1 when no such split applies. That
// takes a known player number, an online fight, and either a lobby restart or a quick restart in a
// ranked match. Player 1 in a ranked quick restart gives 1, while the same menu in an unranked
// match gives -1.
int UIOptionsHandler::OnlineLocalMenu() const {
    const int player = mOnline.OnlinePlayerNumber();
    const bool ranked = mOnline.OnlineScreens().RankedMatch();
    const int32_t kind = mEngine.Kind();
    if (player < 0 || !mMenus.IsOnlineFight() ||
        !(kind == OptionMenuEngine::OMT_LOBBY_RESTART ||
          (kind == OptionMenuEngine::OMT_QUICK_RESTART && ranked))) {
        return -1;
    }
    return player == 1 ? 1 : 0;
}

void UIOptionsHandler::SendToMainMenu(const std::string& text) {
    // The main menu's handler is named "MainMenu" (its view is "MainMenu_New").
    Context().UI().SendMsgToView("MainMenu", MakeUIMessage<UIMSG_MAIN_MENU_MESSAGE>(text), true);
}

// Prepares the first menu of a lobby screen; other menus and other kinds are left as they are. The
// labels are cleared first, since OpenCreate and OpenWait fill the slots at the end and a later
// clear would wipe them again.
void UIOptionsHandler::MenuOpened(int menu) {
    if (menu != 0 || mEngine.Kind() != OptionMenuEngine::OMT_LOBBY) {
        return;
    }
    LobbyTextClear(false);
    OptionsContainer* options = GameOptions();
    int32_t selection = 0;
    PlayerMenuData& rows = mEngine.Menus()[0];
    if (LobbyOptionSlots::InitialSelection(mName, *options, &selection) && !rows.Options.empty()) {
        // A stored value outside the picker's rows (none chosen yet reads as -1) starts on its
        // first row.
        const int last = static_cast<int>(rows.Options.size()) - 1;
        // With six rows the last index is 5, so a stored 9 starts on row 5 and a stored -1 on row
        // 0. The empty list was ruled out above, because its last index would be -1.
        rows.Selection = selection < 0 ? 0 : selection > last ? last : selection;
        rows.PrevSelection = 0;
        // The selection was written straight into the menu data instead of being reached by
        // presses, so the engine is made to scroll, wipe and update the menu around it.
        mEngine.ScrollMenu(0);
        mEngine.WipeMenu(0);
        mEngine.ChangeSelection(0, 0, true);
        mEngine.UpdateMenu(0);
    }
    if (mName == "LobbyCreate") {
        mLobbySlots.OpenCreate(*options);
    } else if (NamedLobbyWait(mName)) {
        mLobbySlots.OpenWait();
    }
}

void UIOptionsHandler::ApplyInputDelay() {
    mOnline.OnlineScreens().ApplyInputDelaySetting();
}

void UIOptionsHandler::OpenPingDialog() {
    mScreenFlashFrames = PingDialogText::kFlashFrames;
    OnlineScreenPorts& online = mOnline.OnlineScreens();
    // The offset is drawn once per opening and kept, so the figure does not jump with a new offset
    // at each update. Outside ranked matches it is 0.
    mPingOffsetMs = online.RankedMatch() ? online.DrawPingOffsetMs() : 0;
}

void UIOptionsHandler::PingConfirm_Update(ZInput*) {
    OnlineScreenPorts& online = mOnline.OnlineScreens();
    unsigned ping = 0;
    const int failed = online.OpponentPing(&ping);
    // A failed request leaves the labels as they were and also skips the flash, whose counter
    // waits for the next update that succeeds.
    if (failed != 0) {
        gLogManager.Log("Ping request failed! error: %d\n", failed);
        return;
    }
    // From here on the offset ping replaces the measured one, so the figure shown and the
    // recommended delay are based on the same number.
    ping = PingDialogText::OffsetPing(ping, mPingOffsetMs, online.RankedMatch());
    SetPingLabel("PingValueTXT", PingDialogText::BuildFigures(ping, online.OpponentJitter(),
                                                              online.OpponentOnWifi()));
    SetPingLabel("GGPOSuggestValueTXT", GetDelayRecommendedForPingTime(static_cast<int>(ping)));
    // The alpha comes from the count before it is lowered, so the flash starts at the full frame
    // count, and its last drawn frame has a count of 1. At 0 nothing more is drawn.
    if (mScreenFlashFrames > 0) {
        const uint8_t alpha = PingDialogText::FlashAlpha(mScreenFlashFrames);
        DebugDraw::DrawScreenFade(1.0f, Color32BGRA(255, 255, 255, alpha), 0);
        --mScreenFlashFrames;
    }
}

// Writes one label of the ping dialog, called both by the update above and by label messages.
// Header and opponent texts are remembered before the view is checked, so they are kept even if
// there is no view or label to show them yet.
void UIOptionsHandler::SetPingLabel(const std::string& control, const std::string& text) {
    if (control == "Header_Text") {
        mHeaderText = text;
    } else if (control == "Opponent_Text") {
        mOpponentText = text;
    }
    if (mView == nullptr) {
        return;
    }
    auto* label = dynamic_cast<Dodov::Label*>(mView->GetControl(control.c_str()));
    if (label == nullptr) {
        return;
    }
    if (control == "PingValueTXT") {
        const PingDialogText::Figures figures = PingDialogText::ParseFigures(text);
        // The text-fit mode doubles as a marker that the layout is done: the figure arrives
        // repeatedly, but the scale factors of label and caption are set only the first time.
        if (label->GetTextFit() != 1) {
            label->SetTextFit(1);
            label->SetScaleFactors({1.0f, 1.0f}, -10, 0);
            if (Dodov::Control* caption = mView->GetControl("PingLabelTXT")) {
                caption->SetScaleFactors({1.0f, 1.0f}, -60, 0);
            }
        }
        const PingDialogText::Shown shown = PingDialogText::Show(figures);
        label->SetRawText(shown.text.c_str(), false);
        // The colour is only stored here; the label itself receives just the text.
        mPingColour = shown.colour;
    } else if (control == "GGPOSuggestValueTXT" || control == "Opponent_Text") {
        label->SetRawText(text.c_str(), false);
    } else {
        label->SetText(text.c_str());
    }
}

// Carries out a numbered update from the lobby. Kinds named here act on the menu, on fixed slots
// or on the ready entry; anything else is taken as a value for the selected row.
void UIOptionsHandler::LobbyUpdate(int32_t kind, int32_t value) {
    switch (kind) {
        case 3:
            if (value == -1) {
                mEngine.Reselect();
            }
            break;
        case 4:
            // Kind 4 locks and suspends the menu, and kind 5 undoes it in reverse: the suspension
            // ends and the lock is lifted before a row is selected again.
            LobbyReadyLock(true);
            mEngine.Unselect();
            mSuspended = true;
            break;
        case 5:
            mSuspended = false;
            LobbyReadyLock(false);
            mEngine.Reselect();
            break;
        case 6:
            LobbyTextSet(17, value, 3, false);
            break;
        case 7:
            // The slots learn the number before the label is written. A value of 2 thus becomes
            // SetPrivateSlots(2), followed by text kind 18 with value 2 in slot 4.
            mLobbySlots.SetPrivateSlots(value);
            LobbyTextSet(18, value, 4, false);
            break;
        case 8:
            // Listed so that it does nothing; without this case it would reach the default and be
            // written into the selected row.
            break;
        case 15:
            if (mLobbyPingMode) {
                ApplyInputDelay();
            } else {
                LobbyTextClear(true);
            }
            break;
        case 24:
            LobbyReadyForce(true);
            break;
        case 25:
            LobbyReadyForce(false);
            break;
        default: {
            // An unlisted kind lands in the row under the cursor, with echo on, unlike the fixed
            // slots above. Kind 20 with value 1 while row 2 is selected becomes TextSet(20, 1, 2,
            // true).
            const int selected = mEngine.Menus().empty() ? 0 : mEngine.Menus()[0].Selection;
            LobbyTextSet(kind, value, selected, true);
            break;
        }
    }
}

// The result tells the caller whether the message was taken. A label or lobby message counts as
// taken even when its data is of another type and nothing was done with it. Commands are taken
// only in the ping dialog, and there whatever their word is.
bool UIOptionsHandler::PassOnlineMsg(const UIMessage& message) {
    if (message.id == UIMSG_SET_LABEL) {
        if (const UIMessagePair* pair = UIMessageData<UIMessagePair>(message)) {
            SetPingLabel(pair->name, pair->text);
        }
        return true;
    }
    if (message.id == UIMSG_LOBBY_UPDATE) {
        if (const UILobbyUpdate* update = UIMessageData<UILobbyUpdate>(message)) {
            LobbyUpdate(update->kind, update->value);
        }
        return true;
    }
    if (message.id == UIMSG_COMMAND && mEngine.Kind() == OptionMenuEngine::OMT_PING_CONFIRM) {
        const std::string* word = UIMessageData<std::string>(message);
        if (word != nullptr && *word == "SHUTDOWN_REJECTED" && mView != nullptr) {
            // The opponent declined: the dialog shows why over its rows.
            PlayViewAnimation("ShowMessage");
            // The order matters: the background comes forward first and the text after it, so the
            // text ends up in front.
            for (const char* name : {"MessageBG", "MessageTXT"}) {
                if (Dodov::Control* control = mView->GetControl(name)) {
                    mView->BringToFront(control);
                }
            }
        }
        return true;
    }
    if (message.id == UIMSG_RETURNED_TO_VIEW && NamedLobbyMenu(mName)) {
        // The host answered the kick dialog over a member's box with Yes: the lobby kicks the
        // member under its box cursor. Told by the kick's own code, so that a No (or any other
        // dialog closing) kicks nobody.
        if (mOptions.CheckAndResetGameOption("OPT_LOBBY_KICK", "Yes", "No")) {
            Context().UI().SendMsgToView(
                "Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{kLobbyKickCode, 0}), true);
        }
        // Leaving is a separate question with its own option, checked after the kick whichever way
        // that was answered. On Yes this screen is shut down, the lobby is asked to leave and the
        // view is scheduled for removal.
        if (mOptions.CheckAndResetGameOption("OPT_STR_LOBBYQUIT_NO_SAVE", "Yes", "No")) {
            Deinit();
            LobbyExit();
            Context().UI().ScheduleRemoveView(1, false);
        }
        return true;
    }
    return false;
}

// Reacts once to the lobby having been left. The flag is set before the kind of screen is known,
// so later calls give false, and the one true result comes even for a screen that stays open.
bool UIOptionsHandler::LeaveLobbyIfGone() {
    if (!Context().UI().HasLeftLobby() || mLeftLobbyHandled) {
        return false;
    }
    mLeftLobbyHandled = true;
    if (mEngine.Kind() == OptionMenuEngine::OMT_LOBBY) {
        // The waiting menu does not simply shut down: it marks its exit, cleans up with a close
        // action pending and sends the lobby screen the request to leave. The other lobby menus
        // have nothing to tell it and just close.
        if (NamedLobbyWait(mName)) {
            LobbyTextClear(false);
            mExitRequested = true;
            mEngine.SetCloseActionPending();
            mEngine.Cleanup(0, false);
            LobbyExit();
        } else {
            mEngine.Shutdown(false);
        }
    } else if (mEngine.Kind() == OptionMenuEngine::OMT_PING_CONFIRM &&
               mEngine.MenuFile() == "pingconfirmlobby.ini") {
        // Only the ping dialog built from the lobby's menu file closes here; one opened from
        // another file does not belong to the lobby and stays.
        mEngine.Shutdown(false);
    } else if (NamedLobbyDialog(mName)) {
        // The member menu is an option list, not a dialog; it goes with the lobby all the same.
        mEngine.Shutdown(false);
    }
    return true;
}
