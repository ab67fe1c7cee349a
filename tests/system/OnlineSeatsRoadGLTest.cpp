// A ranked match between two real games, each its own process with its own window, scene and
// input manager, against a real platform service (build/bin/platformd on a loopback port chosen
// at run time). Each game is driven only by key events into its own input manager, with player
// 1's keyboard layout, as a player at that machine would press them: Versus, Ranked, the search;
// the ping confirmation; the team, picked on each side with that side's own keys; the fight, in
// which each side lands a blow that the other side's game shows; the end-of-fight menu; the main
// menu. The results and both new ratings are read back from the service's boards. The same match
// in beta mode, whose room only beta searches find and which posts nothing; and one whose guest's
// game is killed in the fight, which the host shows and settles before its main menu. The games run
// in real time: every wait is on an event (pipes, the service socket, a game state) with a
// deadline in seconds.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/Scene.h"
#include "platform/PlatformNetwork.h"
#include "platform/steam_api.h"
#include "system/BuildStrings.h"
#include "system/DataSignatures.h"
#include "system/FrameClock.h"
#include "system/GamePaths.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "system/PermissionMgr.h"
#include "system/ZOutput.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/PipeIo.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameChildren.h"
#include "tests/system/GameRoad.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/system/OnlineGame.h"
#include "tests/system/OwnSaves.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIConfirmRankedHandler.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

// Player 1's keyboard layout: what each game's own player presses, whichever seat it plays.
constexpr int kReturn = 13;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kUp = 38;
constexpr int kJab = 65;  // A, light punch (forward and hard punch would throw)

constexpr int kHostAccount = 921;
constexpr int kGuestAccount = 922;

// Events a game reports to the test, one byte each.
constexpr char kRoomWaiting = 'W';
constexpr char kLanded = 'H';
constexpr char kFighting = 'F';
constexpr char kSawTheirSize = 'Z';
constexpr char kCursorPlaced = 'K';  // followed by the cursor's place on this game's screen
// Words the test sends to a game.
constexpr char kSearch = 'S';
constexpr char kYourTurn = 'T';
constexpr char kGone = 'G';
constexpr char kGoOn = 'C';  // after kCursorPlaced: followed by the other game's cursor place

// What one game saw, sent to the test at its end.
struct Report {
    int failedAt = 0;  // 0: every step passed; otherwise the step that did not come
    char stack[200] = {};
    int player2 = -1;              // the seat this game played: 0 player 1, 1 player 2
    int characters[2] = {-1, -1};  // each seat's first fighter as this game fought with it
    int slots[2][3][3] = {};       // each seat's member slots: state, character, assist
    int teamSizes[2] = {0, 0};
    // Character select before anyone chose, on this game's screen: the team-size text of this
    // player's panel and of the other's, both at a size of three.
    char ownSizeText[64] = {};
    char theirSizeText[64] = {};
    // This player's cursor where this game drew it; where the other game drew the other
    // player's own. A ranked match's first selection keeps the other's choices unseen: with the
    // other picking its fighter on this screen (its panel open), its cursor was never drawn.
    int ownCursor[2] = {0, 0};
    int theirCursorThere[2] = {0, 0};
    bool sawThemPicking = false;
    bool theirCursorDrawn = true;
    float lifeStart[2] = {0, 0};  // each seat's fighter at the fight's start
    float lifeAfterBlows[2] = {0, 0};
    int xStart[2] = {0, 0};
    int xAfterBlows[2] = {0, 0};
    // How far the other player's fighter went, on this game's screen, while the other player
    // took their turn (walked back, then in to land a blow).
    int theirTurnTravel = 0;
    int outcome = -1;     // the match outcome this game reached
    int endMenuSeen = 0;  // the end-of-fight menu came up
    int mainMenu = 0;     // back at the main menu with no online screen or task left
    int roomGoneInFight = 0;
    char departure[100] = {};  // the end-of-match title the departure showed  // the service shut
                               // the match's room down while the fight ran
};

// One game, driven frame by frame at the game's rate with key events into its own input, and
// what its character select shows.
class Game : public OnlineGame {
public:
    using OnlineGame::OnlineGame;

