// The rows of a player menu: built from the view's templates for the visible window of entries,
// placed on the scene's slots, refreshed, scrolled and removed.
#include <algorithm>

#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/Options/OptionValues.h"

namespace {

// The three scene names belonging to one kind of row: CreateMenu clones templateName, UpdateMenu
// places group and then plays reset on it.
struct RowKind {
    const char* templateName;
    const char* group;
    const char* reset;
};

// By entry kind: the template animation a row is cloned from, its group control, its reset.
const RowKind* KindOf(int32_t type) {
    // These are static because callers receive a pointer to them, which has to stay valid after
    // the function returns.
    static const RowKind kAdvance{"AdvSetup", "AdvanceGRP", "AdvReset"};
    static const RowKind kChoice{"ChoiceSetup", "ChoiceGRP", "ChoiceReset"};
    static const RowKind kConfirm{"ConfirmSetup", "ConfirmGRP", "ConfirmChoiceReset"};
    static const RowKind kList{"ListSetup", "DisplayGRP", "AdvReset"};
    switch (type) {
        case OPTION_TYPE_ADVANCE:
        case OPTION_TYPE_SUBMENU:
            return &kAdvance;
        case OPTION_TYPE_SETTING:
        case OPTION_TYPE_VIDEOSETTING:
            return &kChoice;
        case OPTION_TYPE_CONFIRM:
            return &kConfirm;
        case OPTION_TYPE_LISTENTRY:
            return &kList;
        // Callers skip a row whose kind is null. Its slot text stays empty, which the other
        // methods read as "no row here".
        default:
            return nullptr;
    }
}

// Reached just for the two shortcut rows when the player has no stored macro, so the second text
// is the one for OPT_STR_SHORTCUT2.
const char* DefaultMacro(const std::string& key) {
    return key == "OPT_STR_SHORTCUT1" ? "{lk}{mp}" : "{mp}{hk}";
}

}  // namespace

// Fills the choice label of a row. The description is tested first, then the kind of menu:
// "gamertag" shows the stored name instead of the choice, and "raw" shows the choice with a flag
// that depends on whether the row is a shortcut.
void OptionMenuEngine::SetChoiceText(int m, int row, const Option& option) {
    if (option.choices.empty()) {
        return;  // nothing to show for an entry without choices
    }
    const std::string& choice = option.CurrentChoice();
    const bool shortcut =
        option.keyword == "OPT_STR_SHORTCUT1" || option.keyword == "OPT_STR_SHORTCUT2";
    if (option.description == "gamertag") {
        mHost->SetRowLabel(m, row, "ChoiceOptTxt",
                           mHost->OptionText(OptionSet::Game, "OPT_STR_GAMERTAG", ""), true);
    } else if (option.description == "raw") {
        mHost->SetRowLabel(m, row, "ChoiceOptTxt", choice, !shortcut);
    } else if (mKind == OMT_BUTTON_CONFIG) {
        mHost->SetRowLabel(m, row, "ChoiceOptTxt", choice,
                           option.keyword != "OPT_STR_RIGHTSTICKASSIST");
    } else {
        mHost->SetRowLabel(m, row, "ChoiceOptTxt", choice, false);
    }
}

// Plays one animation for each side, so what the previous choice left behind is replaced. With
// three choices, index 0 shows the right arrow, 1 shows both and 2 shows the left one.
void OptionMenuEngine::ShowArrows(int m, int row, const Option& option) {
    // In the button configuration the right stick assist is the one row that gets arrows; the
    // others return here.
    if (mKind == OMT_BUTTON_CONFIG && option.keyword != "OPT_STR_RIGHTSTICKASSIST") {
        return;
    }
    const int last = static_cast<int>(option.choices.size()) - 1;
    if (option.choiceIndex == last) {
        mHost->PlayRowAnimation(m, row, "HideRArrow", 0, 0);
        mHost->PlayRowAnimation(m, row, "ShowLArrow", 0, 0);
    } else if (option.choiceIndex != 0) {
        mHost->PlayRowAnimation(m, row, "ShowRArrow", 0, 0);
        mHost->PlayRowAnimation(m, row, "ShowLArrow", 0, 0);
    } else {
        mHost->PlayRowAnimation(m, row, "ShowRArrow", 0, 0);
        mHost->PlayRowAnimation(m, row, "HideLArrow", 0, 0);
    }
}

