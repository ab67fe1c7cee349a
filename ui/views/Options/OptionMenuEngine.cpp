// Set-up, the submenu stack, closing and the screen's end.
#include "ui/views/Options/OptionMenuEngine.h"
#include "platformd/log/RefusalLog.h"

#include <algorithm>

#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "ui/views/Options/OptionMenuFile.h"
#include "ui/views/manager/UIMessage.h"

namespace {

// The practice pause menu's submenu of practice settings.
constexpr const char* kPracticeSubmenu = "trainingoptInGame.ini";

// `menu` is the column index, not the player number: column 0 gives "P1MenuIntro" even when that
// single column belongs to player 2.
std::string MenuAnimation(int menu, const char* suffix) {
    return "P" + std::to_string(menu + 1) + suffix;
}

}  // namespace

OptionMenuEngine::OptionMenuEngine(OptionMenuHost* host, int32_t kind, const std::string& menuFile,
                                   const std::string& viewName)
    : mHost(host), mKind(kind), mMenuFile(menuFile), mViewName(viewName) {
    // From here on both special dialogs carry kind 3, so later code can tell them apart by mDialog
    // and mLineDialog alone. A line dialog has both flags set, so tests of the two must ask for
    // mLineDialog first.
    if (mKind == OMT_OK_DIALOG || mKind == OMT_LINE_DIALOG) {
        mDialog = true;
        // Read before the next line overwrites mKind; after it, the line dialog could no longer be
        // recognised.
        mLineDialog = mKind == OMT_LINE_DIALOG;
        mKind = OMT_DIALOG;
    }
}

// The stored option is clamped to a valid player index: -1 gives 0, 1 gives 1 and 5 gives 1.
int OptionMenuEngine::MenuOwner() const {
    const int owner = mHost->OptionNumber(OptionSet::Game, "OPT_STR_MENUOWNER_NO_SAVE");
    return owner < 0 ? 0 : std::min(owner, 1);
}

// Replaces all player menus with fresh ones, so references into mMenus from before the call are
// invalid afterwards. Entries come later, when OnActivated loads the menu file.
void OptionMenuEngine::AddMenus(int count, int rows) {
    mMenus.assign(static_cast<size_t>(count), PlayerMenuData());
    for (PlayerMenuData& menu : mMenus) {
        menu.VisibleRows = rows;
    }
    mNumMenus = count;
}

// Caps the count at the two players and at the menus that exist, so loops over it stay inside
// mMenus and the two-element state arrays. With mFirstPlayer 1 and one menu, end is 2 and the
// result 1; with two menus from player 1 it is still 1. Once Deinit has emptied mMenus it is 0.
int OptionMenuEngine::MenusInRange() const {
    const int end = std::min(mFirstPlayer + mNumMenus, 2);
    return std::max(0, std::min(end - mFirstPlayer, static_cast<int>(mMenus.size())));
}

