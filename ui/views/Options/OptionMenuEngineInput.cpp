// Each frame's input: the closing check, then per player menu the cancel and accept presses, the
// held directions with their repeat timing, and the word they make.
#include "ui/views/Options/OptionMenuEngine.h"

namespace {

// A held direction steps at once, then from the 30th frame every 4 frames, and from the 90th
// every 2: the step state (1 first step, 2 repeat) for a hold counter c before this frame.
int RepeatStep(int c) {
    if (c == 0) {
        return 1;
    }
    if (c >= 30 && c <= 89) {
        return (c - 30) % 4 == 0 ? 2 : 0;
    }
    if (c >= 90) {
        return c % 2 == 0 ? 2 : 0;
    }
    return 0;
}

}  // namespace

void OptionMenuEngine::Update() {
    if (mFinished) {
        return;
    }
    if (mHost->ReturningToMainMenu() && !mCleanedAfterReturn) {
        // Everything above the main menu goes: close the columns; their outros end the screen.
        for (int m = 0; m < static_cast<int>(mMenus.size()); ++m) {
            Cleanup(m, false);
        }
        mCleanedAfterReturn = true;
        return;
    }
    if (!mPendingRemoteChoice.empty()) {
        const std::string before = mPendingRemoteChoice;
        TakeRemoteChoice();
        if (mPendingRemoteChoice.empty() && before != "EOFTimeUp") {
            return;
        }
    }
    if (mKind == OMT_DIALOG &&
        mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_OK_NO_SAVE", "Yes", "")) {
        DoMenuAction(0, "ACT_BACK");
    }
    // Leaving a fight confirmed: the fight ends and the game goes back to the menus. Read, not
    // reset, so it holds while the dialog is still up.
    if (mKind == OMT_DIALOG && mHost->SceneState() != kSceneMainMenu &&
        mHost->OptionText(OptionSet::Game, "OPT_STR_EXITGAME_NO_SAVE", "") == "Yes") {
        mHost->SetOption(OptionSet::Game, "OPT_STR_RESTARTACTION", "EndGame");
        mHost->AbortMatch();
    }
    const int range = MenusInRange();
    bool allClosed = true;
    for (int m = 0; m < range; ++m) {
        allClosed = allClosed && mMenus[static_cast<size_t>(m)].Closed;
    }
    if (range == 0 || allClosed) {
        if (mKind >= OMT_QUICK_RESTART && mKind <= OMT_TRAINING_RESTART) {
            mCloseActionPending = true;
        }
        Deinit();
        return;
    }
    if (mSuspended || mEndGameRequested) {
        return;
    }
    if (UpdateLists()) {
        return;
    }
    const int local =
        mKind == OMT_QUICK_RESTART || mKind == OMT_LOBBY_RESTART ? mHost->OnlineLocalMenu() : -1;
    if (local >= 0 && local < range) {
        // Each machine answers for its own player only, whichever seat it plays: its own keys
        // (controller 0) drive its menu, and the opponent's menu follows the peer link.
        UpdateMenuInput(local, 0);
        return;
    }
    for (int m = 0; m < range && !mFinished; ++m) {
        UpdateMenuInput(m, PlayerOf(m));
    }
}