// Clones and labels the rows for the entries from ScrollTop on. It does not position them:
// UpdateMenu has to follow, as it does wherever this file and the list parsers rebuild a menu.
// Setting rows also load their stored value here and write the shown choice back.
void OptionMenuEngine::CreateMenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Locked) {
        return;
    }
    // Ready stays false while rows are being built and is raised at the very end. A locked menu
    // has already returned, so its flag is not touched.
    menu.Ready = false;
    const int player = PlayerOf(m);
    for (int row = 0; row < menu.VisibleRows; ++row) {
        const size_t index = static_cast<size_t>(menu.ScrollTop + row);
        // A negative ScrollTop is caught here before the converted index is used to reach into
        // Options.
        if (menu.ScrollTop < 0 || index >= menu.Options.size()) {
            break;
        }
        Option& option = menu.Options[index];
        // Slots runs parallel to the visible rows, not to the entries: slot 0 belongs to the entry
        // at ScrollTop. It holds the template name, which DestroyMenu later needs to remove the
        // row.
        if (static_cast<int>(menu.Slots.size()) <= row) {
            menu.Slots.resize(static_cast<size_t>(row) + 1);
        }
        const RowKind* kind = KindOf(option.type);
        if (kind == nullptr) {
            continue;
        }
        menu.Slots[static_cast<size_t>(row)] = kind->templateName;
        mHost->CloneRow(m, row, kind->templateName);
        switch (option.type) {
            case OPTION_TYPE_ADVANCE:
            case OPTION_TYPE_SUBMENU:
                // The prefix is six characters long, counting the space at its end, and is cut off
                // before display: "_RAW_ Abc" shows "Abc" and passes true as the label's last
                // argument.
                if (option.text.compare(0, 6, "_RAW_ ") == 0) {
                    mHost->SetRowLabel(m, row, "AdvTxt", option.text.substr(6), true);
                } else {
                    mHost->SetRowLabel(m, row, "AdvTxt", option.text, false);
                }
                break;
            case OPTION_TYPE_LISTENTRY:
                if (mKind == OMT_LEADERBOARD) {
                    // The headers belong to the view and not to a row, so writing them again for
                    // further entries changes nothing. The fourth is blanked because leaderboard
                    // rows fill three texts.
                    const char* const kHeaders[] = {"RankTitle", "NameTitle", "Wins", ""};
                    for (int h = 0; h < 4; ++h) {
                        mHost->SetViewLabel("HeaderTxt" + std::to_string(h + 1), kHeaders[h],
                                            false);
                    }
                    mHost->SetRowLabel(m, row, "DisplayTxt1", option.columns[0], true);
                    mHost->SetRowLabel(m, row, "DisplayTxt2", option.text, true);
                    mHost->SetRowLabel(m, row, "DisplayTxt3", option.columns[1], true);
                } else if (mKind == OMT_ROOM_LIST) {
                    // The room's name takes the first text, which shifts the columns by one:
                    // columns 0 to 2 go to DisplayTxt2 to DisplayTxt4.
                    mHost->SetRowLabel(m, row, "DisplayTxt1", option.text, true);
                    for (int c = 0; c < 3; ++c) {
                        mHost->SetRowLabel(m, row, "DisplayTxt" + std::to_string(c + 2),
                                           option.columns[static_cast<size_t>(c)], false);
                    }
                }
                break;
            case OPTION_TYPE_SETTING:
            case OPTION_TYPE_VIDEOSETTING: {
                if (option.keyword == "OPT_STR_SHORTCUT1" ||
                    option.keyword == "OPT_STR_SHORTCUT2") {
                    // The player number is appended to the key, so player 0 reads the first macro
                    // from "OPT_STR_MACRO10".
                    const std::string macroKey =
                        (option.keyword == "OPT_STR_SHORTCUT1" ? "OPT_STR_MACRO1"
                                                               : "OPT_STR_MACRO2") +
                        std::to_string(player);
                    option.text = mHost->OptionText(OptionSet::Buttons, macroKey, "-999");
                    // "-999" means that nothing is stored. The default is then saved, handed to
                    // the host and flagged as a change. A macro stored as empty text is different
                    // from that and is kept.
                    if (option.text == "-999") {
                        option.text = DefaultMacro(option.keyword);
                        mHost->SetOption(OptionSet::Buttons, macroKey, option.text);
                        mHost->SetMacro(player, option.keyword == "OPT_STR_SHORTCUT1" ? 0 : 1,
                                        option.text);
                        mOptionsChanged = true;
                        menu.Touched = true;
                    }
                    mHost->SetRowLabel(m, row, "ChoiceTxt", option.text, !option.text.empty());
                } else {
                    mHost->SetRowLabel(m, row, "ChoiceTxt", option.text, false);
                }
                // Video settings keep the choice index they already have. For the others -1 means
                // that no stored value matches a choice, and the entry's own index stands.
                if (option.type != OPTION_TYPE_VIDEOSETTING) {
                    const int32_t stored =
                        get_option_selection(*mHost->GameOptions(), option, player);
                    if (stored != -1) {
                        option.choiceIndex = stored;
                    }
                }
                // The steps below need a current choice, so a setting without choices ends with
                // its caption alone.
                if (option.choices.empty()) {
                    break;
                }
                SetChoiceText(m, row, option);
                // A capture row's choice shows the live bindings; its stored value is the
                // binding's own name, written when it is bound.
                if (!(mKind == OMT_BUTTON_CONFIG && option.description == "COMP")) {
                    mHost->SetOption(OptionSet::Game,
                                     OptionValues::StoredKey(option.keyword, player),
                                     option.CurrentChoice());
                }
                ShowArrows(m, row, option);
                break;
            }
            case OPTION_TYPE_CONFIRM:
                if (option.description == "gamertag") {
                    mHost->SetViewLabel("ConfirmTxt",
                                        mHost->OptionText(OptionSet::Game, "OPT_STR_GAMERTAG", ""),
                                        true);
                } else {
                    mHost->SetViewLabel("ConfirmTxt", option.text, false);
                }
                // The labels are blanked first because the entry may have fewer than three
                // choices, and texts left in the template would otherwise show.
                for (const char* label : {"ChoiceTxt1", "ChoiceTxt2", "ChoiceTxt3"}) {
                    mHost->SetRowLabel(m, row, label, "", true);
                }
                // Stops at the shorter list, since choiceData and choices are indexed together.
                for (size_t j = 0; j < option.choiceData.size() && j < option.choices.size(); ++j) {
                    mHost->SetRowLabel(m, row, option.choiceData[j].label, option.choices[j],
                                       false);
                }
                break;
            default:
                break;
        }
    }
    menu.Ready = true;
}

