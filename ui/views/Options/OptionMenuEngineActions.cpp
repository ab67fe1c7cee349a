// The menu actions an entry or a screen asks for by name.
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "ui/views/Options/OptionMenuEngine.h"

namespace {

struct EndOfMatchChoice {
    const char* action;
    const char* word;
};

const EndOfMatchChoice kEndOfMatch[] = {
    {"ACT_AGAIN", "Again"},
    {"ACT_CHANGECHAR", "ChangeCharacter"},
    {"ACT_CHANGESTAGE", "ChangeStage"},
    {"ACT_TOMAIN", "ToMain"},
    {"ACT_TOLOBBY", "ToLobby"},
    {"ACT_NEXTTUT", "Next"},
    {"ACT_PLAYBACK", "PlayRecording"},
    {"ACT_SAVERECORDING", "SaveRecording"},
};

}  // namespace

void OptionMenuEngine::DoMenuAction(int m, std::string action) {
    if (m < 0 || m >= static_cast<int>(mMenus.size()) || mCloseActionPending ||
        mMenus[static_cast<size_t>(m)].Busy || mEndGameRequested) {
        return;
    }
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const bool hasCurrent =
        menu.Selection >= 0 && static_cast<size_t>(menu.Selection) < menu.Options.size();
    const Option* current =
        hasCurrent ? &menu.Options[static_cast<size_t>(menu.Selection)] : nullptr;
    if (action.empty()) {
        if (current == nullptr) {
            return;
        }
        action = current->keyword;
    }
    if (const int kind = mHost->LobbyPickerKind(); kind != 0) {
        // A picker hands the chosen row to the lobby-creation menu and closes; the action of
        // the row, if any, still runs.
        mHost->SendLobbyUpdate("LobbyCreate", kind, menu.Selection, false);
        Shutdown(false);
        mStatusText = "Closed";
    }
    if (DoListAction(m, action) || DoLobbyAction(m, action)) {
        return;
    }
    if (action == "ACT_BACK") {
        if (menu.MenuStack.empty()) {
            Shutdown(false);
            mStatusText = "Closed";
        } else {
            PopSubmenu(m);
        }
    } else if (action == "ACT_CHOOSENEXT") {
        if (menu.Selection < static_cast<int>(menu.Options.size())) {
            ChangeSelection(m, 1, true);
        }
    } else if (action == "ACT_CLOSE") {
        mStatusText = "Closed";
        Cleanup(m, false);
    } else if (action == "ACT_REOPEN") {
        // An online choice is already on its way to the opponent: it cannot be taken back.
        if (mHost->FightType() == kFightOnline) {
            return;
        }
        mHost->SetOption(OptionSet::Game, "OPT_STR_RESTARTCHOICE" + std::to_string(PlayerOf(m)),
                         "Reopened");
        const std::string n = std::to_string(PlayerOf(m) + 1);
        mHost->PlayViewAnimation("ActionConfirmResetP" + n);
        // The choice shown under the column is taken back with it.
        mHost->SetViewLabel("ConfirmLabelP" + n, "", true);
        // The rows went with the closing; the intro's end builds them again.
        menu.Slots.clear();
        mStepState[static_cast<size_t>(m)] = 0;
        menu.Busy = true;
        menu.Closing = false;
        menu.Closed = false;
        const uint32_t id = mHost->PlayViewAnimation(
            mHost->LobbyCreateMode() ? std::string("P1LobbyMenuIntro")
                                     : "P" + std::to_string(m + 1) + "MenuIntro");
        menu.IntroAnimId = static_cast<int32_t>(id);
        if (id == 0) {
            OnAnimationEnded(0);  // a view without an intro opens the column at once
        }
    } else if (action == "ACT_ENDGAME") {
        mEndGameRequested = true;
        Shutdown(false);
    } else if (action == "ACT_HELPSCREENINGAME") {
        mHost->AddView("HelpScreenInGame");
    } else if (action == "ACT_TESTCONFIRM") {
        mHost->AddView("TestConfirm");
    } else if (action == "ACT_LEADERBOARDQUIT" || action == "ACT_ACHIEVEMENTSQUIT" ||
               action == "ACT_EXITCONFIRM") {
        DoMenuAction(0, "ACT_CLOSE");
        // From a fight the question is about leaving the fight, not the program: its "Yes" takes
        // the players back to the main menu.
        const char* const exitView = mKind == OMT_PAUSE ? "LeaveFightConfirm" : "ExitGameConfirm";
        mHost->AddView(action == "ACT_LEADERBOARDQUIT"    ? "LeaderboardQuit"
                       : action == "ACT_ACHIEVEMENTSQUIT" ? "AchievementsQuit"
                                                          : exitView);
    } else if (action == "ACT_TOMAIN_CONFIRM") {
        mHost->AddView("EndStory");
    } else if (action == "ACT_ONLINE_CREATE_UNRANKED" || action == "ACT_ONLINE_SEARCH_UNRANKED" ||
               action == "ACT_ONLINE_RANKED" || action == "ACT_PRACTICE") {
        if (action != "ACT_PRACTICE" && !mHost->CanPlayOnline(PlayerOf(m))) {
            return;
        }
        // The main menu carries out the online task chosen once this menu has closed.
        mHost->SetOption(OptionSet::Game, "OPT_STR_MMTODO", action);
        Shutdown(false);
    } else if (action == "ACT_BUTTONCONFIG") {
        mStatusText = "StartButtonConfig";
        Shutdown(false);
    } else if (action == "ACT_SET_BUTTONS") {
        mHost->SaveGameOptions();
        Cleanup(m, false);
    } else if (action == "ACT_RESTORE_DEFAULTS") {
        if (mHost->RestoreDefaultOptions()) {
            mRestartNeeded = true;
        }
        ResetDisplayedMenuSetEntries(m);
        mHost->ApplyAllGameOptions();
        mOptionsChanged = true;
        menu.Touched = true;
    } else if (action == "ACT_MOVELIST") {
        mHost->OpenMoveList(current != nullptr && !current->text.empty() ? current->text
                                                                         : "Universal");
    } else if (action == "ACT_MOVELIST_CURRENT") {
        // The pause menu stays under the move list and takes over again when it closes.
        mHost->OpenMoveList(std::string());
    } else if (action == "ACT_ACCEPTPING" || action == "ACT_REJECTPING") {
        // A player who may not play online cannot accept; rejecting is always open.
        if (action == "ACT_ACCEPTPING" && !mHost->CanPlayOnline(PlayerOf(m))) {
            return;
        }
        // Both sides read the answer from the option; the input delay applies either way.
        mHost->SetOption(OptionSet::Game, "OPT_STR_MPCONFIRMPING_NO_SAVE",
                         action == "ACT_ACCEPTPING" ? "accept" : "reject");
        mHost->ApplyInputDelay();
        Shutdown(false);
    } else if (action == "ACT_ACHIEVEMENTS") {
        if (!mHost->OpenAchievementsOverlay()) {
            mHost->AddDialog("NoSteam", false);
        }
    } else if (action == "ACT_APPLY_VIDEO_SETTINGS") {
        ApplyVideo(m);
    } else if (action == "ACT_BGM") {
        // The row's description names the track; the gallery plays it at once.
        if (current != nullptr) {
            mHost->SendMusicChoice(current->description);
        }
    } else if (action == "ACT_NEWTUT") {
        // After a challenge: back to the challenge menu; otherwise the next new section.
        SetEndOfMatchChoice(m, mHost->ChallengeLoaded() ? "ToChal" : "NextNew", current);
    } else {
        for (const EndOfMatchChoice& choice : kEndOfMatch) {
            if (action != choice.action) {
                continue;
            }
            SetEndOfMatchChoice(m, choice.word, current);
            break;
        }
    }
}

