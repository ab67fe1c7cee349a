// The main menu's sub-screens: the option lists read from their files, shown in slots cloned from
// the view's template animations, and their input (also the lobby browser's, whose own part is in
// UIMainMenuLobbyBrowser.cpp and UIMainMenuLobbySelection.cpp).

#include <string>

#include <boost/shared_ptr.hpp>
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/impl/UIMenuHandlerPrivate.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// File names are appended directly, so the closing slash is needed.
constexpr const char* kSubscreenFolder = "temp/UI/Common/MainMenu/";
// The same value TryJoinLobby gives to ColourLobbyEntries, so rows built during a lobby operation
// match those greyed by it.
constexpr unsigned kGrey = 0xFF333333u;

// The file's text; "" when it is found nowhere or cannot be read.
std::string ReadGameFile(const std::string& path) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    // The limit is 1,048,576 bytes: a file of exactly that size is still read, and a larger one
    // counts as unreadable.
    if (!file || file->size() > (1u << 20)) {
        return std::string();
    }
    // The string gets its full length first because the bytes are read straight into its storage.
    std::string text(static_cast<size_t>(file->size()), '\0');
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    if (!reader) {
        return std::string();
    }
    mv::read_bytes(*reader, &text[0], text.size());
    return text;
}

// A clone is found in two steps: its template name gives a number in the slot's name map, and the
// view finds the control by that number. A missing view, an empty slot and an unknown name all
// give null, so callers test one pointer.
Dodov::Control* CloneControl(Dodov::View* view, const Dodov::RemapDataPtr& clones,
                             const char* name) {
    if (view == nullptr || !clones) {
        return nullptr;
    }
    const auto it = clones->mNameMap.find(name);
    return it == clones->mNameMap.end() ? nullptr
                                        : view->GetControl(static_cast<unsigned>(it->second));
}

// The rows that CreateSubMenu greys while LobbyBusy reports work in progress.
bool IsLobbyWord(const std::string& keyword) {
    return keyword == "ACT_LOBBY_SEARCH" || keyword == "ACT_LOBBY_CREATE" ||
           keyword == "ACT_LOBBY_SETTINGS";
}

}  // namespace

// Opening runs in stages: the file is parsed into options, the opening animation starts and the
// rows are cloned. CleanUpSubScreen then places the rows, marks the selected one and opens the
// directions to input.
void UIMainMenuHandler::ActivateSubScreen(const std::string& file, bool lobbyBrowser) {
    UIMenuHandlerPrivate& p = *mPrivate;
    if (file.empty() || mView == nullptr) {
        return;
    }
    if (lobbyBrowser) {
        DestroySubMenu();
    }
    // Has to come before the options are cleared: the type of the option in a slot decides which
    // template its clones are destroyed with.
    ClearSubMenuSlots();
    p.subscreen.Clear();
    p.menuMode = lobbyBrowser ? 2 : 1;
    const MainMenuSubscreen::Build build{mShell.BetaActive(), mShell.HasArtGallery(),
                                         mShell.ReplaysEnabled()};
    const int cursor = p.subscreen.Parse(file, ReadGameFile(kSubscreenFolder + file), build,
                                         lobbyBrowser, &mOptions);
    // The browser starts from zero. Other sub-screens use the selection kept from before, such as
    // the 3 that KillLobby sets, and the cursor returned by Parse.
    p.subscreen.Open(lobbyBrowser ? 0 : p.subscreen.Selection(), lobbyBrowser ? 0 : cursor,
                     lobbyBrowser ? 7 : 6);
    // While this is set HandleInput_Sub ignores directions, and a confirm cuts the opening short.
    p.subOpening = true;
    // The plain fade serves a return from another screen and any opening after the intro has been
    // played. DeactivateSubScreen and HandleInvite make the intro due again.
    const char* opening = "SubMenuFadeIn";
    if (lobbyBrowser) {
        opening = "SubMenuFadeOut";
    } else if (p.leftForScreen) {
        p.leftForScreen = false;
    } else if (!p.subIntroPlayed) {
        opening = "SubMenuIntro";
        p.subIntroPlayed = true;
    }
    p.subCleanupAnim = ViewAnimations::Play(mView, opening);
    SetButtonHintText(false);
    CreateSubMenu();
    // With no opening animation there is no end to wait for, so the rows are finished now. They
    // must already be cloned, which is why CreateSubMenu runs first.
    if (p.subCleanupAnim < 0) {
        CleanUpSubScreen();
    }
}

