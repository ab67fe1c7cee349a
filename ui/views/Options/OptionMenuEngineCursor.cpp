// The cursor of a player menu and the value steps of the entry under it: moves with or without
// wrap, the row animations marking the entry, the choice written to the game options, and the
// sounds and clipboard text of each.
#include <cstdlib>

#include "system/ZOutput.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/Options/OptionValues.h"

// Turns a step from the input code into a cursor move or a value change in one column, and tells
// the host what to animate, play and store. ChangeSelection moves row by row, marks the new row
// and unmarks the old one through PlayOptionAnims, then leaves the sound to MoveSound;
// ChangeChoiceSelection works out the next index and ChangeChoiceTo checks and applies it. They
// share the column's Selection, PrevSelection and ScrollTop, and a host row is the entry index
// minus ScrollTop. A held repeat is known by mStepState being 2, so CarryOut clears it only after
// these calls.
void OptionMenuEngine::PlayOptionAnims(int m, int row, const Option& option, bool select) {
    switch (option.type) {
        case OPTION_TYPE_ADVANCE:
        case OPTION_TYPE_SUBMENU:
            mHost->PlayRowAnimation(m, row, select ? "AdvSelect" : "AdvDeselect", 0, 0);
            break;
        case OPTION_TYPE_LISTENTRY:
            mHost->PlayRowAnimation(m, row, select ? "ListSelect" : "ListDeselect", 0, 0);
            break;
        case OPTION_TYPE_CONFIRM: {
            if (mHost->HasViewControl("ConfirmTxt")) {
                mHost->PlayViewAnimation(select ? "ConfirmSelect" : "ConfirmDeselect");
            }
            // Leaving the row plays the common reset, while entering it plays the current choice's
            // own animation. An index outside choiceData leaves the string empty, and the row then
            // plays nothing.
            std::string choiceAnimation = "ConfirmChoiceReset";
            if (select) {
                const int c = option.choiceIndex;
                choiceAnimation = c >= 0 && static_cast<size_t>(c) < option.choiceData.size()
                                      ? option.choiceData[static_cast<size_t>(c)].selectAnimation
                                      : std::string();
            }
            if (!choiceAnimation.empty()) {
                mHost->PlayRowAnimation(m, row, choiceAnimation, 0, 0);
            }
            break;
        }
        default:
            break;
    }
}

// The prefix is added as given; only the entry's text and its current choice go through
// localization.
void OptionMenuEngine::ClipboardOption(const Option& option, const std::string& prefix) {
    std::string text = prefix + mHost->LocalizeForClipboard(option.text);
    if (!option.choices.empty() && option.choiceIndex >= 0) {
        text += " - " + mHost->LocalizeForClipboard(option.CurrentChoice());
    }
    mHost->CopyToClipboard(text);
}