void OptionMenuEngine::SetEndOfMatchChoice(int m, const std::string& word, const Option* current) {
    mHost->SetOption(OptionSet::Game, "OPT_STR_RESTARTCHOICE" + std::to_string(PlayerOf(m)), word);
    const std::string n = std::to_string(PlayerOf(m) + 1);
    mHost->PlayViewAnimation("ActionConfirmShowP" + n);
    mHost->SetViewLabel("ConfirmLabelP" + n, current != nullptr ? current->text : "", false);
    Cleanup(m, false);
}

void OptionMenuEngine::ReceiveRemoteChoice(const std::string& word) {
    static const EndOfMatchChoice kRemote[] = {
        {"ACT_REOPEN", "Reopened"},
        {"ACT_AGAIN", "Again"},
        {"ACT_CHANGECHAR", "ChangeCharacter"},
        {"ACT_CHANGESTAGE", "ChangeStage"},
        {"ACT_TOMAIN", "ToMain"},
    };
    if (word == "ToLobby") {
        mPendingRemoteChoice = "ACT_TOLOBBY";
        return;
    }
    mPendingRemoteChoice = word;
    if (mMenus.size() < 2) {
        return;
    }
    for (const EndOfMatchChoice& choice : kRemote) {
        if (word == choice.word) {
            mPendingRemoteChoice = choice.action;
            return;
        }
    }
}