// Must run before OnActivated, which reads the kind, menu file and player menus settled here.
// Nothing is loaded or shown yet; this only picks the scene, the view, the number of columns and
// their rows, and the player of the first column.
void OptionMenuEngine::Init() {
    mOptionsChanged = false;
    // Stays set until OnActivationEnded has started the intro animations.
    mSuspended = true;
    mStatusText = "Nothing";
    mInitialised = true;
    mFinished = false;
    mCleanedAfterReturn = false;
    // Resets the per-player answers in the game options, OPT_STR_RESTARTCHOICE0 and up, so that a
    // choice left from an earlier menu is not taken for a new one.
    auto clearRestartChoices = [&](int count) {
        for (int m = 0; m < count; ++m) {
            mHost->SetOption(OptionSet::Game, "OPT_STR_RESTARTCHOICE" + std::to_string(m),
                             "Nothing");
        }
    };
    const int pausing = mHost->PausingPlayer();
    // A PausingPlayer of 0 or below counts as player 1 (index 0); anything above 0 is player 2
    // (index 1).
    const int pausingMenu = pausing > 0 ? 1 : 0;
    mSceneFile = "Options.gbs";
    switch (mKind) {
        case OMT_MENU:
        case OMT_MUSIC_MENU:
        case OMT_OPTIONS:
        case OMT_VIDEO_OPTIONS:
        case OMT_LOBBY:
            mViewName =
                mKind == OMT_LOBBY && mHost->LobbyCreateMode() ? "LobbyOptions" : "MediumOptions";
            AddMenus(1, 11);
            mFirstPlayer = MenuOwner();
            break;
        case OMT_DIALOG: {
            const int state = mHost->SceneState();
            if (state == kSceneMainMenu || state == kSceneCharSelect) {
                // mLineDialog is tested first because a line dialog has mDialog set as well and
                // would otherwise get the OK dialog's view.
                mViewName = mLineDialog ? "LineDialog" : mDialog ? "OKDialog" : "SPDialog";
            } else {
                mSceneFile = "InGame.gbs";
                mViewName = "DialogBox";
            }
            clearRestartChoices(2);
            AddMenus(1, 1);
            const int fight = mHost->FightType();
            // In a local versus or online fight the dialog belongs to the player who paused. In
            // other fights, and in the main menu whatever the fight type still says, it belongs to
            // the menu owner.
            mFirstPlayer =
                (fight != kFightLocalVersus && fight != kFightOnline) || state == kSceneMainMenu
                    ? MenuOwner()
                    : pausingMenu;
            break;
        }
        case OMT_PING_CONFIRM:
            mViewName = "PingDialog";
            AddMenus(1, 3);
            mFirstPlayer = MenuOwner();
            break;
        case OMT_LEADERBOARD:
        case OMT_ROOM_LIST:
            mViewName = "FullScreenOptions";
            if (mKind == OMT_LEADERBOARD) {
                mHost->SetOption(OptionSet::Game, "OPT_STR_LBFILTER", "");
                mHost->SetOption(OptionSet::Game, "OPT_STR_SHOWDETAILS", "");
            } else {
                mHost->SetOption(OptionSet::Game, "OPT_STR_JOINUR", "");
            }
            AddMenus(1, 12);
            mMenus[0].Locked = true;
            mFirstPlayer = MenuOwner();
            mTopText = mKind == OMT_LEADERBOARD ? "Leaderboard" : "Join";
            break;
        case OMT_PAUSE: {
            mSceneFile = "InGame.gbs";
            mViewName = "PauseOptions";
            AddMenus(1, 8);
            mFirstPlayer = pausingMenu;
            const int fight = mHost->FightType();
            mMenuFile = fight == kFightLocalVersus ? "pausemenuvs.ini"
                        : fight == kFightPractice  ? "pausemenutr.ini"
                                                   : "pausemenu.ini";
            // A practice pause menu closed inside the practice settings opens there again, with
            // the way back to the pause menu below it.
            if (fight == kFightPractice) {
                // The stack was stored by Deinit through KeepSubmenuStack. When it is empty, or
                // yields no file name, the practice pause keeps "pausemenutr.ini" chosen above.
                OptionMenuHost::SavedMenuStack saved = mHost->TakeSubmenuStack();
                const std::string file =
                    saved.empty() ? std::string() : mMenus[0].GetTrModeMenustackIni(&saved);
                if (!file.empty()) {
                    mMenuFile = file;
                }
            }
            break;
        }
        case OMT_QUICK_RESTART:
        case OMT_LOBBY_RESTART:
        case 13:
        case OMT_STORY_LOSS_RESTART:
        case 15:
        case OMT_TRAINING_RESTART: {
            mSceneFile = "InGame.gbs";
            mViewName = "EndMatchOptions";
            const int fight = mHost->FightType();
            // The lobby restart has a column per player in every fight type; the quick restart has
            // them except in quick match and practice; the other kinds of this group have one
            // column.
            const bool two = mKind == OMT_LOBBY_RESTART ||
                             (mKind == OMT_QUICK_RESTART && fight != kFightQuickMatch &&
                              fight != kFightPractice);
            AddMenus(two ? 2 : 1, 5);
            // A quick restart clears both players' answers even when it shows one column, as in a
            // quick match, so no old answer of the second player remains.
            clearRestartChoices(two || mKind == OMT_QUICK_RESTART ? 2 : 1);
            mFirstPlayer = 0;
            // Indexed by the kind minus OMT_QUICK_RESTART, so the order must follow the case
            // labels above: kind 11 takes entry 0, kind 14 entry 3 ("endgamestory.ini") and kind
            // 16 entry 5 ("endgametraining.ini"). A kind added to this group needs its entry at
            // the matching place.
            static const char* const kFiles[] = {"endgamevs.ini", "endgamevslobby.ini",
                                                 "endgamevs.ini", "endgamestory.ini",
                                                 "endgamevs.ini", "endgametraining.ini"};
            mMenuFile = kFiles[mKind - OMT_QUICK_RESTART];
            // After a challenge the menu leads back to the challenges, not to a next lesson.
            if (mKind == OMT_TRAINING_RESTART && mHost->ChallengeLoaded()) {
                mMenuFile =
                    mHost->ChallengeRestarted() ? "endgamechalselect.ini" : "endgamechal.ini";
            }
            break;
        }
        case OMT_BUTTON_CONFIG:
        case OMT_BUTTON_CONFIG_P2:
        case OMT_BUTTON_CONFIG_BOTH: {
            // Two columns, one per player, where both players are at the controls: the main
            // menu, character select and the pause of two-player fights; elsewhere one menu for
            // the owner of the menus (player 2 when opened for them). In a fight the screen keeps
            // its two-column view, whose second column stays empty for one menu.
            const int state = mHost->SceneState();
            const int fight = mHost->FightType();
            const bool twoPlayerFight = fight == kFightLocalVersus || fight == kFightOnline;
            // Practice counts as a two-column case in the fight itself but not at character
            // select, where it gets one column.
            const bool two =
                state == kSceneMainMenu ||
                (state == kSceneCharSelect ? twoPlayerFight
                                           : twoPlayerFight || fight == kFightPractice);
            // Keeps the kind asked for, because mKind is folded into OMT_BUTTON_CONFIG just below.
            // Later switches then need a single case for the three button configuration kinds,
            // while the player and the touched columns still depend on the original one.
            const int kind = mKind;
            mFirstPlayer = two ? 0 : kind == OMT_BUTTON_CONFIG_P2 ? 1 : MenuOwner();
            mKind = OMT_BUTTON_CONFIG;
            mMenuFile = "buttonconfigCOMP2.ini";
            const bool menus = state == kSceneMainMenu || state == kSceneCharSelect;
            mSceneFile = menus ? "Options.gbs" : "InGame.gbs";
            mViewName = two || !menus ? "MediumOptions2P" : "MediumOptions";
            AddMenus(two ? 2 : 1, 11);
            // The columns of the players it was opened for count as touched.
            if (two) {
                // Kind 17 touches the first column, 18 the second and 19 both. Cleanup uses this:
                // an untouched column closes along with its partner, a touched one stays open
                // until it is closed itself.
                mMenus[0].Touched = kind != OMT_BUTTON_CONFIG_P2;
                mMenus[1].Touched = kind != OMT_BUTTON_CONFIG;
            }
            break;
        }
        default:
            // Kinds without a screen of their own: one menu.
            mViewName = "MediumOptions";
            AddMenus(1, 11);
            mFirstPlayer = MenuOwner();
            break;
    }
}

