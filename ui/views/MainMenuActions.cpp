/*
 * Turns a menu action word into calls on the host, and builds the record for a new lobby from the
 * stored options. Dispatch compares the word with fixed strings and two constant tables, and the
 * first match decides. The host does the work and answers the questions that gate it, such as
 * whether the player is online. Nothing changes here between calls, since the tables are only
 * read.
 */
#include "ui/views/MainMenuActions.h"

#include <map>

#include "system/OptionsContainer.h"
#include "ui/views/MainMenuCarousel.h"

namespace {

// Actions that only open a screen on top of the menu.
const std::map<std::string, std::string>& PlainViews() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::map<std::string, std::string> kViews = {
        {"ACT_LOBBY_SETTINGS", "LobbySettings"}, {"ACT_HELPSCREEN", "HelpScreen"},
        {"ACT_BUTTONCONFIG", "ButtonConfig"},    {"ACT_PRACTICE_OPT", "TrainingOptions"},
        {"ACT_OPTIONS", "GameOptions"},          {"ACT_VIDEOOPTIONS", "VideoOptions"},
        {"ACT_MOVELISTS", "Movelists"},          {"ACT_TESTCONFIRM", "TestConfirm"},
    };
    return kViews;
}

// Actions that start a mode through character select.
const std::map<std::string, int>& Modes() {
    // ACT_GGPO starts kFightOnline through StartMode, while ACT_START_ONLINE reaches the same mode
    // through LeaveFor.
    static const std::map<std::string, int> kModes = {
        {"ACT_STORY", MainMenuActions::kFightStory},
        {"ACT_QUICKMATCH", MainMenuActions::kFightQuickMatch},
        {"ACT_ARCADE", MainMenuActions::kFightArcade},
        {"ACT_GGPO", MainMenuActions::kFightOnline},
        {"ACT_PRACTICE", MainMenuActions::kFightPractice},
    };
    return kModes;
}

}  // namespace