void UIMainMenuHandler::CreateSubMenu() {
    UIMenuHandlerPrivate& p = *mPrivate;
    const std::vector<SubscreenOption>& options = p.subscreen.Options();
    for (int slot = 0; slot < p.subscreen.Slots(); ++slot) {
        const int index = p.subscreen.OptionInSlot(slot);
        // Slots are filled from the top, so the first one without an option ends the work.
        if (index < 0) {
            break;
        }
        SubscreenOption& option = p.subscreen.Options()[static_cast<size_t>(index)];
        Dodov::RemapDataPtr& clones = p.slots[static_cast<size_t>(slot)];
        if (option.type == SubscreenOption::kAdvance) {
            // Cloning fills the slot's name map, without which CloneControl finds no label.
            mView->CloneFromAnimation("SubAdvSetup", clones);
            if (auto* text = dynamic_cast<Dodov::Label*>(CloneControl(mView, clones, "AdvTxt"))) {
                text->SetText(option.text.c_str());
                if (IsLobbyWord(option.keyword) && LobbyBusy()) {
                    text->SetColor(kGrey);
                }
            }
            continue;
        }
        mView->CloneFromAnimation("SubChoiceSetup", clones);
        const OptionsContainer* options = mOptions.GameOptions();
        const int stored =
            options != nullptr ? MainMenuSubscreen::GetOptionSelection(*options, option) : -1;
        // A stored setting replaces the choice that came with the option. When nothing is stored
        // the result is -1 and that choice stays.
        if (stored >= 0) {
            option.choiceIndex = stored;
        }
        if (auto* text = dynamic_cast<Dodov::Label*>(CloneControl(mView, clones, "ChoiceTxt"))) {
            text->SetText(option.text.c_str());
        }
        auto* choice = dynamic_cast<Dodov::Label*>(CloneControl(mView, clones, "ChoiceOptTxt"));
        // An index outside the choices leaves the label's template text alone.
        if (choice != nullptr && option.choiceIndex >= 0 &&
            option.choiceIndex < static_cast<int32_t>(option.choices.size())) {
            choice->SetText(option.choices[static_cast<size_t>(option.choiceIndex)].c_str());
        }
    }
    (void)options;
    // Done once after the rows, since all of them share the one message label.
    if (const SubscreenOption* selected = p.subscreen.Selected()) {
        SetLabel("Msg_Label", selected->description);
    }
}

void UIMainMenuHandler::UpdateSubMenu() {
    UIMenuHandlerPrivate& p = *mPrivate;
    for (int slot = 0; slot < p.subscreen.Slots(); ++slot) {
        const int index = p.subscreen.OptionInSlot(slot);
        Dodov::RemapDataPtr& clones = p.slots[static_cast<size_t>(slot)];
        // Slots without an option or without clones are passed over, so this may run on a partly
        // filled menu.
        if (index < 0 || !clones) {
            continue;
        }
        const bool advance =
            p.subscreen.Options()[static_cast<size_t>(index)].type == SubscreenOption::kAdvance;
        Dodov::Control* group =
            CloneControl(mView, clones, advance ? "SubAdvanceGRP" : "SubChoiceGRP");
        // Each row takes its place from a marker control in the view: slot 2 uses "SubSlot2".
        Dodov::Control* anchor = mView->GetControl(("SubSlot" + std::to_string(slot)).c_str());
        if (group != nullptr && anchor != nullptr) {
            VectorMath::Vector2 at = anchor->GetPosition();
            if (p.menuMode == 2) {
                // In the browser the rows sit 64 units higher, so a marker at 300 puts its row at
                // 236.
                at.y -= 64.0f;
            }
            group->SetPosition(at);
        }
        mView->PlayAnimationOnClones(advance ? "SubAdvReset" : "SubChoiceReset", 0, 0, false,
                                     clones, VectorMath::Matrix4());
    }
}