// Menu files are loaded before the title is set, because loading can change mTopText. The rows are
// not built here but when each column's intro animation ends.
void OptionMenuEngine::OnActivated() {
    mHost->SetViewLabel("ConfirmTxt", "", true);
    if (mKind != OMT_LEADERBOARD && mKind != OMT_ROOM_LIST) {
        // A second column is filled only when Init made one and the fight is not a quick match.
        // Both columns read the same file, each into its own entries.
        const int count = mMenus.size() >= 2 && mHost->FightType() != kFightQuickMatch ? 2 : 1;
        // The practice settings reopened from a practice pause end with their way back.
        const bool lastEntry = mKind == OMT_PAUSE && mHost->FightType() == kFightPractice &&
                               mMenuFile == kPracticeSubmenu;
        for (int m = 0; m < count && m < static_cast<int>(mMenus.size()); ++m) {
            LoadAndParseSubscreenFile(m, mMenuFile, lastEntry);
        }
    }
    std::string title = mTopText;
    if (mKind == OMT_PAUSE) {
        // Counts players from 1 for display: a PausingPlayer of 1 gives "Player 2 Pause", while 0
        // and negative values give "Player 1 Pause".
        title = "Player " + std::to_string(std::max(mHost->PausingPlayer(), 0) + 1) + " Pause";
    }
    // The marker is six characters long with its space, so substr(6) leaves just the text: "_RAW_
    // Foo" is shown as "Foo".
    if (title.compare(0, 6, "_RAW_ ") == 0) {
        mHost->SetViewLabel("TitleTxt", title.substr(6), true);
    } else {
        mHost->SetViewLabel("TitleTxt", title, false);
    }
    mHost->SetViewLabel("P1TitleTxt", title, false);
    mHost->SetViewLabel("P2TitleTxt", title, false);
    // The keys this screen answers to, on the screens whose scene has the line for them. A line
    // dialog only shows a message and takes no keys.
    const char* keys = mKind == OMT_BUTTON_CONFIG ? "BUTTONCONFIG_KEYS"
                       : mKind == OMT_PAUSE       ? "PAUSE_KEYS"
                       : mLineDialog              ? ""
                       : mDialog                  ? "OK_DIALOG_KEYS"
                       : mKind == OMT_DIALOG      ? "DIALOG_KEYS"
                                                  : "OPTIONS_KEYS";
    mHost->SetViewLabel("KeyHelpTxt", keys, false);
    // Each column names its player; a single column of player 2 says so.
    const bool twoColumns = mHost->HasViewControl("Player2Label");
    // "Player 2" appears here only when the view has no second label and the single column is
    // player 2's.
    mHost->SetViewLabel("Player1Label", mFirstPlayer != 0 && !twoColumns ? "Player 2" : "Player 1",
                        false);
    mHost->SetViewLabel("Player2Label", "Player 2", false);
    // Column and help texts of the lists (views without them skip them).
    if (mKind == OMT_ROOM_LIST) {
        const char* const kHeaders[] = {"OwnerTitle", "RoomLevelTitle", "RegionTitle",
                                        "LanguageTitle"};
        for (int h = 0; h < 4; ++h) {
            mHost->SetViewLabel("HeaderTxt" + std::to_string(h + 1), kHeaders[h], false);
        }
        mHost->SetViewLabel("HelpTxt2", "JoinHelp1", false);
    } else if (mKind == OMT_LEADERBOARD) {
        mHost->SetViewLabel("HelpTxt1", "LBHelp2", false);
        mHost->SetViewLabel("HelpTxt2", "LBHelp1", false);
    }
}

