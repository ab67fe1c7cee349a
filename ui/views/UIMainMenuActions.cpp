// The main menu carrying out its action words (MainMenuActions decides which effect a word has).
// A screen or mode that this build does not have is logged, named to the player in a banner,
// and the menu stays where it is.

#include <string>

#include "system/LogManager.h"
#include "system/SaveData.h"
#include "system/SystemHelper.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIMainMenuHandler.h"

#include "ui/views/ViewAnimations.h"
#include "ui/views/impl/UIMenuHandlerPrivate.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {
constexpr const char* kCharacterSelect = "CharSelectBackground";
}  // namespace

// An empty action stands for the current selection: the carousel's active entry in mode 0, the
// sub-screen's selected entry in modes 1 and 2. When a sub-screen has no selection, the word stays
// empty and is still dispatched.
void UIMainMenuHandler::DoMenuAction(const std::string& action) {
    UIMenuHandlerPrivate& p = *mPrivate;
    std::string word = action;
    if (word.empty()) {
        if (p.menuMode == 0) {
            word = p.carousel.Active().action;
        } else if ((p.menuMode == 1 || p.menuMode == 2) && p.subscreen.Selected() != nullptr) {
            word = p.subscreen.Selected()->keyword;
        }
    }
    gLogManager.Log("Main menu action %s", word.c_str());
    // Dispatch gets this object to carry out the effect, so methods such as StartMode can run
    // inside the call. The menu may therefore be deinitialised when it returns, and callers that
    // go on to use the view must test mInitialised first.
    MainMenuActions::Dispatch(word, this);
}

// A screen counts as present when the game's view table knows it, either plainly or with a
// parameter. A missing one is logged in both cases, but the banner is shown only when tellPlayer
// is true, which lets callers with a fallback of their own stay quiet.
bool UIMainMenuHandler::Available(const std::string& view, bool tellPlayer) const {
    const UIViewTable& table = UIViewTable::Game();
    if (table.Find(view) != nullptr || table.FindParameterised(view) != nullptr) {
        return true;
    }
    gLogManager.Log("The screen \"%s\" is not in this build; the menu stays", view.c_str());
    ZOutputFunc("The screen \"%s\" is not in this build\n", view.c_str());
    if (!tellPlayer) {
        return false;
    }
    const UIMessagePair banner{"Banner1", "NOT_AVAILABLE"};
    Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(banner), false);
    return false;
}

void UIMainMenuHandler::OpenSubscreen(const std::string& file) {
    // Opening this sub-screen forgets returnSubAction, which OnMenuAnimationEnded reads to decide
    // whether the end of a closing animation brings the carousel back.
    if (file == MainMenuCarousel::SubscreenFile("ACT_VS_SUB")) {
        mPrivate->returnSubAction.clear();
    }
    ActivateSubScreen(file, false);
}

void UIMainMenuHandler::CloseSubscreen() {
    UIMenuHandlerPrivate& p = *mPrivate;
    p.lobbyRefreshPending = false;
    // Input is suspended before the closing starts. With no sub-screen open there is nothing to
    // close, so the last branch undoes it at once; otherwise the menu would stay deaf to input.
    mSuspended = true;
    if (p.menuMode == 1) {
        DeactivateSubScreen();
    } else if (p.menuMode == 2) {
        BeginKillLobby();
    } else {
        mSuspended = false;
    }
}

// True means the screen was handed to the UI manager. On false the player has already had the
// banner, so the caller need not report anything.
bool UIMainMenuHandler::AddView(const std::string& view) {
    if (!Available(view)) {
        return false;
    }
    Context().UI().AddView(view);
    return true;
}

bool UIMainMenuHandler::AddView(const std::string& view, const std::string& parameter) {
    if (!Available(view)) {
        return false;
    }
    Context().UI().AddView(view, parameter);
    return true;
}

void UIMainMenuHandler::StartMode(int fightType) {
    // Tested before anything changes, so a missing character select leaves the menu, the scene
    // state and the fight type as they were.
    if (!Available(kCharacterSelect)) {
        return;
    }
    // Deinit destroys an open sub-screen only while this flag is false, so it has to be cleared
    // before leaving for good.
    mPrivate->hiddenForScreen = false;
    mMenus.SetSkipCharacterSelectAssets(false);
    mMenus.SetSceneState(MenuQueries::SCENE_CHAR_SELECT, true);
    mMenus.SetFightType(fightType);
    if (fightType == MainMenuActions::kFightPractice) {
        // The practice fight takes up the settings the practice screen left.
        mOptions.BeginPracticeTraining();
    }
    // Comes last because it drops the view and releases the scene; callers must not touch mView
    // after StartMode.
    Deinit();
}