// Callers pass two animation names because the two kinds of row are cloned from different
// templates. The type of the option in the slot picks one, and an empty slot plays nothing.
void UIMainMenuHandler::PlayOnSlot(int slot, const char* advance, const char* choice) {
    UIMenuHandlerPrivate& p = *mPrivate;
    const int index = p.subscreen.OptionInSlot(slot);
    if (index < 0 || !p.slots[static_cast<size_t>(slot)]) {
        return;
    }
    const bool isAdvance =
        p.subscreen.Options()[static_cast<size_t>(index)].type == SubscreenOption::kAdvance;
    mView->PlayAnimationOnClones(isAdvance ? advance : choice, 0, 0, false,
                                 p.slots[static_cast<size_t>(slot)], VectorMath::Matrix4());
}

void UIMainMenuHandler::ClearSubMenuSlots() {
    UIMenuHandlerPrivate& p = *mPrivate;
    for (size_t slot = 0; slot < p.slots.size(); ++slot) {
        if (!p.slots[slot]) {
            continue;
        }
        const int index = p.subscreen.OptionInSlot(static_cast<int>(slot));
        // Clones are destroyed through the setup animation of their kind. A slot that no longer
        // has an option is handled as an advance row.
        const bool advance = index < 0 || p.subscreen.Options()[static_cast<size_t>(index)].type ==
                                              SubscreenOption::kAdvance;
        if (mView != nullptr) {
            mView->DestroyClonesFromAnimation(advance ? "SubAdvSetup" : "SubChoiceSetup",
                                              p.slots[slot]);
        }
        // The empty pointer is what makes UpdateSubMenu and PlayOnSlot skip this slot afterwards.
        p.slots[slot].reset();
    }
}

void UIMainMenuHandler::DestroySubMenu() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // The slots go before the options, because clearing a slot looks up its option's type.
    ClearSubMenuSlots();
    p.subscreen.Clear();
    if (p.subArrowUpAnim >= 0) {
        ViewAnimations::Stop(mView, &p.subArrowUpAnim);
        ViewAnimations::Play(mView, "MenuUpOff");
    }
    if (p.subArrowDownAnim >= 0) {
        ViewAnimations::Stop(mView, &p.subArrowDownAnim);
        ViewAnimations::Play(mView, "MenuDownOff");
    }
}

// -999 marks the current row again without moving, and -1 and 1 move by one. Any other step just
// writes the selected option's description again.
void UIMainMenuHandler::ChangeSubSelection(int step) {
    UIMenuHandlerPrivate& p = *mPrivate;
    MainMenuSubscreen& list = p.subscreen;
    if (step == -999 && list.Selected() != nullptr) {
        PlayOnSlot(list.Selection() - list.Top(), "SubAdvSelect", "SubChoiceSelect");
    } else if (step == -1 || step == 1) {
        // Slot and top are noted before Step, which may change both.
        const int oldSlot = list.Selection() - list.Top();
        const int oldTop = list.Top();
        if (list.Step(step, mShell.MenuWrapDisabled())) {
            PlayOnSlot(oldSlot, "SubAdvDeselect", "SubChoiceDeselect");
            // When the top has moved, the slots show other options and are all rebuilt. Going from
            // option 5 to 6 while the top goes from 0 to 1 stays in slot 5, yet each row's content
            // changes.
            if (list.Top() != oldTop) {
                ClearSubMenuSlots();
                CreateSubMenu();
                UpdateSubMenu();
            }
            PlayOnSlot(list.Selection() - list.Top(), "SubAdvSelect", "SubChoiceSelect");
        }
    }
    if (const SubscreenOption* selected = list.Selected()) {
        SetLabel("Msg_Label", selected->description);
    }
}