// Starts each column's intro and leaves it Busy. The rest of the opening happens in
// OnAnimationEnded, once the id stored here is reported as ended.
void OptionMenuEngine::OnActivationEnded() {
    for (int m = 0; m < MenusInRange(); ++m) {
        PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
        mAcceptLatch[static_cast<size_t>(m)] = false;
        mStepState[static_cast<size_t>(m)] = 0;
        menu.Slots.clear();
        menu.Closed = false;
        menu.Closing = false;
        menu.Busy = true;
        const uint32_t id = mHost->PlayViewAnimation(MenuAnimation(m, "MenuIntro"));
        // Stored before the check for 0, because OnAnimationEnded recognises the column by
        // comparing this field with the ended id. With no intro both are 0 and the column opens in
        // the same call.
        menu.IntroAnimId = static_cast<int32_t>(id);
        if (id == 0) {
            // A view without an intro opens its menus at once.
            OnAnimationEnded(0);
        }
    }
    mSuspended = false;
}

// Compares the ended id with the intro and outro ids of each column, where -1 means none is
// awaited; an id that matches neither is ignored. A finished intro opens the column, a finished
// outro marks it closed.
void OptionMenuEngine::OnAnimationEnded(uint32_t id) {
    const int32_t ended = static_cast<int32_t>(id);
    for (int m = 0; m < MenusInRange(); ++m) {
        PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
        if (menu.IntroAnimId != -1 && ended == menu.IntroAnimId) {
            mStepState[static_cast<size_t>(m)] = 0;
            // Rows are created and filled before the cursor is placed on them. The move by 0 sends
            // the current selection through the same path as a real move.
            CreateMenu(m);
            UpdateMenu(m);
            ChangeSelection(m, 0, true);
            menu.IntroAnimId = -1;
            menu.Busy = false;
            mHost->MenuOpened(m);
            // Arrows are for menus that scroll: 12 entries in 11 visible rows get them, 11 entries
            // do not. The animation ids are kept so that the outro or PopSubmenu can stop them
            // later.
            if (static_cast<int>(menu.Options.size()) > menu.VisibleRows &&
                mKind != OMT_LEADERBOARD) {
                menu.UpArrowAnimId =
                    static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuUpOn")));
                menu.DownArrowAnimId =
                    static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuDownOn")));
            }
            if (mKind == OMT_LEADERBOARD) {
                // The columns take their places and the first page (everyone from the top) is
                // asked for.
                mHost->PlayViewAnimation("3_Col_Align");
                for (int h = 1; h <= 4; ++h) {
                    mHost->SetViewLabel("HeaderTxt" + std::to_string(h), "", true);
                }
                SendLeaderboardRequest(m, {2, 2, 1, 12}, 2);
            }
        } else if (menu.OutroAnimId != -1 && ended == menu.OutroAnimId) {
            mStepState[static_cast<size_t>(m)] = 0;
            menu.OutroAnimId = -1;
            menu.Closing = false;
            menu.Closed = true;
            if (mKind != OMT_LEADERBOARD) {
                // The running "on" animation is stopped before the "off" one plays, and the id
                // goes back to -1 so the arrow is not switched off a second time.
                if (menu.UpArrowAnimId != -1) {
                    mHost->StopViewAnimation(static_cast<uint32_t>(menu.UpArrowAnimId));
                    mHost->PlayViewAnimation(MenuAnimation(m, "MenuUpOff"));
                    menu.UpArrowAnimId = -1;
                }
                if (menu.DownArrowAnimId != -1) {
                    mHost->StopViewAnimation(static_cast<uint32_t>(menu.DownArrowAnimId));
                    mHost->PlayViewAnimation(MenuAnimation(m, "MenuDownOff"));
                    menu.DownArrowAnimId = -1;
                }
            }
        }
    }
}