    Dodov::View* CharSelectView(const char* format, int seat) {
        char name[64];
        std::snprintf(name, sizeof name, format, seat + 1);
        Dodov::Scene* scene = mRoad->UI().GetActiveScene("Charselect.gbs");
        return scene != nullptr ? scene->GetView(name) : nullptr;
    }
    // The team-size text of `seat`'s panel as this game shows it; empty without the panel.
    std::string SizeText(int seat) {
        Dodov::View* view = CharSelectView("CharSelectTeamSizeP%d", seat);
        const auto* label =
            view != nullptr
                ? dynamic_cast<Dodov::Label*>(view->GetControl("Team Select Size Body Text"))
                : nullptr;
        return label != nullptr ? label->GetText().CStr() : "";
    }
    // Where this game draws `seat`'s grid cursor.
    void Cursor(int seat, int* place) {
        Dodov::View* view = GetCharSelectFighters();
        char name[32];
        std::snprintf(name, sizeof name, "P%dSelector", seat + 1);
        Dodov::Control* cursor = view != nullptr ? view->GetControl(name) : nullptr;
        place[0] = cursor != nullptr ? static_cast<int>(cursor->GetPosition().x) : -1;
        place[1] = cursor != nullptr ? static_cast<int>(cursor->GetPosition().y) : -1;
    }
    bool Active(const char* format, int seat) {
        char name[64];
        std::snprintf(name, sizeof name, format, seat + 1);
        Dodov::Scene* scene = mRoad->UI().GetActiveScene("Charselect.gbs");
        return scene != nullptr && scene->GetActiveView(name) != nullptr;
    }
    Dodov::View* GetCharSelectFighters() {
        Dodov::Scene* scene = mRoad->UI().GetActiveScene("Charselect.gbs");
        return scene != nullptr ? scene->GetView("CharSelectFighters") : nullptr;
    }
    void Shot(const std::string& side, const char* step) {
        WritePng(TestOutputPath("online-" + mRun + side + "-" + step),
                 ReadWindowPixels(0, 0, 1280, 720));
    }

    // The run's name in screenshot names: "" for the ranked run, "beta-", "drop-".
    std::string mRun;
};