void OptionMenuEngine::TakeRemoteChoice() {
    if (mPendingRemoteChoice.empty()) {
        return;
    }
    const int remote = mHost->HostsRoom() ? 1 : 0;
    const int local = 1 - remote;
    if (mPendingRemoteChoice == "EOFTimeUp") {
        // Time ran out on the choice: both columns leave together.
        const char* leave = mHost->PlayersInLobby() < 1 ? "ACT_TOMAIN" : "ACT_TOLOBBY";
        mPendingRemoteChoice.clear();
        DoMenuAction(local, leave);
        DoMenuAction(remote, leave);
        return;
    }
    if (mMenus.size() < 2) {
        return;
    }
    PlayerMenuData& theirs = mMenus[static_cast<size_t>(remote)];
    if (theirs.Busy || theirs.Closing) {
        return;  // kept until the opponent's column can take it
    }
    const PlayerMenuData& mine = mMenus[static_cast<size_t>(local)];
    ZOutputFunc("EOFTIME: returning to main menu, REMOTE player is %d, LOCAL player is %d\n",
                remote, local);
    ZOutputFunc(!mine.Closed && !mine.Closing ? "LOCAL MENU OKAY WE THINK...\n"
                                              : "LOCAL MENU CLOSED, BAD?\n");
    const std::string action = mPendingRemoteChoice;
    mPendingRemoteChoice.clear();
    if (action != "ACT_REOPEN") {
        // The opponent's cursor goes to the row they chose, so their column shows it.
        int row = 0;
        for (size_t i = 0; i < theirs.Options.size(); ++i) {
            if (theirs.Options[i].keyword == action) {
                row = static_cast<int>(i);
                break;
            }
        }
        if (!theirs.Closed) {
            ChangeSelection(remote, row - theirs.Selection, true);
        }
    }
    DoMenuAction(remote, action);
}

bool OptionMenuEngine::DoLobbyAction(int m, const std::string& action) {
    // Rows of the lobby's own menus (creation and waiting) act only there.
    const bool lobbyMenu = mHost->LobbyCreateMode();
    const PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    struct Update {
        const char* action;
        bool lobbyOnly;
        const char* view;
        int32_t kind;
        bool close;
    };
    static const Update kUpdates[] = {
        {"ACT_LOBBY_INVITE", true, "Lobby", 26, false},
        {"ACT_LOBBY_READY", true, "Lobby", 23, false},
        {"ACT_LOBBY_CREATE", true, "LobbyCreate", 0, false},
        // The main menu's handler (its view is "MainMenu_New") joins the lobby of its list.
        {"OPT_LOBBY_JOIN_AS_PLAYER", false, "MainMenu", 28, true},
        {"OPT_LOBBY_KICK", false, "Lobby", 31, true},
        {"OPT_LOBBY_JOIN_AS_SPECTATOR", false, "MainMenu", 33, true},
    };
    for (const Update& update : kUpdates) {
        if (action != update.action) {
            continue;
        }
        if (update.lobbyOnly && !lobbyMenu) {
            return true;
        }
        // A ready press while the lobby has locked the menu for a match is ignored.
        if (update.kind == 23 && menu.Locked) {
            return true;
        }
        mHost->SendLobbyUpdate(update.view, update.kind, 0, false);
        if (update.close) {
            Shutdown(false);
        }
        return true;
    }
    struct Screen {
        const char* action;
        const char* view;
    };
    static const Screen kScreens[] = {
        {"ACT_LOBBY_CANCEL", "LobbyQuit"},
        {"ACT_LOBBY_TITLE", "LobbyTitles"},
        {"OPT_STR_LOBBY_OPTION_REGION", "LobbyOptionsRegion"},
        {"OPT_STR_LOBBY_OPTION_SIZE", "LobbyOptionsSize"},
        {"OPT_STR_LOBBY_OPTION_PRIVATE_SIZE", "LobbyOptionsPrivateSize"},
        {"OPT_STR_LOBBY_OPTION_SKILL", "LobbyOptionsSkill"},
        {"OPT_STR_LOBBY_OPTION_TYPE", "LobbyOptionsType"},
    };
    for (const Screen& screen : kScreens) {
        if (action == screen.action) {
            if (lobbyMenu) {
                mHost->AddView(screen.view);
            }
            return true;
        }
    }
    if (action == "OPT_LOBBY_CHALLENGE" || action == "OPT_LOBBY_SPECTATE") {
        mHost->AddDialog("NotYet", false);
        Shutdown(false);
        return true;
    }
    return false;
}

void OptionMenuEngine::ApplyVideo(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    // The stored settings change only when the display takes the mode: a refused mode keeps the
    // running one and the values that describe it.
    const OptionsContainer before = *mHost->VideoSettings();
    const VideoModeOptions::Applied applied =
        VideoModeOptions::Store(menu, mWindowed, mFullscreen, mHost->VideoSettings());
    if (!mHost->ApplyVideoSettings(applied.modeIndex, applied.windowedWidth,
                                   applied.windowedHeight)) {
        *mHost->VideoSettings() = before;
        mHost->AddDialog("VideoModeRefused", false);
        return;
    }
    mVideoSettingsApplied = true;
    menu.Touched = true;
}

bool OptionMenuEngine::Command(const std::string& word) {
    if (word == "killblock") {
        // At once: a waiting dialog may be told before its own opening has finished, when no
        // closing animation could run yet.
        Shutdown(true);
        mStatusText = "Closed";
        return true;
    }
    return false;
}