// Only shows a change already made: CycleChoice has updated choiceIndex before HandleInput_Sub
// calls this. Here the row plays its animation and the label takes the new choice.
void UIMainMenuHandler::ChangeChoiceSelection(bool right) {
    UIMenuHandlerPrivate& p = *mPrivate;
    const int slot = p.subscreen.Selection() - p.subscreen.Top();
    PlayOnSlot(slot, "SubChoiceRight", right ? "SubChoiceRight" : "SubChoiceLeft");
    const SubscreenOption* option = p.subscreen.Selected();
    auto* choice = dynamic_cast<Dodov::Label*>(
        CloneControl(mView, p.slots[static_cast<size_t>(slot)], "ChoiceOptTxt"));
    if (option != nullptr && choice != nullptr && option->choiceIndex >= 0) {
        choice->SetText(option->choices[static_cast<size_t>(option->choiceIndex)].c_str());
    }
}

// Reads the text shown on the row and not the stored option. A slot out of range, or a row without
// a choice label, gives an empty string.
std::string UIMainMenuHandler::SelectedChoiceText() const {
    const UIMenuHandlerPrivate& p = *mPrivate;
    const int slot = p.subscreen.Selection() - p.subscreen.Top();
    if (slot < 0 || slot >= static_cast<int>(p.slots.size())) {
        return std::string();
    }
    const auto* choice = dynamic_cast<const Dodov::Label*>(
        CloneControl(mView, p.slots[static_cast<size_t>(slot)], "ChoiceOptTxt"));
    return choice != nullptr ? std::string(choice->GetText().CStr()) : std::string();
}

void UIMainMenuHandler::CleanUpSubScreen() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // The rows are placed and reset before the selected one is marked, or the reset would play
    // over the mark.
    UpdateSubMenu();
    ChangeSubSelection(-999);
    p.subOpening = false;
    // Eight options in six slots need the arrows, six do not. The handles tell SwitchLobbySide and
    // DestroySubMenu that there are arrows to switch off.
    if (static_cast<int>(p.subscreen.Options().size()) > p.subscreen.Slots()) {
        p.subArrowUpAnim = ViewAnimations::Play(mView, "MenuUpOn");
        p.subArrowDownAnim = ViewAnimations::Play(mView, "MenuDownOn");
    }
}

void UIMainMenuHandler::DeactivateSubScreen() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Saved first, because DestroySubMenu below clears the sub-screen that remembers the change.
    SaveChangedOptions();
    p.subCloseAnim = ViewAnimations::Play(mView, "SubMenuOutro");
    p.subIntroPlayed = false;
    DestroySubMenu();
    p.subscreen.ForgetSelection();
    p.menuMode = 0;
    SetLabel("Msg_Label", "Label Text");
    // HandleInput_Sub suspended input before calling this. Without an outro there is no end to
    // release it, so the main menu is brought back here.
    if (p.subCloseAnim < 0) {
        mSuspended = false;
        UpdateMenu(true);
    }
}