// Puts the rows cloned by CreateMenu on their scene slots and plays their reset. It relies on
// ScrollTop being the same as when they were cloned, because it looks up each row's kind from the
// entry again.
void OptionMenuEngine::UpdateMenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Locked || menu.Slots.empty() || menu.ScrollTop < 0 ||
        static_cast<size_t>(menu.ScrollTop) >= menu.Options.size()) {
        return;
    }
    for (int row = 0; row < menu.VisibleRows && row < static_cast<int>(menu.Slots.size()); ++row) {
        const size_t index = static_cast<size_t>(menu.ScrollTop + row);
        if (index >= menu.Options.size()) {
            break;
        }
        const RowKind* kind = KindOf(menu.Options[index].type);
        if (kind == nullptr) {
            continue;
        }
        // Slot names count from 1 for both menu and row: menu 0, row 2 is "P1Slot3".
        const std::string slot = "P" + std::to_string(m + 1) + "Slot" + std::to_string(row + 1);
        // A row that cannot be placed is logged and gets no reset animation; the remaining rows
        // are still handled.
        if (!mHost->PlaceRow(m, row, kind->group, slot)) {
            ZOutputFunc("MISSING DODOV ASSET IN OPTIONS!");
            continue;
        }
        mHost->PlayRowAnimation(m, row, kind->reset, 0, 0);
        // The confirm text is a control of the view rather than of the row, so it has its own
        // reset, played if the view has that control.
        if (menu.Options[index].type == OPTION_TYPE_CONFIRM &&
            mHost->HasViewControl("ConfirmTxt")) {
            mHost->PlayViewAnimation("ConfirmReset");
        }
    }
}

// Removes the cloned rows and leaves the entries in place. It does not test Locked, and the list
// parsers depend on that, as they call it while the menu is still locked by the request.
void OptionMenuEngine::DestroyMenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    for (size_t row = 0; row < menu.Slots.size(); ++row) {
        if (menu.Slots[row].empty()) {
            continue;
        }
        const size_t index = static_cast<size_t>(menu.ScrollTop) + row;
        if (index < menu.Options.size() && menu.Options[index].highlightAnimId != -1 &&
            static_cast<size_t>(menu.Selection) < menu.Options.size()) {
            menu.Options[static_cast<size_t>(menu.Selection)].highlightAnimId = -1;
        }
        mHost->DestroyRow(m, static_cast<int>(row), menu.Slots[row]);
    }
    // An empty Slots is the sign that nothing is built: UpdateMenu, ScrollMenu and Reselect all
    // test for it.
    menu.Slots.clear();
}