// With delta 0 the cursor stays and its row is marked again, as when TakeRemoteChoice finds the
// opponent's cursor already on the chosen row. The check for an empty column also keeps the modulo
// below from dividing by zero.
void OptionMenuEngine::ChangeSelection(int m, int delta, bool wrapRequested) {
    if (m < 0 || m >= static_cast<int>(mMenus.size())) {
        return;
    }
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Locked || menu.Options.empty()) {
        return;
    }
    if (mKind == OMT_LEADERBOARD && delta != 0 && PageLeaderboard(m, delta)) {
        return;
    }
    const int n = static_cast<int>(menu.Options.size());
    // The leaderboard pages or stops at its ends instead of wrapping.
    const bool wrap = wrapRequested && !mHost->MenuWrapDisabled() && mKind != OMT_LEADERBOARD;
    // A larger delta is walked one row at a time, so each row passed is scrolled to, marked and
    // unmarked in turn.
    const int steps = delta == 0 ? 1 : std::abs(delta);
    const int start = menu.Selection;
    for (int step = 0; step < steps; ++step) {
        if (delta != 0) {
            menu.PrevSelection = menu.Selection;
            if (delta > 0) {
                // With 5 rows, a step down from 4 wraps to (4 + 1) % 5 = 0; without wrap, min(5,
                // 4) stays at 4.
                menu.Selection =
                    wrap ? (menu.Selection + 1) % n : std::min(menu.Selection + 1, n - 1);
            } else {
                // Adding n first keeps the remainder from going negative: from row 0 of 5, (0 + 5
                // - 1) % 5 = 4.
                menu.Selection =
                    wrap ? (menu.Selection + n - 1) % n : std::max(menu.Selection - 1, 0);
            }
            ScrollMenu(m);
        }
        const Option& current = menu.Options[static_cast<size_t>(menu.Selection)];
        // Taken after ScrollMenu, because the row must be counted from the ScrollTop that holds
        // after the move.
        const int row = menu.Selection - menu.ScrollTop;
        if (menu.Closed) {
            ZOutputFunc(
                "Skipping over closing something that is already closed for player %d. Saved "
                "you from a crash.\n",
                m);
        } else {
            PlayOptionAnims(m, row, current, true);
            if (current.IsChoiceRow()) {
                mHost->PlayRowAnimation(m, row, "ChoiceSelect", 0, 0);
            }
        }
        // A step stopped at an end leaves both indexes equal, and unmarking here would undo the
        // marking just done.
        const int prev = menu.PrevSelection;
        if (prev == menu.Selection || prev < 0 || prev >= n) {
            continue;
        }
        Option& previous = menu.Options[static_cast<size_t>(prev)];
        const int prevRow = prev - menu.ScrollTop;
        // Scrolling can push the old entry out of the window: with ScrollTop 3, entry 2 gives row
        // -1, which has no slot to animate.
        if (prevRow >= 0 && prevRow < menu.VisibleRows &&
            prevRow < static_cast<int>(menu.Slots.size())) {
            if (!menu.Closed) {
                PlayOptionAnims(m, prevRow, previous, false);
            }
            if (previous.IsChoiceRow()) {
                if (previous.highlightAnimId != -1 && !menu.Closed) {
                    mHost->PlayRowAnimation(m, prevRow, "ChoiceHighlightOn", 40, 40);
                }
                // -1 stands for no highlight; it is set even in a closed column, where the
                // animation itself is skipped.
                previous.highlightAnimId = -1;
                mHost->SetRowLabel(m, prevRow, "ChoiceTxt", previous.text,
                                   previous.keyword == "OPT_STR_SHORTCUT1" ||
                                       previous.keyword == "OPT_STR_SHORTCUT2");
                if (!menu.Closed) {
                    mHost->PlayRowAnimation(m, prevRow, "ChoiceDeselect", 0, 0);
                }
            }
        }
    }
    // Entries the cursor passes over; a repeat that cannot move ends the chain.
    // (At most one pass over the menu, so a menu of nothing else cannot circle for ever.)
    const Option& landed = menu.Options[static_cast<size_t>(menu.Selection)];
    if (landed.keyword == "ACT_CHOOSENEXT" && delta != 0 && mChooseNextDepth < n) {
        const int before = menu.Selection;
        ++mChooseNextDepth;
        // Repeats the same delta from the passed-over entry, with wrap asked for even if the first
        // call did not ask.
        ChangeSelection(m, delta, true);
        --mChooseNextDepth;
        // The nested call has already played the sound for the row finally reached, so a second
        // one here would double it.
        if (menu.Selection != before) {
            return;
        }
    }
    MoveSound(m, start, delta, wrap || wrapRequested);
}

// Compares the final row with the one the whole move began on. In a menu of one row a wrapping
// step ends where it started, so it counts as not moved.
void OptionMenuEngine::MoveSound(int m, int start, int delta, bool wrapAsked) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const Option& current = menu.Options[static_cast<size_t>(menu.Selection)];
    if (delta != 0 && menu.Selection != start) {
        mHost->PlayMenuSound("MenuSelectV");
        if (mHost->CopiesImportantText()) {
            ClipboardOption(current, "");
        }
    } else if (menu.Busy) {
        mHost->PlayMenuSound("MenuOpen");
        if (mHost->CopiesImportantText()) {
            std::string title;
            ClipboardOption(current, mHost->ViewLabelText("TitleTxt", &title) ? title + ": " : "");
        }
    } else if (mHost->MenuWrapDisabled() || wrapAsked) {
        // A held repeat asks for no wrap, so holding a direction against the end stays silent
        // unless wrapping is disabled in the host.
        mHost->PlayMenuSound("MenuSelectEnd");
    }
}

void OptionMenuEngine::ChangeChoiceSelection(int m, bool toRight) {
    if (m < 0 || m >= static_cast<int>(mMenus.size())) {
        return;
    }
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Selection < 0 || static_cast<size_t>(menu.Selection) >= menu.Options.size()) {
        return;
    }
    Option& option = menu.Options[static_cast<size_t>(menu.Selection)];
    // The index may be -1 or one past the last choice here; ChangeChoiceTo decides whether that
    // wraps or stops.
    ChangeChoiceTo(&option, menu.Selection, m, option.choiceIndex + (toRight ? 1 : -1));
}