// Appends to the column's entries without clearing them, so a caller that replaces a menu must
// empty Options first, as AddSubmenu and PopSubmenu do. A dialog reads no file: its message key
// becomes the title, and an OK dialog gets one Confirm entry while a line dialog gets none.
void OptionMenuEngine::LoadAndParseSubscreenFile(int m, const std::string& file,
                                                 bool addLastEntry) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (mDialog) {
        mTopText = mMenuFile;
        if (mLineDialog) {
            return;
        }
        menu.HasConfirm = true;
        Option ok;
        ok.type = OPTION_TYPE_CONFIRM;
        ok.choices = {"OK"};
        ok.choiceIndex = 0;
        ok.choiceData = set_choice_data(ok.choices);
        menu.Options.push_back(ok);
        return;
    }
    std::string text;
    if (!mHost->ReadMenuFile(file, &text)) {
        // A missing file shows as an empty menu with only its Back entry.
        theRefusalLog.Note("a menu file that cannot be read", "%s", file.c_str());
        text.clear();
    }
    // Fetched once, so that parsing and filtering judge the entries by the same offers.
    const OptionMenuFile::Offers offers = mHost->MenuOffers();
    OptionMenuFile::Parse(file, text, offers, &menu.Options, &mTopText, &menu.HasConfirm, nullptr);
    OptionMenuFile::Filter(offers, &menu.Options, nullptr);
    // "donotinclude" is passed on for kinds without a back action, such as the lobby or the button
    // configuration. The `<=` test below relies on the enum order: it covers kinds 0 to 3, so a
    // new kind numbered in that range would get ACT_BACK too.
    std::string back = "donotinclude";
    if (mKind == OMT_PAUSE) {
        back = "ACT_CLOSE";
    } else if (mKind <= OMT_DIALOG || mKind == OMT_VIDEO_OPTIONS) {
        back = "ACT_BACK";
    }
    if (mKind == OMT_VIDEO_OPTIONS) {
        // Works on the entries already held in mMenus, so it has to follow the parsing above.
        SetVideoModeDefaults();
    }
    OptionMenuFile::Complete(back, mKind == OMT_PAUSE, addLastEntry, menu.HasConfirm,
                             &menu.Options);
}