// The match as one player plays it, from the title to the fight's start: the search, the ping,
// the team. Returns the step that failed, 0 when all passed.
int ReachFight(Game& g, bool host, Report* report) {
    const std::string side = host ? "host" : "guest";
    GameRoad& road = *g.mRoad;
    road.ToMainMenu();
    if (!road.OnStack("MainMenu")) {
        return 1;
    }
    // Versus, Ranked, the search row, and the confirm dialog once it shows the rating.
    g.Frames(90);
    UIMainMenuHandler* menu = road.Menu();
    if (menu == nullptr) {
        return 2;
    }
    road.ToCarouselEntry("ACT_VS_SUB");
    g.Press(kReturn, 60);
    for (int i = 0; i < 8 && menu->Subscreen().Selected() != nullptr &&
                    menu->Subscreen().Selected()->keyword != "ACT_ONLINE_RANKED_OPTIONS";
         ++i) {
        g.Press(kDown, 20);
    }
    if (menu->Subscreen().Selected() == nullptr ||
        menu->Subscreen().Selected()->keyword != "ACT_ONLINE_RANKED_OPTIONS") {
        return 3;
    }
    g.Press(kReturn, 10);
    if (!g.FramesUntil([&] { return road.OnStack("Online_RankedOptions"); }, 30)) {
        return 4;
    }
    g.Frames(40);
    // Return chooses "Search for a ranked match" as the attack buttons do.
    g.Press(kReturn, 10);
    if (!g.FramesUntil([&] {
            const auto* dialog = dynamic_cast<const UIConfirmRankedHandler*>(
                road.UI().GetActiveView("Online_RankedConfirm"));
            return dialog != nullptr && g.Top("Online_RankedConfirm") &&
                   dialog->Flow().PlaceBeginPlayed();
        })) {
        return 5;
    }
    g.Frames(20);
    if (!host && g.WaitForWord() != kSearch) {
        return 6;
    }
    g.Press(kJab, 10);
    if (host) {
        if (!g.FramesUntil([&] {
                return g.Net().mCurrentStatus == NetworkManager::STATUS_WAITING_FOR_OPPONENT;
            })) {
            return 7;
        }
        g.Tell(kRoomWaiting);
    }
    // The ping confirmation: accepted with this player's punch.
    if (!g.FramesUntil([&] { return g.Top("PingConfirm"); })) {
        return 8;
    }
    g.Frames(40);
    g.Shot(side, "ping");
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] {
            return g.S().mSceneState == Scene::SCENE_CHAR_SELECT &&
                   road.OnStack("CharSelectBackground");
        })) {
        return 9;
    }
    report->player2 = g.Net().GetPlayerNumber();
    // The team: one fighter (one step back from the size of two it opens on), one step along the
    // grid from the start (the host to the right, the guest to the left, so the two differ),
    // confirmed through every step.
    g.Frames(90);
    const int me = report->player2 == 1 ? 1 : 0;
    const int them = 1 - me;
    // Before anyone chose: this player's size of three, and the other's, as this game shows it.
    // Each waits for the other, so neither moves on before both saw the other's.
    g.Press(kRight, 20);
    g.FramesUntil(
        [&] {
            return g.S().mSceneState == Scene::SCENE_CHAR_SELECT && !g.SizeText(me).empty() &&
                   g.SizeText(them) == g.SizeText(me);
        },
        30);
    std::strncpy(report->ownSizeText, g.SizeText(me).c_str(), sizeof report->ownSizeText - 1);
    std::strncpy(report->theirSizeText, g.SizeText(them).c_str(), sizeof report->theirSizeText - 1);
    g.Shot(side, "teamsize");
    g.Tell(kSawTheirSize);
    if (g.WaitForWord() != kGoOn) {
        return 24;
    }
    g.Press(kLeft, 20);
    g.Press(kLeft, 20);
    g.Press(kJab, 30);
    g.Press(host ? kRight : kLeft, 20);
    // Both cursors: each game draws its own; the other's, moved before the test's word, is not
    // drawn here while the other picks (ranked: its choices are unseen until the fight).
    g.Cursor(me, report->ownCursor);
    g.Tell(kCursorPlaced);
    pipeio::WriteAll(g.mReports, report->ownCursor, sizeof report->ownCursor);
    if (g.WaitForWord() != kGoOn ||
        !pipeio::ReadAll(g.mControl, report->theirCursorThere, sizeof report->theirCursorThere)) {
        return 25;
    }
    int theirCursor[2] = {0, 0};
    bool drawn = false;
    int sampled = 0;
    report->sawThemPicking = g.FramesUntil(
        [&] {
            g.Cursor(them, theirCursor);
            drawn = drawn || theirCursor[0] > -1000 || theirCursor[1] > -1000;
            sampled += g.Active("CharSelectPickFighterP%d", them) ? 1 : 0;
            return sampled >= 10;
        },
        30);
    report->theirCursorDrawn = drawn;
    g.Shot(side, "charselect");
    if (!g.ConfirmTeamUntilFight()) {
        return 10;
    }
    for (int seat = 0; seat < 2; ++seat) {
        const CharSelect::InfoStruct* first = g.S().mCharSelect.GetInfo(seat, 0);
        report->characters[seat] = first != nullptr ? first->mCharacterIndex : -1;
        for (int m = 0; m < 3; ++m) {
            const CharSelect::InfoStruct* slot = g.S().mCharSelect.GetInfo(seat, m);
            if (slot != nullptr) {
                report->slots[seat][m][0] = static_cast<int>(slot->mState);
                report->slots[seat][m][1] = slot->mCharacterIndex;
                report->slots[seat][m][2] = slot->mAssistIndex;
            }
        }
        report->teamSizes[seat] = g.S().mTeamSizes[seat];
        report->lifeStart[seat] = g.Life(seat);
        report->xStart[seat] = g.X(seat);
    }
    g.Shot(side, "fight");
    return 0;
}

