#include "ui/views/VantorelleScreens.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/ZOutput.h"
#include "ui/views/ScoreboardSession.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/SplashHandler.h"
#include "ui/views/UIAskOnlineHandler.h"
#include "ui/views/UIAttractHandler.h"
#include "ui/views/UIChallengeMenuHandler.h"
#include "ui/views/UICharSelectHandler.h"
#include "ui/views/UIConfirmRankedHandler.h"
#include "ui/views/UIControllerAssignmentHandler.h"
#include "ui/views/UICreditsHandler2013.h"
#include "ui/views/UICutsceneTestHandler2013.h"
#include "ui/views/UIFlyingTextHandler.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGenericOnlineLoaderHandler.h"
#include "ui/views/UIHelpHandler.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/UILobbyHandler.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIMovelistHandler.h"
#include "ui/views/UINewsFeedPopupHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/UIPlatformOverlayHandler.h"
#include "ui/views/UIScoreboardHandler.h"
#include "ui/views/UISearchRankedHandler.h"
#include "ui/views/UIStartupHandler.h"
#include "ui/views/UIStoryModeTOCHandler.h"
#include "ui/views/UITrainingTOCHandler.h"
#include "ui/views/manager/HudState.h"
#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/UIHudHooks.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

struct Screen {
    const char* viewName;
    UIViewTable::Factory create;
    // Set instead of `create` for a parameterised screen ("Movelist", "CreditsNormal", and
    // "Dialog", which AddDialog creates with the menu file and the line-dialog flag).
    UIViewTable::ParamFactory createWithParameter = nullptr;
    // Built with the loaded view of its name; Init before the push (see UIViewTable::Row).
    bool needsView = false;
    bool initBeforePush = false;
};

// A row's factory for a handler constructed from (context, view, the shell).
template <class Handler>
std::unique_ptr<UIHandler> MakeShellScreen(const UIScreenContext& context, Dodov::View* view) {
    return std::make_unique<Handler>(context, view, ScreenShell::Current());
}

// The families an option screen is built with.
UIOptionsHandler::Families OptionFamilies(const UIScreenContext& c) {
    const UIGameSeams& seams = c.UI().Seams();
    return {seams.Menus(), seams.Options(), seams.CharSelect(),
            seams.Hud(),   seams.Online(),  seams.Platform()};
}

// An option screen of one kind with its menu file (or dialog key) and name.
std::unique_ptr<UIOptionsHandler> MakeOptionScreen(const UIScreenContext& c, int32_t kind,
                                                   const std::string& menuFile,
                                                   const std::string& name) {
    return std::make_unique<UIOptionsHandler>(c, kind, menuFile, name, ScreenShell::Current(),
                                              OptionFamilies(c));
}

// A row making an option screen of one kind with its menu file and name.
template <int32_t Kind>
UIViewTable::Factory OptionScreen(const char* menuFile, const char* name) {
    return [menuFile, name](const UIScreenContext& c, Dodov::View*) {
        return MakeOptionScreen(c, Kind, menuFile, name);
    };
}

// A row making an option screen of the social lobby or the ping confirmation: its kind, menu file
// and name, and the flag the screen is made with.
enum class OnlineFlag { kLobbyCreate, kLobbyPicker, kLobbyPing };
template <int32_t Kind>
UIViewTable::Factory OnlineOptionScreen(const char* menuFile, const char* name, OnlineFlag flag) {
    return [menuFile, name, flag](const UIScreenContext& c, Dodov::View*) {
        std::unique_ptr<UIOptionsHandler> screen = MakeOptionScreen(c, Kind, menuFile, name);
        switch (flag) {
            case OnlineFlag::kLobbyCreate:
                screen->SetLobbyCreateMode();
                break;
            case OnlineFlag::kLobbyPicker:
                screen->SetLobbyPicker();
                break;
            case OnlineFlag::kLobbyPing:
                screen->SetLobbyPingMode();
                break;
        }
        return screen;
    };
}