// True means the word was recognised, not that something opened: a refused gate still returns
// true. False is left for unknown words and for ACT_BACK and ACT_LOBBY_CREATE while the lobby is
// busy.
bool MainMenuActions::Dispatch(const std::string& word, Host* host) {
    if (word == "ACT_SP_SUB" || word == "ACT_VS_SUB" || word == "ACT_TRAIN_SUB" ||
        word == "ACT_EXTRAS_SUB" || word == "ACT_HELP_SUB") {
        host->OpenSubscreen(MainMenuCarousel::SubscreenFile(word));
        return true;
    }
    if (word == "ACT_LEADERBOARD_SUB") {
        if (host->IsConnected(false)) {
            host->OpenSubscreen(MainMenuCarousel::SubscreenFile(word));
        }
        return true;
    }
    if (word == "ACT_LOBBY_SUB") {
        host->OpenLobbyBrowser();
        return true;
    }
    if (word == "ACT_LOBBY_SEARCH") {
        host->LobbySearch();
        return true;
    }
    // Both tables are searched before the tests below, so a word added to one of them hides a
    // later branch for the same word.
    const auto view = PlainViews().find(word);
    if (view != PlainViews().end()) {
        host->AddView(view->second);
        return true;
    }
    const auto mode = Modes().find(word);
    if (mode != Modes().end()) {
        host->StartMode(mode->second);
        return true;
    }
    if (word == "ACT_ACHIEVEMENTS") {
        if (host->IsConnected(false)) {
            host->OpenAchievements();
        }
        return true;
    }
    if (word == "ACT_CONTROLLERREMAP") {
        host->OpenControllerRemap(kRemapFromOptions, false);
        return true;
    }
    if (word == "ACT_LOCAL_MP" || word == "ACT_LOCAL_MP_TOURNAMENT") {
        // Both words share one remap screen; the flag is true only for the tournament word.
        host->OpenControllerRemap(kRemapForVersus, word == "ACT_LOCAL_MP_TOURNAMENT");
        return true;
    }
    if (word == "ACT_ONLINE_RANKED" || word == "ACT_ONLINE_CREATE_UNRANKED" ||
        word == "ACT_ONLINE_SEARCH_UNRANKED") {
        // The word is passed on because the host has to tell these three actions apart.
        if (host->OnlineAllowed()) {
            host->RunSpecial(word);
        }
        return true;
    }
    if (word == "ACT_ONLINE_CREATE_UNRANKED_OPTIONS" ||
        word == "ACT_ONLINE_SEARCH_UNRANKED_OPTIONS") {
        if (host->OnlineAllowed()) {
            host->AddView(word == "ACT_ONLINE_CREATE_UNRANKED_OPTIONS"
                              ? "Online_CreateUnrankedOptions"
                              : "Online_SearchUnrankedOptions");
        }
        return true;
    }
    if (word == "ACT_ONLINE_RANKED_OPTIONS") {
        // The connection is asked about only once online play is allowed, and here with true where
        // the other branches pass false.
        if (host->OnlineAllowed() && host->IsConnected(true)) {
            host->AddView("Online_RankedOptions");
        }
        return true;
    }
    if (word == "ACT_START_ONLINE") {
        host->LeaveFor(kFightOnline);
        return true;
    }
    if (word == "ACT_ONLINE_INVITES" || word == "ACT_VIEW_XBPARTYSESSIONS") {
        host->OnlineAllowed();
        return true;
    }
    if (word == "ACT_VS_DO_INVITE") {
        host->HandleInvite();
        return true;
    }
    if (word == "ACT_LEADERBOARD") {
        if (host->LeaderboardsAllowed() && host->IsConnected(false)) {
            host->RunSpecial(word);
        }
        return true;
    }
    if (word == "ACT_TUTORIAL" || word == "ACT_TRIALS") {
        // The menu is left only if the view opened; when AddView returns false the player stays
        // where they are. Tutorial and trials both leave with kFightTrials.
        if (host->AddView(word == "ACT_TUTORIAL" ? "TrainingMode_TOC_New"
                                                 : "TrainingMode_TOC_Trials")) {
            host->LeaveFor(kFightTrials);
        }
        return true;
    }
    if (word == "ACT_LOAD_REPLAY") {
        if (host->ReplaysEnabled()) {
            host->LoadReplay();
        }
        return true;
    }
    if (word == "ACT_CREDITSNORMAL" || word == "ACT_CREDITSCONT") {
        // Both words open the same view; ACT_CREDITSCONT also names the file for it.
        const bool opened = word == "ACT_CREDITSNORMAL"
                                ? host->AddView("CreditsNormal")
                                : host->AddView("CreditsNormal", "credits_contrib_2013.ini");
        if (opened) {
            host->LeaveFor(kFightCredits);
        }
        return true;
    }
    if (word == "ACT_EXTRAS_GALLERY") {
        // Short-circuiting keeps the order: no view is tried without the gallery, and the menu
        // isn't left without the view.
        if (host->HasArtGallery() && host->AddView("ArtGallery")) {
            host->LeaveFor(kFightNone);
        }
        return true;
    }
    if (word == "ACT_EXTRAS_WISPETH" || word == "ACT_SURVIVAL") {
        host->RunSpecial(word);
        return true;
    }
    if (word == "ACT_CHALLENGES") {
        host->AddView("Challenges");
        return true;
    }
    // While the lobby is busy this test fails, the word matches nothing further down, and the
    // caller gets false.
    if (word == "ACT_BACK" && !host->LobbyBusy()) {
        host->CloseSubscreen();
        return true;
    }
    if (word == "ACT_EXIT") {
        host->Quit();
        return true;
    }
    if (word == "ACT_LOBBY_CREATE" && !host->LobbyBusy()) {
        host->LobbyCreate();
        return true;
    }
    if (word == "SWITCH_TO_BETA_STEAM" || word == "SWITCH_TO_RELEASE_STEAM") {
        host->SetBeta(word == "SWITCH_TO_BETA_STEAM");
        return true;
    }
    return false;
}

LobbyOption MainMenuActions::CreateLobbyRecord(const OptionsContainer& options) {
    // The looked-up value counts only when GetOptionInt reports success, so a missing key gives
    // the fallback: with no stored size, lobbySize is 6.
    auto stored = [&options](const char* key, int32_t fallback) {
        int32_t value = fallback;
        return options.GetOptionInt(key, &value) ? value : fallback;
    };
    LobbyOption record;
    record.isHost = true;
    record.region = stored("OPT_INT_LOBBY_OPTION_REGION", 0);
    record.skill = stored("OPT_INT_LOBBY_OPTION_SKILL", 0);
    record.lobbyType = stored("OPT_INT_LOBBY_OPTION_TYPE", 0);
    record.nameNumber = stored("OPT_INT_LOBBY_OPTION_NAME", 31);
    // Six places are the most the lobby screen shows without its scroll bar.
    record.lobbySize = stored("OPT_INT_LOBBY_OPTION_SIZE", 6);
    record.privateSize = stored("OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 0);
    return record;
}