// The blows as one player trades them in the fight. Returns the step that failed, 0 when all
// passed.
int TradeBlows(Game& g, bool host, Report* report) {
    const std::string side = host ? "host" : "guest";
    // The host walks in and lands one, then the guest does; each game checks that the other's
    // fighter took the blow and that its own fighter took the other's.
    const int me = report->player2 == 1 ? 1 : 0;
    const int them = 1 - me;
    const auto landBlow = [&]() {
        const bool landed = g.LandBlow(me, report->lifeStart[them]);
        if (!landed) {
            g.Shot(side, "no-blow");
        }
        return landed;
    };
    if (host) {
        if (!landBlow()) {
            return 11;
        }
        g.Tell(kLanded);
        if (g.WaitForWordWatching(them, &report->theirTurnTravel) != kYourTurn) {
            return 12;
        }
    } else {
        if (g.WaitForWordWatching(them, &report->theirTurnTravel) != kYourTurn) {
            return 12;
        }
        // The host's blow, as this game shows it.
        if (!g.FramesUntil([&] { return g.Life(me) < report->lifeStart[me]; }, 30)) {
            return 13;
        }
        if (!landBlow()) {
            return 11;
        }
        g.Tell(kLanded);
    }
    if (host && !g.FramesUntil([&] { return g.Life(me) < report->lifeStart[me]; }, 30)) {
        return 13;
    }
    g.Frames(30);
    for (int seat = 0; seat < 2; ++seat) {
        report->lifeAfterBlows[seat] = g.Life(seat);
        report->xAfterBlows[seat] = g.X(seat);
    }
    g.Shot(side, "blows");
    return 0;
}

// The main menu on top, with no online screen or task left.
bool AtMainMenu(Game& g) {
    const std::string stack = g.mRoad->Stack();
    return g.Top("MainMenu") && stack.find("Online") == std::string::npos &&
           stack.find("HUD") == std::string::npos && g.Net().mCurrentTask == 0 &&
           !g.Net().IsShutdownRequested();
}

// From the end-of-fight menu to the main menu, with no online screen or task left.
int BackToMainMenu(Game& g, const std::string& side, Report* report) {
    GameRoad& road = *g.mRoad;
    if (!g.FramesUntil([&] { return road.OnStack("QuickRestart"); }, 90)) {
        return 15;
    }
    report->endMenuSeen = 1;
    g.Frames(60);
    g.Shot(side, "endmenu");
    // The main menu: the menu's last entry (Up from the first wraps round to it, however many
    // rows the menu shows), chosen with this player's punch.
    g.Press(kUp, 10);
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return AtMainMenu(g); }, 90)) {
        return 16;
    }
    g.Frames(60);
    report->mainMenu = 1;
    g.Shot(side, "mainmenu");
    return 0;
}

// The whole match as one player plays it. Returns the step that failed, 0 when all passed.
int PlayRanked(Game& g, bool host, Report* report) {
    const std::string side = host ? "host" : "guest";
    if (const int failed = ReachFight(g, host, report)) {
        return failed;
    }
    if (const int failed = TradeBlows(g, host, report)) {
        return failed;
    }

    // The host finishes the match; the guest's game follows it to the end.
    int frame = 0;
    if (!g.FramesUntil(
            [&] {
                if (host) {
                    GameState::pInput->OnKeyDown(kRight, false);
                    if (++frame % 16 == 0) {
                        GameState::pInput->OnKeyDown(kJab, false);
                    } else {
                        GameState::pInput->OnKeyUp(kJab, false);
                    }
                }
                return g.S().mSceneState == Scene::SCENE_QUICK_RESTART ||
                       g.S().mSceneState == Scene::SCENE_ONLINE_FIGHT_END;
            },
            240)) {
        return 14;
    }
    GameState::pInput->OnKeyUp(kRight, false);
    GameState::pInput->OnKeyUp(kJab, false);
    report->outcome = g.S().mFight.mRoundResult;
    return BackToMainMenu(g, side, report);
}