template <int32_t Type>
UIViewTable::Factory ConfirmScreen() {
    return [](const UIScreenContext& c, Dodov::View* v) {
        const UIGameSeams& game = c.UI().Seams();
        return std::make_unique<UIConfirmRankedHandler>(c, v, Type, game.Online().OnlineScreens(),
                                                        game.Menus());
    };
}

template <int32_t Task>
UIViewTable::Factory SearchScreen() {
    return [](const UIScreenContext& c, Dodov::View* v) {
        const UIGameSeams& game = c.UI().Seams();
        return std::make_unique<UISearchRankedHandler>(c, v, Task, game.Online().OnlineScreens(),
                                                       game.Menus());
    };
}

// A row making the tutorials' (false) or the trials' (true) table of contents.
UIViewTable::Factory TrainingTocScreen(bool trials) {
    return [trials](const UIScreenContext& c, Dodov::View* v) {
        const UIGameSeams& game = c.UI().Seams();
        return std::make_unique<UITrainingTOCHandler>(c, v, trials, ScreenShell::Current(),
                                                      game.Menus(), game.Tocs(), game.Platform());
    };
}

// The leaderboard screen's session over the online family's leaderboard manager; null without
// one (the screen then shows its loader and starts nothing). The screen itself sees only the
// session.
std::unique_ptr<ScoreboardSession> LeaderboardSession(const UIGameSeams& game) {
    ScoreboardManager_STEAM* boards = game.Online().Scoreboards();
    if (boards == nullptr) {
        return nullptr;
    }
    return std::make_unique<ScoreboardSession>(boards, game.Online().ScoreboardHooks(),
                                               game.Platform());
}