void UIMainMenuHandler::HandleInput_Sub() {
    UIMenuHandlerPrivate& p = *mPrivate;
    MainMenuCarousel& carousel = p.carousel;
    if (mSuspended) {
        return;
    }
    const ScreenShell::MenuInput menu = mShell.ReadMenuInput();
    bool confirm = false;
    // A confirm is latched in the carousel's input lock and acted on in the second half of this
    // method. While it is latched no new input is read.
    if (!carousel.MainInputLocked()) {
        if (menu.back[0]) {
            ViewAnimations::Stop(mView, &p.subCleanupAnim);
            p.subOpening = false;
            // Stays suspended through the closing, which releases it: DeactivateSubScreen's path
            // for a sub-screen, BeginKillLobby's for the browser.
            mSuspended = true;
            if (p.menuMode == 1) {
                DeactivateSubScreen();
            } else {
                BeginKillLobby();
            }
            return;
        }
        const SubscreenOption* selected = p.subscreen.Selected();
        const std::string keyword = selected != nullptr ? selected->keyword : std::string();
        // On these entries a press by the second player alone does not count as a confirm.
        const bool p2Refused = keyword == "ACT_STORY" || keyword == "ACT_ARCADE" ||
                               keyword == "ACT_TUTORIAL" || keyword == "ACT_PRACTICE_OPT";
        const bool p1 = menu.accept[1] || menu.start[1];
        const bool p2 = menu.accept[2] || menu.start[2];
        // Player numbers start at 0 here and at 1 in the input arrays. The first player wins when
        // both press, and -1 means that nobody confirmed.
        const int player = p1 ? 0 : (p2 && !p2Refused ? 1 : -1);
        confirm = player >= 0;
        // subInputArmed holds the last confirm state read, so a button kept down counts once.
        if (confirm && !p.subInputArmed) {
            mOptions.SetGameOption("OPT_STR_MENUOWNER_NO_SAVE", std::to_string(player));
            p.confirmPlayer = player;
        }
        if (!p.subOpening) {
            const int vertical = menu.vertical[0];
            const int horizontal = menu.horizontal[0];
            const bool onList = p.menuMode == 2 && !p.leftSideActive;
            if (vertical != 0 && !carousel.DirectionHeld()) {
                if (onList) {
                    // Positive vertical input is up, which means one entry back in the list.
                    ChangeRightSelection(vertical > 0 ? -1 : +1);
                } else {
                    ChangeSubSelection(vertical > 0 ? -1 : +1);
                }
            } else if (horizontal != 0 && !carousel.DirectionHeld()) {
                // A row with choices gets left and right first. Only when CycleChoice declines can
                // the press move the focus between the menu and the list.
                if (p.subscreen.CycleChoice(horizontal, &mOptions)) {
                    ChangeChoiceSelection(horizontal > 0);
                } else if (p.menuMode == 2 && horizontal > 0 && p.leftSideActive && !LobbyBusy() &&
                           p.lobbies.Count() > 0) {
                    SwitchLobbySide(false);
                } else if (horizontal < 0 && onList) {
                    SwitchLobbySide(true);
                }
            }
            // Remembered until the stick or pad is released, so one press makes one step.
            carousel.SetDirectionHeld(vertical != 0 || horizontal != 0);
        }
        if (confirm && !p.subInputArmed) {
            carousel.SetMainInputLocked(true);
        }
        p.subInputArmed = confirm;
    }
    if (!carousel.MainInputLocked()) {
        return;
    }
    if (p.subOpening) {
        ViewAnimations::Stop(mView, &p.subCleanupAnim);
        // A confirm during the opening skips to the finished menu. The lock stays set, so the next
        // call passes over the input reading and carries out the action.
        p.subChangeAnim = ViewAnimations::Play(mView, "SubMenuReset");
        p.subOpening = false;
        return;  // carried out on the next frame
    }
    if (p.menuMode == 2 && !p.leftSideActive) {
        // A confirm on the list waits while a search or a join runs.
        if (LobbyBusy()) {
            return;
        }
        // The latch is released before the join, so that input is read again once LobbyResponse
        // lifts the suspension.
        carousel.SetMainInputLocked(false);
        // A confirm on the list joins as a player; joining as a spectator comes in through
        // OnLobbyEvent.
        p.joinAsSpectator = false;
        TryJoinLobby(p.lobbies.Selected());
        // The button may still be down when input returns, and this keeps it from starting a
        // second join.
        p.subInputArmed = true;
        return;
    }
    carousel.SetMainInputLocked(false);
    const SubscreenOption* selected = p.subscreen.Selected();
    if (selected == nullptr || selected->type != SubscreenOption::kAdvance) {
        return;
    }
    // confirmPlayer 1 is the second player, who gets a dialog instead of the action on a locked
    // option.
    if (selected->p1Lock && p.confirmPlayer == 1) {
        Context().UI().AddDialog("P1Only", false);
        return;
    }
    DoMenuAction("");
}

void UIMainMenuHandler::SaveChangedOptions() {
    UIMenuHandlerPrivate& p = *mPrivate;
    // Saving happens only after a real change. The mark is then cleared, so closing again does not
    // save twice.
    if (p.subscreen.OptionsChanged()) {
        mOptions.SaveGameOptions();
    }
    p.subscreen.ClearOptionsChanged();
}

std::string UIMainMenuHandler::PendingDialogAnswer() {
    // Works from the options alone, so no sub-screen has to be open.
    return MainMenuSubscreen::CheckOptionsAction(&mOptions);
}