// The match until the guest's game is killed in the fight, after the blows. The host's game fights
// on until its opponent's departure shows, and goes on to the end-of-fight menu and the main menu.
int PlayUntilTheGuestLeaves(Game& g, bool host, Report* report) {
    const std::string side = host ? "host" : "guest";
    if (const int failed = ReachFight(g, host, report)) {
        return failed;
    }
    // Both blows first: a ranked fight that ran a while is settled, one left at once is not.
    if (const int failed = TradeBlows(g, host, report)) {
        return failed;
    }
    g.Tell(kFighting);
    if (!host) {
        // Killed while waiting here.
        g.WaitForWord(600);
        return 20;
    }
    // The service may see the guest's game go before the peer link does: its room is then shut
    // down while the fight still runs, which decides how the match is settled.
    const auto watchTheRoom = [&] {
        if (g.S().mSceneState == Scene::SCENE_FIGHT &&
            g.Net().mCurrentStatus == NetworkManager::STATUS_NOT_INITIALIZED) {
            report->roomGoneInFight = 1;
        }
    };
    char word = 0;
    g.FramesUntil([&] {
        watchTheRoom();
        pollfd wait{g.mControl, POLLIN, 0};
        return poll(&wait, 1, 0) > 0 && read(g.mControl, &word, 1) == 1;
    });
    if (word != kGone) {
        return 21;
    }
    // The departure: the fight ends as disconnected, the HUD says so.
    if (!g.FramesUntil(
            [&] {
                watchTheRoom();
                return g.S().mSceneState == Scene::SCENE_ONLINE_FIGHT_END ||
                       g.S().mSceneState == Scene::SCENE_QUICK_RESTART;
            },
            120)) {
        g.Shot(side, "no-departure");
        return 22;
    }
    report->outcome = g.S().mFight.mRoundResult;
    g.Frames(30);
    g.Shot(side, "departure");
    Dodov::Scene* hud = g.mRoad->UI().GetActiveScene("InGame.gbs");
    Dodov::View* end = hud != nullptr ? hud->GetView("MPEndMatchDisplay") : nullptr;
    const auto* title =
        end != nullptr ? dynamic_cast<Dodov::Label*>(end->GetControl("BigTitleTXT")) : nullptr;
    std::strncpy(report->departure, title != nullptr ? title->GetText().CStr() : "",
                 sizeof report->departure - 1);
    // With nobody to play on against, the game goes back to the main menu by itself.
    if (!g.FramesUntil([&] { return AtMainMenu(g); }, 120)) {
        return 23;
    }
    g.Frames(60);
    report->mainMenu = 1;
    g.Shot(side, "mainmenu");
    return 0;
}

// The runs the test plays: the ranked match, the same in beta mode, and one that the guest's
// game leaves by being killed in the fight.
enum class Journey { Ranked, Beta, Drop };

int RunGame(bool host, Journey run, const std::string& address, const std::string& dir, int control,
            int reports) {
    ScopedEnv userData("XDG_DATA_HOME", dir.c_str());
    // Saves of this game's own: the test's other runs play the same two accounts beside it.
    OwnSaves saves(dir);
    ScopedEnv platform("VANTORELLE_PLATFORM", address.c_str());
    const std::string account = std::to_string(host ? kHostAccount : kGuestAccount);
    ScopedEnv id("VANTORELLE_USER_ID", account.c_str());
    ScopedEnv name("VANTORELLE_USER_NAME", host ? "Host" : "Guest");
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    // The road's clock stands in for the game's only as far as the road counts frames: the
    // game measures and sleeps on the real clock, as it does for a player, so its rollback
    // waits really wait.
    FakeFrameClock clock;
    GameState::ResetFrameClock();
    // Each game keeps its own peer-link and fight log, in its own folder.
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0 || !GameState::Init(run == Journey::Beta ? "-log -beta" : "-log")) {
        return 2;
    }
    // The game's trace goes with the test's output, for a failure to be read from.
    EnableZOutput(true);
    EnableZOutputLogToFile(true);
    Report report;
    {
        GameRoad road(&clock, 1);
        Game game(&road, control, reports);
        game.mRun = run == Journey::Beta ? "beta-" : run == Journey::Drop ? "drop-" : "";
        report.failedAt = run == Journey::Drop ? PlayUntilTheGuestLeaves(game, host, &report)
                                               : PlayRanked(game, host, &report);
        std::strncpy(report.stack, road.Stack().c_str(), sizeof report.stack - 1);
    }
    std::error_code ignored;
    std::filesystem::copy_file(dir + "/vantorelle.log",
                               std::string(VT_BINARY_DIR) + "/test_output/online-" +
                                   (host ? "host" : "guest") + "-link.log",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::filesystem::copy_file(
        GamePaths::GetLogFilePath(),
        std::string(VT_BINARY_DIR) + "/test_output/online-" + (host ? "host" : "guest") + ".log",
        std::filesystem::copy_options::overwrite_existing, ignored);
    pipeio::WriteAll(reports, "R", 1);
    pipeio::WriteAll(reports, &report, sizeof report);
    // Stays up until the test has read both reports: leaving early would end the other's match.
    char end = 0;
    pipeio::ReadAll(control, &end, 1);
    GameState::ShutdownRequest = false;
    GameState::DeInit();
    return 0;
}