// Replaces the column's menu in place. The old rows are destroyed while their entries still exist,
// and mMenuFile changes only after the new menu has been built.
void OptionMenuEngine::AddSubmenu(int m, std::string file) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    DestroyMenu(m);
    // Saves the way back before the cursor and file name are overwritten: opening a submenu from
    // entry 3 of "a.ini" pushes (3, "a.ini"), which PopSubmenu uses to return to that entry.
    menu.MenuStack.emplace_back(menu.Selection, mMenuFile);
    menu.Selection = 0;
    menu.ScrollTop = 0;
    menu.Options.clear();
    LoadAndParseSubscreenFile(m, file, true);
    CreateMenu(m);
    UpdateMenu(m);
    ChangeSelection(m, 0, true);
    mMenuFile = file;
    if (static_cast<int>(menu.Options.size()) > menu.VisibleRows && mKind != OMT_LEADERBOARD) {
        menu.UpArrowAnimId =
            static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuUpOn")));
        menu.DownArrowAnimId =
            static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuDownOn")));
    }
}

// Rebuilds the parent menu from its file, since the stack keeps only a cursor position and a file
// name. At the top level, with an empty stack, it does nothing.
void OptionMenuEngine::PopSubmenu(int m) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.MenuStack.empty()) {
        return;
    }
    DestroyMenu(m);
    menu.Selection = 0;
    menu.ScrollTop = 0;
    menu.Options.clear();
    // The binding copies the pair, so both values stay valid after pop_back further down.
    const auto [selection, file] = menu.MenuStack.back();
    // The top of the stack is still in place here. A size of 1 means the parent is the first menu
    // and gets no extra last entry; with 2 or more the parent is itself a submenu and needs its
    // own way back.
    LoadAndParseSubscreenFile(m, file, menu.MenuStack.size() >= 2);
    CreateMenu(m);
    UpdateMenu(m);
    // Selection was reset to 0, so moving by the saved index lands on the entry the submenu was
    // opened from.
    ChangeSelection(m, selection, true);
    menu.SubmenuReturned = true;
    mMenuFile = file;
    menu.MenuStack.pop_back();
    // The submenu's arrows are switched off first and then switched on again only if the parent
    // has more entries than visible rows.
    if (menu.UpArrowAnimId != -1) {
        mHost->StopViewAnimation(static_cast<uint32_t>(menu.UpArrowAnimId));
        mHost->PlayViewAnimation(MenuAnimation(m, "MenuUpOff"));
        menu.UpArrowAnimId = -1;
    }
    if (menu.DownArrowAnimId != -1) {
        mHost->StopViewAnimation(static_cast<uint32_t>(menu.DownArrowAnimId));
        mHost->PlayViewAnimation(MenuAnimation(m, "MenuDownOff"));
        menu.DownArrowAnimId = -1;
    }
    if (static_cast<int>(menu.Options.size()) > menu.VisibleRows && mKind != OMT_LEADERBOARD) {
        menu.UpArrowAnimId =
            static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuUpOn")));
        menu.DownArrowAnimId =
            static_cast<int32_t>(mHost->PlayViewAnimation(MenuAnimation(m, "MenuDownOn")));
    }
    // Leaving a submenu applies the game options at once, without waiting for the screen to close.
    mHost->ApplyAllGameOptions();
}