void OptionMenuEngine::ChangeChoiceTo(Option* option, int optionIndex, int m, int newChoice) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const int old = option->choiceIndex;
    const int n = static_cast<int>(option->choices.size());
    if (newChoice == old || newChoice < 0 || newChoice >= n) {
        if (mKind != OMT_DIALOG || mHost->MenuWrapDisabled() || n == 0) {
            // Only a fresh press sounds at the end; a held repeat, step state 2, stops silently.
            if (mStepState[static_cast<size_t>(m)] != 2) {
                mHost->PlayMenuSound("MenuSelectEnd");
            }
            return;
        }
        // Only dialogs get here: with 3 choices, -1 becomes 2 and 3 becomes 0.
        newChoice = newChoice < 0 ? n - 1 : newChoice >= n ? 0 : newChoice;
    }
    if (option->restart) {
        mRestartNeeded = true;
    }
    // An entry scrolled out of view still takes its new value; only its animations and labels are
    // skipped.
    const int row = optionIndex - menu.ScrollTop;
    const bool visible = row >= 0 && row < static_cast<int>(menu.Slots.size());
    if (option->type == OPTION_TYPE_CONFIRM) {
        if (visible) {
            if (static_cast<size_t>(newChoice) < option->choiceData.size()) {
                mHost->PlayRowAnimation(
                    m, row, option->choiceData[static_cast<size_t>(newChoice)].selectAnimation, 0,
                    0);
            }
            // A dialog with a single choice wraps onto the same index, and its deselect animation
            // must not follow its own select.
            if (newChoice != old && old >= 0 &&
                static_cast<size_t>(old) < option->choiceData.size()) {
                mHost->PlayRowAnimation(
                    m, row, option->choiceData[static_cast<size_t>(old)].deselectAnimation, 0, 0);
            }
        }
        // Stepping only moves the index; the option is written when CarryOut handles "doconfirm".
        option->choiceIndex = newChoice;
    } else if (option->IsChoiceRow()) {
        const int player = PlayerOf(m);
        const std::string& choice = option->choices[static_cast<size_t>(newChoice)];
        if (visible) {
            mHost->PlayRowAnimation(m, row, newChoice > old ? "ChoiceRight" : "ChoiceLeft", 0, 0);
            if (option->description == "gamertag") {
                mHost->SetRowLabel(m, row, "ChoiceOptTxt",
                                   mHost->OptionText(OptionSet::Game, "OPT_STR_GAMERTAG", ""),
                                   true);
            } else if (option->description == "raw") {
                if (option->keyword == "OPT_STR_SHORTCUT1") {
                    mHost->SetRowLabel(m, row, "ChoiceOptTxt", "Shortcut1" + choice, false);
                } else if (option->keyword == "OPT_STR_SHORTCUT2") {
                    mHost->SetRowLabel(m, row, "ChoiceOptTxt", "Shortcut2" + choice, false);
                } else {
                    mHost->SetRowLabel(m, row, "ChoiceOptTxt", choice, true);
                }
            } else {
                mHost->SetRowLabel(m, row, "ChoiceOptTxt", choice, mKind == OMT_BUTTON_CONFIG);
            }
        }
        mHost->SetOption(OptionSet::Game, OptionValues::StoredKey(option->keyword, player), choice);
        // The flag keeps a change made during the refresh below from starting another binding.
        if (OptionValues::IsButtonConfigKey(option->keyword) && !menu.BindingInProgress) {
            menu.BindingInProgress = true;
            mHost->BindButton(player, OptionValues::ButtonName(option->keyword), choice,
                              OptionValues::IsPadGlyph(choice));
            // Set before the refresh, so the entry already carries its new index while the
            // displayed entries are reset.
            option->choiceIndex = newChoice;
            // The option pointer is used again afterwards, so this call must leave the entry where
            // it is in memory.
            ResetDisplayedMenuSetEntries(m);
            mHost->ApplyAllGameOptions();
            menu.BindingInProgress = false;
        }
        option->choiceIndex = newChoice;
        if (visible) {
            ShowArrows(m, row, *option);
        }
        if (option->keyword == "OPT_INT_MUSIC" || option->keyword == "OPT_INT_EFFECTS" ||
            option->keyword == "OPT_STR_UI_SAFE_ZONE" || option->keyword == "OPT_INT_SCREEN_SIZE") {
            // These four take effect as the player steps through them.
            mHost->ApplyImmediateOption(option->keyword);
        }
        mOptionsChanged = true;
        menu.Touched = true;
    } else {
        return;
    }
    // A single choice wrapped onto itself has not changed, so it makes no sound.
    if (option->choiceIndex != old) {
        mHost->PlayMenuSound("MenuSelectH");
    }
    if (mHost->CopiesImportantText()) {
        mHost->CopyToClipboard(mHost->LocalizeForClipboard(option->CurrentChoice()));
    }
}