class OnlineSeatsRoadGL : public ::testing::Test {
protected:
    // Starts the two games of `run`, the host first.
    void Start(Journey run) {
        ASSERT_NE(mService.Port(), 0);
        ASSERT_TRUE(mGames.Start(2, [&](int g, int control, int reports) {
            return RunGame(g == 0, run, mService.Address(), mDirs.file(g == 0 ? "host" : "guest"),
                           control, reports);
        }));
    }
    void TearDown() override { mGames.Stop('Q'); }
    // The next event byte from game `g`; 0 after the deadline.
    char Next(int g) {
        char event = 0;
        return pipeio::ReadAll(mGames[g].reports, &event, 1, 300000) ? event : 0;
    }
    // The next event of game `g` is `expected`; otherwise game `g`'s failed step and stack.
    ::testing::AssertionResult Await(int g, char expected) {
        const char event = Next(g);
        if (event == expected) {
            return ::testing::AssertionSuccess();
        }
        Report report;
        if (event == 'R' && pipeio::ReadAll(mGames[g].reports, &report, sizeof report)) {
            if (g == 0) {
                // What the other game saw, too.
                pipeio::WriteAll(mGames[1].control, "Q", 1);
                ADD_FAILURE() << Await(1, 0).message();
            }
            std::string slots;
            for (int seat = 0; seat < 2; ++seat) {
                slots += " seat " + std::to_string(seat) + " size " +
                         std::to_string(report.teamSizes[seat]) + ":";
                for (int m = 0; m < 3; ++m) {
                    for (int f = 0; f < 3; ++f) {
                        slots += " " + std::to_string(report.slots[seat][m][f]);
                    }
                    slots += ";";
                }
            }
            return ::testing::AssertionFailure()
                   << "game " << g << " failed at step " << report.failedAt << ": " << report.stack
                   << slots;
        }
        return ::testing::AssertionFailure() << "game " << g << " sent '" << event << "'";
    }
    // Game `g`'s report, once it has reached its end.
    bool ReadReport(int g, Report* report) {
        char mark = 0;
        while ((mark = Next(g)) != 0 && mark != 'R') {
        }
        return mark == 'R' && pipeio::ReadAll(mGames[g].reports, report, sizeof *report);
    }

    // The search and the blows as the test leads them: the guest searches once the host's room
    // waits (`whileRoomWaits` runs then), the host's blow first, then the guest's.
    void LeadToTheBlows(const std::function<void()>& whileRoomWaits) {
        ASSERT_TRUE(Await(0, kRoomWaiting));
        whileRoomWaits();
        ASSERT_TRUE(pipeio::WriteAll(mGames[1].control, &kSearch, 1));
        // Character select: each game has seen the other's team size, then placed its cursor;
        // each then looks for the other's, moved by then.
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(Await(g, kSawTheirSize));
        }
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(pipeio::WriteAll(mGames[g].control, &kGoOn, 1));
        }
        int cursors[2][2] = {};
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(Await(g, kCursorPlaced));
            ASSERT_TRUE(pipeio::ReadAll(mGames[g].reports, cursors[g], sizeof cursors[g]));
        }
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(pipeio::WriteAll(mGames[g].control, &kGoOn, 1));
            ASSERT_TRUE(pipeio::WriteAll(mGames[g].control, cursors[1 - g], sizeof cursors[g]));
        }
        ASSERT_TRUE(Await(0, kLanded));
        ASSERT_TRUE(pipeio::WriteAll(mGames[1].control, &kYourTurn, 1));
        ASSERT_TRUE(Await(1, kLanded));
        ASSERT_TRUE(pipeio::WriteAll(mGames[0].control, &kYourTurn, 1));
    }
    // The match as the test leads it: the guest searches once the host's room waits (so the host
    // is player 1; `whileRoomWaits` runs then), the host's blow first, then the guest's. Both
    // games' reports, checked for what each game must have seen of the whole match.
    void PlayMatch(Report* reports, const std::function<void()>& whileRoomWaits) {
        LeadToTheBlows(whileRoomWaits);
        if (HasFatalFailure()) {
            return;
        }
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(ReadReport(g, &reports[g])) << g;
        }
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(g == 0 ? "host" : "guest");
            const Report& r = reports[g];
            EXPECT_EQ(r.failedAt, 0) << r.stack;
            EXPECT_EQ(r.player2, g);
            EXPECT_EQ(r.teamSizes[0], 1);
            EXPECT_EQ(r.teamSizes[1], 1);
            // Before anyone chose, the other's team size as the other had it; a ranked match's
            // first selection keeps the other's cursor (and so its choice) off this screen.
            EXPECT_STRNE(r.ownSizeText, "");
            EXPECT_STREQ(r.theirSizeText, r.ownSizeText);
            EXPECT_GT(r.ownCursor[0], 0);
            EXPECT_TRUE(r.sawThemPicking);
            EXPECT_FALSE(r.theirCursorDrawn);
            EXPECT_EQ(r.theirCursorThere[0], reports[1 - g].ownCursor[0]);
            EXPECT_EQ(r.theirCursorThere[1], reports[1 - g].ownCursor[1]);
            // Each side's blow on the other's fighter, as this game showed it.
            for (int seat = 0; seat < 2; ++seat) {
                EXPECT_LT(r.lifeAfterBlows[seat], r.lifeStart[seat]) << "seat " << seat;
            }
            // The other player's fighter walked as that player pressed.
            EXPECT_GT(r.theirTurnTravel, 0);
            EXPECT_EQ(r.endMenuSeen, 1);
            EXPECT_EQ(r.mainMenu, 1);
        }
        // Both games fought the same fighters: each picked its own with its own keys, one step
        // in opposite directions from the same start, so the two differ.
        for (int seat = 0; seat < 2; ++seat) {
            EXPECT_EQ(reports[0].characters[seat], reports[1].characters[seat]) << seat;
        }
        EXPECT_NE(reports[0].characters[0], reports[0].characters[1]);
        EXPECT_NE(reports[0].ownCursor[0], reports[1].ownCursor[0]);
        EXPECT_EQ(reports[0].outcome, reports[1].outcome);
        // The host finished the match: a player 1 win by knock-out or on time.
        EXPECT_TRUE(reports[0].outcome == 4 || reports[0].outcome == 1) << reports[0].outcome;
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    GameChildren mGames;
};