// Starts closing one column; OnAnimationEnded marks it closed when the outro ends. A column
// already closing or closed is left alone, which makes repeated calls harmless and ends the mutual
// calls between two partner columns. `fromPartner` is true only when the other column's closing
// brought this one along.
void OptionMenuEngine::Cleanup(int m, bool fromPartner) {
    if (m < 0 || m >= static_cast<int>(mMenus.size())) {
        return;
    }
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    if (menu.Closing || menu.Closed) {
        return;
    }
    menu.Closing = true;
    menu.Ready = false;
    mHost->PlayMenuSound("MenuClose");
    DestroyMenu(m);
    const uint32_t id = mHost->PlayViewAnimation(MenuAnimation(m, "MenuOutro"));
    menu.OutroAnimId = static_cast<int32_t>(id);
    if (id == 0) {
        // Nothing to wait for: the column is closed now.
        menu.OutroAnimId = 0;
        OnAnimationEnded(0);
    }
    const int partner = m == 0 ? 1 : 0;
    if (mKind == OMT_BUTTON_CONFIG && partner < static_cast<int>(mMenus.size())) {
        PlayerMenuData& other = mMenus[static_cast<size_t>(partner)];
        // The partner is taken along only when it is ready, idle and untouched; otherwise its
        // player can go on and close it separately.
        if (other.Ready && !other.Closing && !other.Closed && !other.Busy && !other.Touched) {
            Cleanup(partner, true);
        }
        // Only the outer call fades the background, and only once neither column remains open. If
        // column 1 is still in use when column 0 closes there is no fade; it plays when column 1
        // closes later.
        if (!fromPartner && (other.Closing || other.Closed)) {
            mHost->PlayViewAnimation("BGFadeout");
        }
    } else if (mKind == OMT_BUTTON_CONFIG && !fromPartner) {
        mHost->PlayViewAnimation("BGFadeout");
    }
}

// Begins the closing the kind needs; saving is left to Deinit. Kinds not listed here close
// nothing.
void OptionMenuEngine::Shutdown(bool atOnce) {
    switch (mKind) {
        case OMT_DIALOG:
        case OMT_ROOM_LIST:
        case OMT_LOBBY:
            // At once means without an outro. The close action is not marked as pending, because
            // it would schedule the view's removal a second time from Deinit.
            if (atOnce) {
                mHost->ScheduleRemoveView(1, false);
            } else {
                mCloseActionPending = true;
                Cleanup(0, false);
            }
            break;
        case OMT_PING_CONFIRM:
        case OMT_MENU:
        case OMT_MUSIC_MENU:
        case OMT_OPTIONS:
        case OMT_LEADERBOARD:
        case OMT_VIDEO_OPTIONS:
            // Remembered now and carried out by RunCloseAction at the end of Deinit, after the
            // options have been saved.
            mCloseActionPending = true;
            Cleanup(0, false);
            break;
        case OMT_BUTTON_CONFIG:
        case OMT_PAUSE:
        case OMT_QUICK_RESTART:
        case OMT_LOBBY_RESTART:
        case 13:
        case OMT_STORY_LOSS_RESTART:
        case 15:
        case OMT_TRAINING_RESTART:
            // With two columns the first call may already have closed the second; Cleanup then
            // returns early for it. No close action is set for these kinds here.
            for (int m = 0; m < MenusInRange(); ++m) {
                Cleanup(m, false);
            }
            break;
        default:
            break;
    }
    if (mRestartNeeded) {
        mHost->AddDialog("RestartRequired", false);
    }
}