// The game's view table: one row per screen. A screen with arguments beyond (context, view)
// gives a lambda instead of MakeScreen.
const Screen kScreens[] = {
    {"Global",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIFlyingTextHandler>(c, v, ScreenShell::Current(), game.Menus(),
                                                      game.Platform());
     }},
    {"PlatformOverlay",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIPlatformOverlayHandler>(c, v, c.UI().Seams().Platform());
     }},
    {"Startup",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIStartupHandler>(
             c, v, ScreenShell::Current(), c.UI().Seams().Menus(), c.UI().Seams().Options());
     }},
    {"Attract",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIAttractHandler>(c, v, ScreenShell::Current(),
                                                   c.UI().Seams().Menus());
     }},
    {"Splash_2ND",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<SplashHandler>(c, v, ScreenShell::Current(),
                                                c.UI().Seams().Menus(), c.UI().Seams().Options());
     }},
    {"MainMenu",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& seams = c.UI().Seams();
         return std::make_unique<UIMainMenuHandler>(c, v, ScreenShell::Current(), seams.Menus(),
                                                    seams.Options(), seams.Tocs(), seams.Online(),
                                                    seams.Platform());
     }},
    {"AskOnline",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIAskOnlineHandler>(c, v, ScreenShell::Current(),
                                                     c.UI().Seams().Menus());
     }},
    {"HelpScreen",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIHelpHandler>(c, v, false, ScreenShell::Current(),
                                                c.UI().Seams().Menus());
     }},
    {"HelpScreenInGame",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIHelpHandler>(c, v, true, ScreenShell::Current(),
                                                c.UI().Seams().Menus());
     }},
    {"CharSelectBackground",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UICharSelectHandler>(c, v, ScreenShell::Current(),
                                                      game.CharSelect(), game.Menus(),
                                                      game.Options(), game.Online(), game.Tocs());
     }},
    {"ArtGallery",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIGalleryHandler>(c, v, ScreenShell::Current(), game.Menus(),
                                                   game.Tocs(), game.CharSelect(),
                                                   game.Platform());
     }},
    // The gallery's music menu, opened with Start over the grid.
    {"ArtGalleryBGM",
     OptionScreen<OptionMenuEngine::OMT_MUSIC_MENU>("bgmselect.ini", "ArtGalleryBGM")},
    {"CreditsNormal",
     [](const UIScreenContext& c, Dodov::View*) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UICreditsHandler2013>(c, "Standard", ScreenShell::Current(),
                                                       game.Menus(), game.Tocs());
     }},
    {"CreditsNormal", nullptr,
     [](const UIScreenContext& c, Dodov::View*, const std::string& file, const bool*) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UICreditsHandler2013>(c, "Standard", ScreenShell::Current(),
                                                       game.Menus(), game.Tocs(), file);
     }},
    // The cutscene player: story mode's (no name) and the gallery's (the script's name).
    {"CutsceneGeneral2013",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UICutsceneTestHandler2013>(c, v, ScreenShell::Current(),
                                                            game.Menus(), game.Options(),
                                                            game.Tocs());
     },
     nullptr, true, true},
    {"CutsceneGeneral2013", nullptr,
     [](const UIScreenContext& c, Dodov::View* v, const std::string& script, const bool*) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UICutsceneTestHandler2013>(c, v, script, ScreenShell::Current(),
                                                            game.Menus(), game.Options(),
                                                            game.Tocs());
     },
     true, true},
    // The option screens: kind, menu file and name of each.
    {"GameOptions", OptionScreen<OptionMenuEngine::OMT_OPTIONS>("options.ini", "GameOptions")},
    {"VideoOptions",
     OptionScreen<OptionMenuEngine::OMT_VIDEO_OPTIONS>("videoOptionsSTEAM.ini", "VideoOptions")},
    {"ExitGameConfirm",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("exitgame.ini", "ExitGameConfirm")},
    {"LeaveFightConfirm",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("leavefight.ini", "LeaveFightConfirm")},
    {"TestConfirm",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("exampleconfirm.ini", "TestConfirm")},
    {"BetaSwitch", OptionScreen<OptionMenuEngine::OMT_DIALOG>("betaswitch.ini", "BetaSwitch")},
    // The pause menu of a fight (its menu file follows the fight type).
    {"GameOptionsPause",
     OptionScreen<OptionMenuEngine::OMT_PAUSE>("pausemenu.ini", "GameOptionsPause")},
    // The button configuration: for the menus' owner, for player 2, or opened for both players.
    {"ButtonConfig",
     OptionScreen<OptionMenuEngine::OMT_BUTTON_CONFIG>("buttonconfigCOMP2.ini", "ButtonConfig")},
    {"ButtonConfigOwnedByP2",
     OptionScreen<OptionMenuEngine::OMT_BUTTON_CONFIG_P2>("buttonconfigCOMP2.ini", "ButtonConfig")},
    {"ButtonConfigOwnedByBothPlayers", OptionScreen<OptionMenuEngine::OMT_BUTTON_CONFIG_BOTH>(
                                           "buttonconfigCOMP2.ini", "ButtonConfig")},
    {"Dialog", nullptr,
     [](const UIScreenContext& c, Dodov::View*, const std::string& key, const bool* line) {
         const bool lineDialog = line != nullptr && *line;
         return MakeOptionScreen(
             c, lineDialog ? OptionMenuEngine::OMT_LINE_DIALOG : OptionMenuEngine::OMT_OK_DIALOG,
             key, "Dialog");
     }},
    {"HUD",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIHudHandler>(c, v, c.UI().Seams().Hud(), c.UI().Seams().Menus());
     },
     nullptr, true},
    {"NewsPopup", MakeShellScreen<UINewsFeedPopupHandler>},
    // The end-of-fight menus (the engine picks each one's menu file by its kind).
    {"QuickRestart",
     OptionScreen<OptionMenuEngine::OMT_QUICK_RESTART>("endgamevs.ini", "QuickRestart")},
    {"LobbyRestart",
     OptionScreen<OptionMenuEngine::OMT_LOBBY_RESTART>("endgamevslobby.ini", "LobbyRestart")},
    {"StoryLossRestart", OptionScreen<OptionMenuEngine::OMT_STORY_LOSS_RESTART>(
                             "endgamestory.ini", "StoryLossRestart")},
    {"TrainingRestart", OptionScreen<OptionMenuEngine::OMT_TRAINING_RESTART>("endgametraining.ini",
                                                                             "TrainingRestart")},
    {"Controller_Choice",
     [](const UIScreenContext& c, Dodov::View* v) {
         return std::make_unique<UIControllerAssignmentHandler>(
             c, v, ScreenShell::Current(), c.UI().Seams().Menus(), c.UI().Seams().Options());
     }},
    {"Challenges",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIChallengeMenuHandler>(c, v, ScreenShell::Current(),
                                                         game.CharSelect(), game.Tocs(),
                                                         game.Platform(), game.Menus());
     }},
    // The move-list menu, and the move list it opens (browsing every entry) or that the pause
    // menu opens (the pausing team).
    {"Movelists", OptionScreen<OptionMenuEngine::OMT_MENU>("movelists.ini", "Movelists")},
    {"Movelist", nullptr,
     [](const UIScreenContext& c, Dodov::View*, const std::string& file, const bool* browseAll) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIMovelistHandler>(c, file, browseAll != nullptr && *browseAll,
                                                    ScreenShell::Current(), game.CharSelect(),
                                                    game.Menus(), game.Hud());
     }},
    // The tables of contents: story, tutorials and trials.
    {"StoryMode_TOC",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIStoryModeTOCHandler>(c, v, ScreenShell::Current(), game.Menus(),
                                                        game.Tocs(), game.Platform());
     }},
    {"TrainingMode_TOC_New", TrainingTocScreen(false)},
    {"TrainingMode_TOC_Trials", TrainingTocScreen(true)},
    // The social lobby screen, on its own scene (not the main menu's view of the same name).
    {"Lobby",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UILobbyHandler>(c, v, ScreenShell::Current(), game.Online(),
                                                 game.Menus());
     }},
    // The leaderboard screen (the online loader) and the list it opens above itself, with the
    // list's filter (only over the leaderboard screen) and details dialogs; the room list of an
    // unranked search.
    {"Scoreboard",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIScoreboardHandler>(
             c, v, ScreenShell::Current(), LeaderboardSession(game), game.Menus());
     }},
    {"LeaderboardDisplay",
     OptionScreen<OptionMenuEngine::OMT_LEADERBOARD>("", "LeaderboardDisplay")},
    {"FilterLeaderboard",
     [](const UIScreenContext& c, Dodov::View*) -> std::unique_ptr<UIHandler> {
         if (c.UI().Seams().Menus().FightType() != MenuQueries::FIGHT_TYPE_SCOREBOARD) {
             return nullptr;
         }
         return MakeOptionScreen(c, OptionMenuEngine::OMT_DIALOG, "filterleaderboard.ini",
                                 "FilterLeaderboard");
     }},
    {"ViewOpponent",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("opponentinfoSTEAM.ini", "ViewOpponent")},
    {"RoomList", OptionScreen<OptionMenuEngine::OMT_ROOM_LIST>("", "RoomList")},
    // The online confirm dialog, the searching screen behind the loader, and the loader pop-up.
    {"Online_RankedConfirm", ConfirmScreen<OnlineConfirmFlow::CONFIRM_RANKED>()},
    {"Online_CreateUnrankedConfirm", ConfirmScreen<OnlineConfirmFlow::CONFIRM_CREATE_UNRANKED>()},
    {"Online_SearchUnrankedConfirm", ConfirmScreen<OnlineConfirmFlow::CONFIRM_SEARCH_UNRANKED>()},
    {"Online_HandleInvite", ConfirmScreen<OnlineConfirmFlow::CONFIRM_INVITE>()},
    {"Online_RankedSearch", SearchScreen<UISearchRankedHandler::SEARCH_TASK_RANKED>()},
    {"Online_CreatingUnrankedRoom", SearchScreen<UISearchRankedHandler::SEARCH_TASK_CREATE_ROOM>()},
    {"Online_SearchingUnrankedRoom",
     SearchScreen<UISearchRankedHandler::SEARCH_TASK_SEARCH_ROOMS>()},
    {"Online_JoiningRoomByInvite", SearchScreen<UISearchRankedHandler::SEARCH_TASK_JOIN_INVITE>()},
    {"OnlineLoader",
     [](const UIScreenContext& c, Dodov::View* v) {
         const UIGameSeams& game = c.UI().Seams();
         return std::make_unique<UIGenericOnlineLoaderHandler>(c, v, game.Online().OnlineScreens(),
                                                               game.Menus());
     }},
    // The menus before the online searches; the task chosen goes to the main menu.
    {"Online_CreateUnrankedOptions", OptionScreen<OptionMenuEngine::OMT_MENU>(
                                         "createunranked.ini", "Online_CreateUnrankedOptions")},
    {"Online_SearchUnrankedOptions",
     OptionScreen<OptionMenuEngine::OMT_MENU>("joinunranked.ini", "Online_SearchUnrankedOptions")},
    {"Online_RankedOptions",
     OptionScreen<OptionMenuEngine::OMT_MENU>("ranked.ini", "Online_RankedOptions")},
    // The ping confirmation of a found match, and of a lobby match (named "PingConfirm" too).
    {"PingConfirm",
     OptionScreen<OptionMenuEngine::OMT_PING_CONFIRM>("pingconfirm.ini", "PingConfirm")},
    {"PingConfirmLobby", OnlineOptionScreen<OptionMenuEngine::OMT_PING_CONFIRM>(
                             "pingconfirmlobby.ini", "PingConfirm", OnlineFlag::kLobbyPing)},
    // The social lobby's creation and waiting menus, and the pickers of its values.
    {"LobbyCreate", OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
                        "lobbycreate.ini", "LobbyCreate", OnlineFlag::kLobbyCreate)},
    {"LobbyWait", OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>("lobbywait.ini", "LobbyWait",
                                                                  OnlineFlag::kLobbyCreate)},
    {"LobbyWaitHost", OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
                          "lobbywaithost.ini", "LobbyWaitHost", OnlineFlag::kLobbyCreate)},
    {"LobbyTitles", OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
                        "lobbytitles.ini", "LobbyTitles", OnlineFlag::kLobbyPicker)},
    {"LobbyOptionsRegion",
     OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
         "lobbycreateOptionRegion.ini", "LobbyOptionsRegion", OnlineFlag::kLobbyPicker)},
    {"LobbyOptionsSize",
     OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>("lobbycreateOptionSize.ini",
                                                     "LobbyOptionsSize", OnlineFlag::kLobbyPicker)},
    {"LobbyOptionsPrivateSize",
     OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
         "lobbycreateOptionPrivateSize.ini", "LobbyOptionsPrivateSize", OnlineFlag::kLobbyPicker)},
    {"LobbyOptionsSkill",
     OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>(
         "lobbycreateOptionSkill.ini", "LobbyOptionsSkill", OnlineFlag::kLobbyPicker)},
    {"LobbyOptionsType",
     OnlineOptionScreen<OptionMenuEngine::OMT_LOBBY>("lobbycreateOptionType.ini",
                                                     "LobbyOptionsType", OnlineFlag::kLobbyPicker)},
    // The social lobby's leave confirmation, the browser's join choice and the player's own lobby
    // settings, and the menus over another member's box (the host's asks to kick).
    {"LobbyQuit", OptionScreen<OptionMenuEngine::OMT_DIALOG>("lobbyQuit.ini", "LobbyQuit")},
    {"LobbyJoinType",
     OptionScreen<OptionMenuEngine::OMT_OPTIONS>("lobbyjoin.ini", "LobbyJoinType")},
    {"LobbySettings",
     OptionScreen<OptionMenuEngine::OMT_OPTIONS>("lobbysettings.ini", "LobbySettings")},
    {"LobbyPicked", OptionScreen<OptionMenuEngine::OMT_OPTIONS>("lobbypick.ini", "LobbyPicked")},
    {"LobbyPickedHost",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("lobbypickhost.ini", "LobbyPickedHost")},
    // One-question dialogs: leaving a fight for the leaderboards or the achievements (the fight
    // reads the answer), leaving a story, a new build's patch notes, a team's confirmation,
    // joining a chosen room, and the notes of an early build and of a missing profile.
    {"LeaderboardQuit",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("leaderboardQuit.ini", "LeaderboardQuit")},
    {"AchievementsQuit",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("achievementsQuit.ini", "AchievementsQuit")},
    {"EndStory", OptionScreen<OptionMenuEngine::OMT_DIALOG>("endstory.ini", "EndStory")},
    {"PatchNotes", OptionScreen<OptionMenuEngine::OMT_DIALOG>("patchnotes.ini", "PatchNotes")},
    {"CharSelectConfirm",
     OptionScreen<OptionMenuEngine::OMT_DIALOG>("confirmcharselect.ini", "CharSelectConfirm")},
    {"JoinURXbox", OptionScreen<OptionMenuEngine::OMT_DIALOG>("joinconfirm.ini", "JoinURXbox")},
    {"JoinURPS3", OptionScreen<OptionMenuEngine::OMT_DIALOG>("joinconfirmps3.ini", "JoinURPS3")},
    {"NeedProfile", OptionScreen<OptionMenuEngine::OMT_DIALOG>("needProfile.ini", "NeedProfile")},
    {"AlphaInfo", OptionScreen<OptionMenuEngine::OMT_DIALOG>("alphainfo.ini", "AlphaInfo")},
    // The practice settings of the main menu's Training → Practice; its last row starts the
    // practice fight.
    {"TrainingOptions",
     OptionScreen<OptionMenuEngine::OMT_OPTIONS>("trainingopt.ini", "TrainingOptions")},
};