// Moves the visible window when the selection has left it and rebuilds the rows. Nothing is
// rebuilt while the selection is inside.
void OptionMenuEngine::ScrollMenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Locked) {
        return;
    }
    if (menu.Slots.empty()) {
        ZOutputFunc("PlayerMenus %d .Slots is empty!\n", m);
        return;
    }
    if (menu.Options.empty()) {
        ZOutputFunc("PlayerMenus %d .Options is empty!\n", m);
        return;
    }
    const int count = static_cast<int>(menu.Options.size());
    if (mKind == OMT_LEADERBOARD) {
        menu.Selection = std::clamp(menu.Selection, 0, count - 1);
    }
    const int s = menu.Selection;
    const int t = menu.ScrollTop;
    // The window includes its first index and excludes its end: with ScrollTop 3 and five visible
    // rows, entries 3 to 7 need no scrolling.
    if (s >= t && s < t + menu.VisibleRows) {
        return;
    }
    // The old rows must go before ScrollTop changes, because DestroyMenu uses it to match slots
    // with entries.
    DestroyMenu(m);
    if (s < t) {
        menu.ScrollTop = mKind == OMT_LEADERBOARD ? t - 1 : s;
    } else {
        // The leaderboard moves by one row, other menus far enough to make the selection the last
        // row. From ScrollTop 3 with five visible rows and selection 9, the leaderboard goes to 4
        // and the others to 5.
        menu.ScrollTop = mKind == OMT_LEADERBOARD ? t + 1 : s - menu.VisibleRows + 1;
    }
    CreateMenu(m);
    UpdateMenu(m);
}

// Rereads this one option in the menus that have rows built, without the test for a lock that
// ResetDisplayedMenuSetEntries makes.
void OptionMenuEngine::ShowTrainingModeChoices() {
    static const std::string kSparring("OPT_STR_TRAININGMODE_NO_SAVE");
    for (size_t m = 0; m < mMenus.size(); ++m) {
        if (!mMenus[m].Slots.empty()) {
            RereadChoices(static_cast<int>(m), &kSparring);
        }
    }
}

void OptionMenuEngine::ResetDisplayedMenuSetEntries(int m) {
    if (!mMenus[static_cast<size_t>(m)].Locked) {
        RereadChoices(m, nullptr);
    }
}

// Works in two passes: the first reloads the choice index of matching entries, even those scrolled
// out of view, and the second redraws the rows on screen. A null keyword matches every choice row.
void OptionMenuEngine::RereadChoices(int m, const std::string* keyword) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const auto chosen = [keyword](const Option& option) {
        return option.IsChoiceRow() && (keyword == nullptr || option.keyword == *keyword);
    };
    const int player = PlayerOf(m);
    for (Option& option : menu.Options) {
        if (chosen(option)) {
            const int32_t stored = get_option_selection(*mHost->GameOptions(), option, player);
            if (stored != -1) {
                option.choiceIndex = stored;
            }
        }
    }
    for (size_t row = 0; row < menu.Slots.size(); ++row) {
        const size_t index = static_cast<size_t>(menu.ScrollTop) + row;
        if (menu.Slots[row].empty() || index >= menu.Options.size() ||
            !chosen(menu.Options[index]) || menu.Options[index].choices.empty()) {
            continue;
        }
        // Works on a copy so that the description can be blanked without changing the entry.
        // Without "gamertag" there, SetChoiceText shows the choice itself instead of the stored
        // name.
        Option shown = menu.Options[index];
        shown.description = shown.description == "gamertag" ? "" : shown.description;
        SetChoiceText(m, static_cast<int>(row), shown);
        ShowArrows(m, static_cast<int>(row), shown);
    }
}

// Plays the deselect animations of both setting and advance rows on each built row, without
// looking up its kind. Entries, slots and the selection are unchanged.
void OptionMenuEngine::WipeMenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Locked || menu.Options.empty()) {
        return;
    }
    for (int row = 0; row < menu.VisibleRows && row < static_cast<int>(menu.Slots.size()); ++row) {
        if (!menu.Slots[static_cast<size_t>(row)].empty()) {
            mHost->PlayRowAnimation(m, row, "ChoiceDeselect", 0, 0);
            mHost->PlayRowAnimation(m, row, "AdvDeselect", 0, 0);
        }
    }
}

void OptionMenuEngine::Unselect() {
    if (mMenus.empty()) {
        return;
    }
    PlayerMenuData& menu = mMenus[0];
    // The scene counts rows from the top of the window, so entry 7 with ScrollTop 5 is row 2. A
    // selection outside the window has no row to animate and is ignored below.
    const int row = menu.Selection - menu.ScrollTop;
    if (menu.Selection < 0 || static_cast<size_t>(menu.Selection) >= menu.Options.size() ||
        row < 0 || row >= static_cast<int>(menu.Slots.size())) {
        return;
    }
    PlayOptionAnims(0, row, menu.Options[static_cast<size_t>(menu.Selection)], false);
}

void OptionMenuEngine::Reselect() {
    mHost->Reselected();
    if (!mMenus.empty() && !mMenus[0].Slots.empty()) {
        ChangeSelection(0, mMenus[0].Selection, true);
    }
}