// Board `board` as the service keeps it: "account:score" in rank order.
std::vector<std::string> Board(ScoreboardManager_STEAM* boards, unsigned board) {
    std::vector<std::string> rows;
    if (boards->RequestScoreboard(1, 12, board) != 0 || !PlatformSession::PumpUntil([&] {
            return boards->GetStatus() == ScoreboardManager_STEAM::SCOREBOARD_STATUS_DONE;
        })) {
        return {"not read"};
    }
    for (int i = 0; i < boards->GetNumEntries(); ++i) {
        std::string name;
        std::string score;
        std::string rank;
        uint64_t user = 0;
        bool local = false;
        boards->GetScoreboardEntry(static_cast<unsigned>(i), &name, &score, &rank, &user, &local,
                                   nullptr, nullptr);
        rows.push_back(std::to_string(CSteamID(user).GetAccountID()) + ":" + score);
    }
    return rows;
}

// One lobby-list answer of the service, waited for.
struct LobbyList {
    void OnList(LobbyMatchList_t* record, bool ioFailure) {
        found = ioFailure ? -1 : static_cast<int>(record->m_nLobbiesMatching);
        listed = true;
    }
    CCallResult<LobbyList, LobbyMatchList_t> call;
    int found = -1;
    bool listed = false;
};

// The protocol texts of the ranked rooms the service lists to a search for `protocol`, or
// {"not listed"}.
std::vector<std::string> RankedRooms(const std::string& protocol) {
    SteamMatchmaking()->AddRequestLobbyListNumericalFilter("Ranked", 1, k_ELobbyComparisonEqual);
    SteamMatchmaking()->AddRequestLobbyListStringFilter("Protocol", protocol.c_str(),
                                                        k_ELobbyComparisonEqual);
    LobbyList list;
    list.call.Set(SteamMatchmaking()->RequestLobbyList(), &list, &LobbyList::OnList);
    if (!PlatformSession::PumpUntil([&] { return list.listed; }) || list.found < 0) {
        return {"not listed"};
    }
    std::vector<std::string> rooms;
    for (int i = 0; i < list.found; ++i) {
        rooms.push_back(
            SteamMatchmaking()->GetLobbyData(SteamMatchmaking()->GetLobbyByIndex(i), "Protocol"));
    }
    return rooms;
}

}  // namespace