// Sets only the fight type before leaving; unlike StartMode it does not touch the scene state.
void UIMainMenuHandler::LeaveFor(int fightType) {
    mMenus.SetFightType(fightType);
    Deinit();
}

void UIMainMenuHandler::OpenControllerRemap(int sceneState, bool tournament) {
    // For versus the missing screen is only logged, since the match can start without it and
    // StartMode takes over. In the other states the player sees the banner and the menu stays.
    if (!Available("Controller_Choice", sceneState != MainMenuActions::kRemapForVersus)) {
        if (sceneState == MainMenuActions::kRemapForVersus) {
            StartMode(MainMenuActions::kFightLocalVersus);
        }
        return;
    }
    if (tournament) {
        gLogManager.Log("Local versus under tournament rules");
    }
    // The screen runs while the scene is in its state and carries the menu on when it ends.
    mMenus.SetSceneState(sceneState, true);
    Context().UI().AddView("Controller_Choice");
}

bool UIMainMenuHandler::IsConnected(bool /*banCheck*/) {
    if (mPlatform.SignedIn()) {
        return true;
    }
    // The dialog tells the player why, so a caller only has to stop on false.
    Context().UI().AddDialog("NoSteam", false);
    return false;
}

bool UIMainMenuHandler::OnlineAllowed() {
    return theSystemHelper.VerifyCanPlayOnline(0, false);
}

bool UIMainMenuHandler::LeaderboardsAllowed() {
    return true;
}

bool UIMainMenuHandler::ReplaysEnabled() {
    return mShell.ReplaysEnabled();
}

bool UIMainMenuHandler::HasArtGallery() {
    return mShell.HasArtGallery();
}

bool UIMainMenuHandler::LobbyBusy() {
    return mPrivate->lobbySearchRunning || mPrivate->lobbyJoinAwaited;
}

// Each word named first returns from its own branch, and the rest fall through to the online
// searches. There, a word that is neither ACT_ONLINE_RANKED nor ACT_ONLINE_CREATE_UNRANKED opens
// the confirmation of the unranked search, so a new word needs a branch before that point.
void UIMainMenuHandler::RunSpecial(const std::string& word) {
    if (word == "ACT_SURVIVAL") {
        // StartMode makes the same test, but by then StartSurvival would have run for a fight that
        // cannot begin.
        if (Available(kCharacterSelect)) {
            mMenus.StartSurvival();
            StartMode(MainMenuActions::kFightArcade);
        }
        return;
    }
    if (word == "ACT_LEADERBOARD") {
        if (Available("Scoreboard")) {
            Context().UI().AddView("Scoreboard");
            mMenus.SetFightType(MenuQueries::FIGHT_TYPE_SCOREBOARD);
        }
        return;
    }
    if (word == "ACT_EXTRAS_WISPETH") {
        // The extras' chapter runs as a story: the scene plays its node's cutscene next.
        if (mTocs.BeginExtraStory("Wispeth", 1)) {
            // The fight type and scene state are set only once the story has begun; on failure the
            // menu stays up and shows the banner.
            mMenus.SetFightType(MenuQueries::FIGHT_TYPE_STORY);
            mMenus.SetSceneState(MenuQueries::SCENE_GENERIC_WHERE_TO, true);
            Deinit();
        } else {
            const UIMessagePair banner{"Banner1", "NOT_AVAILABLE"};
            Context().UI().SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(banner), false);
        }
        return;
    }
    // The online searches ask for a confirmation first; it opens the searching screen, which
    // starts the online task.
    const char* screen = word == "ACT_ONLINE_RANKED"            ? "Online_RankedConfirm"
                         : word == "ACT_ONLINE_CREATE_UNRANKED" ? "Online_CreateUnrankedConfirm"
                                                                : "Online_SearchUnrankedConfirm";
    if (Available(screen)) {
        Context().UI().AddView(screen);
    }
}

void UIMainMenuHandler::OpenAchievements() {
    // The platform's overlay draws the page over the menu, which stays as it is underneath.
    if (!mPlatform.OpenAchievementsOverlay()) {
        gLogManager.Log("The platform's achievements page could not be opened");
    }
}

void UIMainMenuHandler::LoadReplay() {
    mMenus.SetSceneState(MenuQueries::SCENE_LOADING_REPLAY, false);
    Deinit();
}

void UIMainMenuHandler::LobbySearch() {
    // The options are fetched first so that the search uses the player's present settings;
    // LobbyCreate keeps the same order.
    GetLobbyOptions();
    StartLobbySearch();
}

void UIMainMenuHandler::LobbyCreate() {
    GetLobbyOptions();
    GoToLobby();
}

void UIMainMenuHandler::SetBeta(bool beta) {
    mShell.SetBetaEnabled(beta);
}

void UIMainMenuHandler::Quit() {
    mShell.QuitGame();
}