// The scene's calls to the HUD's life-bar fragments.
class HudLifeBarBits final : public UIHudHooks {
public:
    void UpdateLifeBarBits(HudState* hud) override { hud->lifeBars.Update(hud->facts); }
    void RenderLifeBarBits(const HudState& hud) override { hud.lifeBars.Render(); }
    void SaveLifeBarBits(const HudState& hud, std::vector<uint8_t>* bytes) override {
        hud.lifeBars.SaveTo(bytes);
    }
    void LoadLifeBarBits(const std::vector<uint8_t>& bytes, HudState* hud) override {
        if (!hud->lifeBars.LoadFrom(bytes)) {
            ZOutputFunc("LoadLifeBarBits: %zu bytes are not whole fragments; kept the list\n",
                        bytes.size());
        }
    }
};

HudLifeBarBits gHudHooks;
std::optional<UIHudHooks::Installation> gHudInstallation;

}  // namespace

void VantorelleScreens::Register() {
    UIViewTable& table = UIViewTable::Game();
    for (const Screen& screen : kScreens) {
        if (screen.createWithParameter) {
            table.RegisterParameterised(
                screen.viewName, UIViewTable::ParamRow{screen.createWithParameter, screen.needsView,
                                                       screen.initBeforePush});
        } else {
            table.Register(screen.viewName, UIViewTable::Row{screen.create, screen.needsView,
                                                             screen.initBeforePush});
        }
    }
    if (!gHudInstallation) {
        gHudInstallation.emplace(&gHudHooks);
    }
}

void VantorelleScreens::Unregister() {
    UIViewTable::Game().Clear();
    gHudInstallation.reset();
}