TEST_F(OnlineSeatsRoadGL, ARankedMatchPlayedFromBothSeatsRunsFromSearchToItsEndAndBack) {
    Start(Journey::Ranked);
    Report reports[2];
    PlayMatch(reports, [] {});
    if (HasFatalFailure()) {
        return;
    }
    // The boards: the host's win, and both new ratings (from 25 and 25/3 each: 29.2067699...
    // for the winner and 20.7932300... for the loser, posted as 100 times the mean).
    PlatformSession reader(mService.Address(), 929, "Reader", mDirs.file("reader"));
    ScoreboardManager_STEAM boards;
    ASSERT_TRUE(PlatformSession::PumpUntil(
        [&] { return boards.IsBoardFound(0) && boards.IsBoardFound(1); }));
    EXPECT_EQ(Board(&boards, 0), (std::vector<std::string>{"921:1"}));
    EXPECT_EQ(Board(&boards, 1), (std::vector<std::string>{"921:2920", "922:2079"}));
}

TEST_F(OnlineSeatsRoadGL, ABetaRankedMatchMeetsOnlyBetaGamesAndPostsNothing) {
    Start(Journey::Beta);
    const std::string beta = std::string(GetBuildString(true)) + "-Beta";
    Report reports[2];
    PlayMatch(reports, [&] {
        // The host's waiting room, as the service lists it: found by a beta search only.
        PlatformSession lister(mService.Address(), 930, "Lister", mDirs.file("lister"));
        EXPECT_EQ(RankedRooms(beta), (std::vector<std::string>{beta}));
        EXPECT_EQ(RankedRooms(GetBuildString(false)), (std::vector<std::string>{}));
    });
    if (HasFatalFailure()) {
        return;
    }
    // The whole match was played, and neither its result nor a rating reached the boards.
    PlatformSession reader(mService.Address(), 929, "Reader", mDirs.file("reader"));
    ScoreboardManager_STEAM boards;
    ASSERT_TRUE(PlatformSession::PumpUntil(
        [&] { return boards.IsBoardFound(0) && boards.IsBoardFound(1); }));
    EXPECT_EQ(Board(&boards, 0), (std::vector<std::string>{}));
    EXPECT_EQ(Board(&boards, 1), (std::vector<std::string>{}));
}

TEST_F(OnlineSeatsRoadGL, AGameKilledInARankedFightLeavesTheOtherToShowItAndGoBackToTheMenu) {
    Start(Journey::Drop);
    LeadToTheBlows([] {});
    ASSERT_TRUE(Await(0, kFighting));
    ASSERT_TRUE(Await(1, kFighting));
    // The guest's game ends as a crash would end it: no goodbye on any link.
    ASSERT_EQ(kill(mGames[1].pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(mGames[1].pid, &status, 0), mGames[1].pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    mGames[1].pid = -1;
    close(mGames[1].control);
    close(mGames[1].reports);
    ASSERT_TRUE(pipeio::WriteAll(mGames[0].control, &kGone, 1));
    Report report;
    ASSERT_TRUE(ReadReport(0, &report));
    EXPECT_EQ(report.failedAt, 0) << report.stack;
    // The host's fight ended as disconnected, the departure showed, and the game went back to
    // the main menu.
    EXPECT_EQ(report.outcome, 7);
    EXPECT_STREQ(report.departure, "The connection to the opponent was lost.");
    EXPECT_EQ(report.mainMenu, 1);

    // Each player's after-loss rating was posted before the fight; nobody won. The player who
    // stayed gets a draw (from 25 and 25/3 each the mean stays 25) when the peer link reports the
    // departure while the match's room is still open; when the service had already shut the room
    // down during the fight, the draw's task finds no room to submit through and both keep the
    // after-loss rating.
    PlatformSession reader(mService.Address(), 929, "Reader", mDirs.file("reader"));
    ScoreboardManager_STEAM boards;
    ASSERT_TRUE(PlatformSession::PumpUntil(
        [&] { return boards.IsBoardFound(0) && boards.IsBoardFound(1); }));
    EXPECT_EQ(Board(&boards, 0), (std::vector<std::string>{}));
    std::vector<std::string> ratings = Board(&boards, 1);
    std::sort(ratings.begin(), ratings.end());
    if (report.roomGoneInFight == 1) {
        EXPECT_EQ(ratings, (std::vector<std::string>{"921:2079", "922:2079"}));
    } else {
        EXPECT_EQ(ratings, (std::vector<std::string>{"921:2500", "922:2079"}));
    }
}