// The flag lets the body run once per Init, so a second call neither saves again nor schedules
// another removal.
void OptionMenuEngine::Deinit() {
    if (!mInitialised) {
        return;
    }
    mInitialised = false;
    mFinished = true;
    if (mEndGameRequested) {
        mHost->SetOption(OptionSet::Game, "OPT_STR_RESTARTACTION", "EndGame");
        mEndGameRequested = false;
    }
    if (mOptionsChanged) {
        // The changed options are applied before they are saved, and only for the pause and
        // options screens; other kinds just save them.
        if (mKind == OMT_PAUSE || mKind == OMT_OPTIONS) {
            mHost->ApplyNonInteractiveGameOptions();
            mHost->ApplyTrainingModeOptions(mKind == OMT_PAUSE);
        }
        mHost->SaveGameOptions();
    }
    mOptionsChanged = false;
    if (mVideoSettingsApplied) {
        mHost->SaveVideoSettings();
        mVideoSettingsApplied = false;
    }
    // Unlike the game options and video settings, this is saved at every end of the screen,
    // changed or not.
    mHost->SaveButtonConfig();
    for (int m = 0; m < MenusInRange(); ++m) {
        PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
        // Closed inside the practice settings: the next practice pause opens there again.
        if (mHost->FightType() == kFightPractice && mMenuFile == kPracticeSubmenu) {
            // A copy of the stack with the current place on top. With (2, "pausemenutr.ini") below
            // and the cursor on entry 4, (4, "trainingoptInGame.ini") is added, and Init takes the
            // whole stack back at the next practice pause.
            OptionMenuHost::SavedMenuStack kept = menu.MenuStack;
            kept.emplace_back(menu.Selection, mMenuFile);
            mHost->KeepSubmenuStack(kept);
        }
        // Cleanup may have destroyed the rows already; this catches a screen removed while its
        // menu was still open.
        if (!menu.Slots.empty()) {
            DestroyMenu(m);
        }
        menu.MessageBoxAnimId = -1;
    }
    // Comes after the loop, which still needs each column's cursor and stack.
    mMenus.clear();
    mHost->SetOption(OptionSet::Game, "OPT_STR_OPTIONSSTATUS", mStatusText);
    // Runs last, so the saves and the status text are in place before the view's removal is
    // scheduled and other screens are told.
    if (mCloseActionPending) {
        RunCloseAction();
    }
}

// Called from Deinit when a close action is pending. The pause and end-of-match kinds have none
// and fall through to the default.
void OptionMenuEngine::RunCloseAction() {
    switch (mKind) {
        case OMT_MENU:
        case OMT_MUSIC_MENU:
            mHost->ScheduleRemoveView(1, false);
            mHost->SendCommand("ArtGallery", "exit");
            break;
        case OMT_OPTIONS:
        case OMT_DIALOG:
        case OMT_PING_CONFIRM:
        case OMT_LOBBY:
        case OMT_VIDEO_OPTIONS:
        case OMT_ROOM_LIST:
            mHost->ScheduleRemoveView(1, false);
            break;
        case OMT_LEADERBOARD:
            mHost->ScheduleRemoveView(1, false);
            mHost->SendCommand("Scoreboard", "exit");
            break;
        case OMT_BUTTON_CONFIG:
            // Over the pause menu the menu under it is built again; the main menu needs nothing.
            mHost->ScheduleRemoveView(1, mHost->SceneState() == kSceneFight);
            break;
        default:
            break;
    }
}

// The display mode lists are built first, because the choices of the video entries are made from
// them.
void OptionMenuEngine::PopulateVideoModeResolutionOptions() {
    VideoModeOptions::BuildLists(mHost->DisplayModes(), &mWindowed, &mFullscreen);
    VideoModeOptions::AddChoices(mWindowed, mFullscreen, &mMenus);
}

// The choices must exist before one of them can be selected from the current mode and settings.
// VideoSettings is dereferenced without a check, so the host has to return a valid pointer.
void OptionMenuEngine::SetVideoModeDefaults() {
    PopulateVideoModeResolutionOptions();
    VideoModeOptions::SeedChoices(mWindowed, mFullscreen, mHost->CurrentVideoMode(),
                                  *mHost->VideoSettings(), &mMenus);
}