void OptionMenuEngine::UpdateMenuInput(int m, int controller) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const size_t i = static_cast<size_t>(m);
    // A closed column is still read: its presses may reopen it (its rows are gone, so it is no
    // longer Ready).
    if (menu.Busy || (!menu.Ready && !menu.Closed && mKind != OMT_LEADERBOARD)) {
        return;
    }
    const OptionMenuHost::MenuInput input = mHost->ReadInput(controller);
    if (mKind == OMT_LEADERBOARD && input.start && !input.cancel && !menu.Closed && !menu.Closing &&
        !menu.Locked) {
        mHost->AddView("FilterLeaderboard");
        return;
    }
    std::string word = "nothing";
    bool accept = false;
    if (!mAcceptLatch[i]) {
        if (input.cancel && !menu.Closed && !menu.Closing && !menu.Locked) {
            if (mKind <= OMT_DIALOG || mKind == OMT_LEADERBOARD || mKind == OMT_ROOM_LIST ||
                mKind == OMT_PAUSE || mKind == OMT_LOBBY || mKind == OMT_VIDEO_OPTIONS) {
                word = "backitup";
            } else if (mKind == OMT_PING_CONFIRM && !mHost->LobbyPingMode()) {
                DoMenuAction(m, "ACT_REJECTPING");
                return;
            }
        } else if (input.cancel && menu.Closed && mKind == OMT_QUICK_RESTART &&
                   mHost->FightType() != kFightOnline) {
            // A player who has chosen may change their mind while the other is still choosing.
            DoMenuAction(m, "ACT_REOPEN");
            return;
        }
        accept = input.accept;
    }
    if (mKind == OMT_LOBBY && !menu.Locked) {
        // Lobby menus may hand their presses to the lobby screen instead: a new press is offered
        // by its code, a direction still held by 0 (taken while the lobby has the presses).
        const bool anyDirection = input.right || input.left || input.up || input.down;
        int direction = 0;
        if (accept) {
            direction = 10;
        } else if (anyDirection && mDirectionHold[i] == 0) {
            direction = input.right ? 12 : input.left ? 11 : input.up ? 13 : 14;
        }
        if ((direction != 0 || anyDirection) && mHost->LobbyDirection(m, direction)) {
            mDirectionHold[i] = anyDirection ? 1 : 0;
            return;
        }
    }
    int vertical = 0;
    int horizontal = 0;
    if (mStepState[i] == 0 && !menu.Locked) {
        if (input.down)
            vertical = std::max(vertical + 1, 1);
        if (input.up)
            vertical = std::min(vertical - 1, 0);
        if (input.right)
            horizontal = std::max(horizontal + 1, 1);
        if (input.left)
            horizontal = std::min(horizontal - 1, 0);
    }
    const bool held = (input.up || input.down || input.left || input.right) && !menu.Locked;
    if (!held) {
        mDirectionHold[i] = 0;
    } else {
        const int step = RepeatStep(mDirectionHold[i]);
        if (step != 0) {
            mStepState[i] = step;
        }
        ++mDirectionHold[i];
    }
    if (word == "nothing") {
        if (!accept || menu.Locked) {
            mAcceptHold[i] = 0;
        } else if (menu.Options.empty()) {
            mAcceptHold[i] = 0;
        } else {
            mAcceptLatch[i] = true;
            ++mAcceptHold[i];
        }
        if (mAcceptLatch[i] && !menu.Options.empty()) {
            if (!menu.Closed) {
                switch (menu.Options[static_cast<size_t>(menu.Selection)].type) {
                    case OPTION_TYPE_ADVANCE:
                    case OPTION_TYPE_LISTENTRY:
                        word = "doitnow";
                        break;
                    case OPTION_TYPE_CONFIRM:
                        word = "doconfirm";
                        break;
                    case OPTION_TYPE_SUBMENU:
                        word = "loadsubmenu";
                        break;
                    default:
                        mAcceptLatch[i] = false;
                        break;
                }
            } else {
                mAcceptLatch[i] = false;
                if (mKind < OMT_QUICK_RESTART || mKind > OMT_TRAINING_RESTART) {
                    DoMenuAction(m, "ACT_REOPEN");
                }
            }
        } else if (mStepState[i] != 0 && !menu.Closed && !menu.Closing) {
            // The direction read this frame, or the one still held while repeating.
            const int v = vertical != 0 ? vertical : input.down ? 1 : input.up ? -1 : 0;
            const int h = horizontal != 0 ? horizontal : input.right ? 1 : input.left ? -1 : 0;
            const Option* current =
                menu.Options.empty() ? nullptr : &menu.Options[static_cast<size_t>(menu.Selection)];
            if (v > 0) {
                word = "down";
            } else if (v < 0) {
                word = "up";
            } else if (current != nullptr &&
                       (current->IsChoiceRow() || current->type == OPTION_TYPE_CONFIRM)) {
                word = h > 0 ? "right" : h < 0 ? "left" : "nothing";
                if (h == 0) {
                    mStepState[i] = 0;
                }
            } else {
                mStepState[i] = 0;
            }
        }
    }
    CarryOut(m, word);
}

void OptionMenuEngine::CarryOut(int m, const std::string& word) {
    const size_t i = static_cast<size_t>(m);
    PlayerMenuData& menu = mMenus[i];
    if (word == "backitup") {
        if (mKind == OMT_PAUSE) {
            DoMenuAction(m, "ACT_BACK");
        } else if (mHost->CancelAsksToLeaveLobby()) {
            // The lobby's menu stays with the lobby: cancel asks whether to leave it.
            mHost->AddView("LobbyQuit");
        } else if (!menu.MenuStack.empty()) {
            // Back from a submenu is back to the menu it was opened from, as the pause menu
            // does; the screen closes from its top menu.
            PopSubmenu(m);
        } else {
            mStatusText = "Closed";
            Shutdown(false);
        }
        mAcceptLatch[i] = false;
    } else if (word == "up" || word == "down") {
        ChangeSelection(m, word == "up" ? -1 : 1, mStepState[i] != 2);
        mStepState[i] = 0;
    } else if (word == "right") {
        const Option& current = menu.Options[static_cast<size_t>(menu.Selection)];
        if (current.choiceIndex < static_cast<int>(current.choices.size()) - 1) {
            Unselect();
        }
        ChangeChoiceSelection(m, true);
        mStepState[i] = 0;
    } else if (word == "left") {
        ChangeChoiceSelection(m, false);
        mStepState[i] = 0;
    } else if (word == "doitnow") {
        mAcceptLatch[i] = false;
        DoMenuAction(m, "");
    } else if (word == "doconfirm") {
        const Option& current = menu.Options[static_cast<size_t>(menu.Selection)];
        mHost->SetOption(OptionSet::Game, current.keyword, current.CurrentChoice());
        mAcceptLatch[i] = false;
        Shutdown(false);
    } else if (word == "loadsubmenu") {
        const std::string file = menu.Options[static_cast<size_t>(menu.Selection)].keyword;
        mAcceptLatch[i] = false;
        AddSubmenu(m, file);
    }
}
