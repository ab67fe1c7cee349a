// A social lobby between three real games, each its own process with its own window, scene and
// input manager, against a real platform service (build/bin/platformd on a loopback port chosen
// at run time). Each game is driven only by key events into its own input manager, as a player at
// that machine would press them: the first creates a four-place lobby from Versus and the lobby
// browser; the other two find it in their browsers and join. Two of them say they are ready,
// accept the ping and pick a fighter; in the fight each lands a blow, and each checks that the
// other player's fighter moved and hit as that player pressed. The third, not ready, spectates
// the same match: its fight's savestate checksums at the same fight frames equal the players'.
// After the match all three are back on the lobby screen, and each opens its lobby menu's leave
// question with Escape and answers No. The games run in real time: every wait is on an event
// (pipes, the service socket, a game state) with a deadline of minutes.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Modes/SaveState.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GamePaths.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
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
#include "ui/views/LobbyList.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

// Player 1's keyboard layout: what each game's own player presses.
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kJab = 65;  // A: light punch, and the menus' accept

constexpr int kGames = 3;
constexpr const char* kNames[kGames] = {"A", "B", "C"};
constexpr const char* kPersonas[kGames] = {"Ada", "Bram", "Cleo"};
constexpr int kAccounts[kGames] = {931, 932, 933};

// Events a game reports to the test, one byte each.
constexpr char kLobbyStands = 'L';
constexpr char kThreeMembers = 'M';
constexpr char kFighting = 'F';
constexpr char kLanded = 'H';
constexpr char kReport = 'R';
// Words the test sends to a game.
constexpr char kJoin = 'J';
constexpr char kReady = 'Y';
constexpr char kWatch = 'W';
constexpr char kYourTurn = 'T';
constexpr char kQuiet = 'Q';
constexpr char kFinish = 'E';
constexpr char kSampleRange = 'P';  // followed by the first and last frame the players sampled
constexpr char kExit = 'X';

// Checksums are sampled every kSampleStep fight frames, a player's over kPlayerSamples samples;
// the spectator's over the same frames.
constexpr int kSampleStep = 16;
constexpr int kPlayerSamples = 24;
constexpr int kMaxSamples = 4 * kPlayerSamples;

struct Sample {
    int frame = -1;
    uint32_t checksum = 0;
};

// What one game saw, sent to the test at its end.
struct Report {
    int failedAt = 0;  // 0: every step passed; otherwise the step that did not come
    char stack[300] = {};
    int seat = -1;  // 0 player 1, 1 player 2, -1 a spectator
    int spectating = 0;
    char names[2][32] = {};  // each seat's name as this game's fight shows it
    float lifeStart[2] = {0, 0};
    float lifeAfterBlows[2] = {0, 0};
    int theirTravel = 0;  // how far the other player's fighter went while that player pressed
    int sampleCount = 0;
    Sample samples[kMaxSamples];
    int membersBack = 0;  // lobby members seen on the lobby screen after the match
    int keyAccepted = 0;  // the lobby menu's leave question opened and closed on keys
};

void Shot(const std::string& step, int game) {
    WritePng(TestOutputPath("lobby3-" + step + "-" + kNames[game]),
             HalfSize(ReadWindowPixels(0, 0, 1280, 720)));
}

LobbyHelper* Social(OnlineGame& g) {
    return g.Net().GetSocialLobbyHelper();
}

// The lobby screen with one of its menus open, `members` in the lobby.
bool InLobby(OnlineGame& g, int members) {
    GameRoad& road = *g.mRoad;
    LobbyHelper* social = Social(g);
    return road.OnStack("Lobby") && (road.OnStack("LobbyWait") || road.OnStack("LobbyWaitHost")) &&
           social != nullptr && social->GetNumPlayersInLobby() == members;
}

// The title to Versus, its lobby entry, the first visit's lobby settings (closed with Escape)
// and the lobby browser; false when a step did not come.
bool ToLobbyBrowser(OnlineGame& g) {
    GameRoad& road = *g.mRoad;
    UIMainMenuHandler* menu = road.Menu();
    if (menu == nullptr || !road.ToCarouselEntry("ACT_VS_SUB")) {
        return false;
    }
    g.Press(kReturn, 60);
    for (int i = 0; i < 8 && menu->Subscreen().Selected() != nullptr &&
                    menu->Subscreen().Selected()->keyword != "ACT_LOBBY_SUB";
         ++i) {
        g.Press(kDown, 20);
    }
    if (menu->Subscreen().Selected() == nullptr ||
        menu->Subscreen().Selected()->keyword != "ACT_LOBBY_SUB") {
        return false;
    }
    g.Press(kReturn, 10);
    if (!g.FramesUntil([&] { return road.OnStack("LobbySettings"); })) {
        return false;
    }
    g.Frames(40);
    g.Press(kEscape, 10);
    if (!g.FramesUntil([&] { return !road.OnStack("LobbySettings"); })) {
        return false;
    }
    g.Frames(120);
    return true;
}

// The browser's left menu down to the row with `keyword`; whether it got there.
bool ToBrowserRow(OnlineGame& g, const char* keyword) {
    UIMainMenuHandler* menu = g.mRoad->Menu();
    for (int i = 0; i < 10 && menu->Subscreen().Selected() != nullptr &&
                    menu->Subscreen().Selected()->keyword != keyword;
         ++i) {
        g.Press(kDown, 20);
    }
    return menu->Subscreen().Selected() != nullptr &&
           menu->Subscreen().Selected()->keyword == keyword;
}

// The first game: a lobby of four places created from the browser's "Create" and the creation
// menu (its size picker, then its "Create lobby" row). Returns the failed step, 0 when all passed.
int CreateLobby(OnlineGame& g) {
    GameRoad& road = *g.mRoad;
    if (!ToLobbyBrowser(g)) {
        return 1;
    }
    if (!ToBrowserRow(g, "ACT_LOBBY_CREATE")) {
        return 2;
    }
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return road.OnStack("Lobby") && g.Top("LobbyCreate"); })) {
        return 3;
    }
    g.Frames(60);
    // Rows: create, name, region, size, private places, type, leave. The size picker's rows
    // count from two places.
    for (int i = 0; i < 3; ++i) {
        g.Press(kDown, 10);
    }
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return g.Top("LobbyOptionsSize"); })) {
        return 4;
    }
    g.Frames(40);
    g.Press(kDown, 10);
    g.Press(kDown, 10);
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return g.Top("LobbyCreate"); })) {
        return 5;
    }
    g.Frames(40);
    for (int i = 0; i < 3; ++i) {
        g.Press(kUp, 10);
    }
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] {
            LobbyHelper* social = Social(g);
            return social != nullptr && social->GetCurrentStatus() == LOBBY_STATUS_IN_LOBBY &&
                   InLobby(g, 1);
        })) {
        return 6;
    }
    return 0;
}

// Another game: the browser lists the lobby; the right arrow from "Search" moves to the list
// and the accept joins it.
int JoinLobby(OnlineGame& g) {
    UIMainMenuHandler* menu = g.mRoad->Menu();
    if (!ToLobbyBrowser(g)) {
        return 1;
    }
    if (!ToBrowserRow(g, "ACT_LOBBY_SEARCH")) {
        return 2;
    }
    // A search the browser ran before the lobby stood found nothing: search again until it is
    // listed.
    int frame = 0;
    if (!g.FramesUntil(
            [&] {
                if (menu->Lobbies().Count() == 0 && ++frame % 300 == 0) {
                    g.Press(kJab, 1);
                }
                return menu->Lobbies().Count() > 0;
            },
            240)) {
        return 3;
    }
    g.Frames(30);
    g.Press(kRight, 20);
    g.Press(kReturn, 10);
    if (!g.FramesUntil([&] { return InLobby(g, 2) || InLobby(g, 3); }, 240)) {
        return 4;
    }
    return 0;
}

void RecordNames(OnlineGame& g, Report* report) {
    for (int seat = 0; seat < 2; ++seat) {
        std::strncpy(report->names[seat], g.S().mUI.Seams().Hud().OnlinePlayerName(seat).c_str(),
                     sizeof report->names[seat] - 1);
    }
}

void RecordLives(OnlineGame& g, float* lives) {
    for (int seat = 0; seat < 2; ++seat) {
        lives[seat] = g.Life(seat);
    }
}

// Frames until the word `expected`; false when another word or none came.
bool AwaitWord(OnlineGame& g, char expected, int seconds = 300) {
    return g.WaitForWord(seconds) == expected;
}

// The checksum of the fight as a savestate holds it, without its sound part: that part carries
// each game's own voice and sound-frame counters, which its menu sounds before the match moved
// differently on each machine, and it decides nothing in the fight.
uint32_t FightChecksum(Scene* scene) {
    const std::unique_ptr<SaveState> state = scene->TakeSaveState(true);
    Fletcher32 sum;
    scene->mZSpriteList.AddSavestateContent(&sum);
    constexpr size_t kSoundPart = 1;
    for (size_t part = 0; part < state->PartCount(); ++part) {
        if (part != kSoundPart) {
            state->PartAt<SaveState::Part>(part)->AddContent(&sum);
        }
    }
    sum.Add(state->Bytes(), state->Length());
    return sum.Result();
}

// After the test's word that nobody presses any more: once every side's last inputs have long
// been confirmed, the fight checksum of every kSampleStep-th fight frame this game shows, up to
// kPlayerSamples of them.
void SampleChecksums(OnlineGame& g, Report* report) {
    g.Frames(180);
    int last = -1;
    g.FramesUntil(
        [&] {
            const int frame = g.S().Fight().mFightFrameNumber;
            if (g.S().mSceneState == Scene::SCENE_FIGHT && frame != last &&
                frame % kSampleStep == 0) {
                last = frame;
                Sample& sample = report->samples[report->sampleCount++];
                sample.frame = frame;
                sample.checksum = FightChecksum(&g.S());
            }
            return report->sampleCount >= kPlayerSamples || g.S().mSceneState != Scene::SCENE_FIGHT;
        },
        300);
}

// A player's match, from the ready press to the end of the fight.
int PlayMatch(OnlineGame& g, bool first, Report* report) {
    GameRoad& road = *g.mRoad;
    // The menu opens on its "Ready" row.
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return g.Top("PingConfirm"); }, 300)) {
        return 20;
    }
    g.Frames(40);
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] {
            return g.S().mSceneState == Scene::SCENE_CHAR_SELECT &&
                   road.OnStack("CharSelectBackground");
        })) {
        return 21;
    }
    report->seat = g.Net().GetPlayerNumber() == 1 ? 1 : 0;
    g.Frames(90);
    // A team of one (one step down from the two the team size opens on): the fewer picks, the
    // less of the selection's countdown a busy machine needs.
    g.Press(kLeft, 20);
    if (!g.ConfirmTeamUntilFight(300)) {
        return 22;
    }
    RecordLives(g, report->lifeStart);
    RecordNames(g, report);
    g.Frames(30);
    Shot("fight", first ? 0 : 1);
    g.Tell(kFighting);
    const int me = report->seat;
    const int them = 1 - me;
    if (first) {
        if (!AwaitWord(g, kYourTurn) || !g.LandBlow(me, report->lifeStart[them])) {
            return 23;
        }
        g.Tell(kLanded);
        // The other player's turn: its fighter walks back, then in, and lands its blow here.
        if (g.WaitForWordWatching(them, &report->theirTravel, 300) != kQuiet) {
            return 24;
        }
        if (!g.FramesUntil([&] { return g.Life(me) < report->lifeStart[me]; }, 60)) {
            return 25;
        }
    } else {
        if (g.WaitForWordWatching(them, &report->theirTravel, 300) != kYourTurn) {
            return 24;
        }
        if (!g.FramesUntil([&] { return g.Life(me) < report->lifeStart[me]; }, 60)) {
            return 25;
        }
        if (!g.LandBlow(me, report->lifeStart[them])) {
            return 23;
        }
        g.Tell(kLanded);
        if (!AwaitWord(g, kQuiet)) {
            return 24;
        }
    }
    RecordLives(g, report->lifeAfterBlows);
    SampleChecksums(g, report);
    g.Tell(kReport);
    const int range[2] = {
        report->sampleCount > 0 ? report->samples[0].frame : -1,
        report->sampleCount > 0 ? report->samples[report->sampleCount - 1].frame : -1};
    pipeio::WriteAll(g.mReports, range, sizeof range);
    if (!AwaitWord(g, kFinish)) {
        return 26;
    }
    // The first player finishes the match, walking at the other and punching.
    if (!g.FramesUntil(
            [&] {
                if (first) {
                    const int toward = g.X(them) > g.X(me) ? kRight : kLeft;
                    GameState::pInput->OnKeyUp(toward == kRight ? kLeft : kRight, false);
                    GameState::pInput->OnKeyDown(toward, false);
                    if (g.S().Fight().mFightFrameNumber % 16 == 0) {
                        GameState::pInput->OnKeyDown(kJab, false);
                    } else {
                        GameState::pInput->OnKeyUp(kJab, false);
                    }
                }
                return g.S().mSceneState != Scene::SCENE_FIGHT;
            },
            300)) {
        return 27;
    }
    for (int key : {kLeft, kRight, kJab}) {
        GameState::pInput->OnKeyUp(key, false);
    }
    return 0;
}

// The spectator's match: launched by the lobby once the players' match starts.
int WatchMatch(OnlineGame& g, Report* report) {
    if (!g.FramesUntil(
            [&] {
                return g.S().mSceneState == Scene::SCENE_FIGHT && g.S().mFight.mMatchState == 7;
            },
            300)) {
        return 30;
    }
    report->spectating = g.Net().IsSpectating() ? 1 : 0;
    RecordLives(g, report->lifeStart);
    RecordNames(g, report);
    g.Frames(30);
    Shot("fight", 2);
    g.Tell(kFighting);
    if (!AwaitWord(g, kQuiet)) {
        return 31;
    }
    // Both blows, as this game shows them, behind the players.
    if (!g.FramesUntil(
            [&] { return g.Life(0) < report->lifeStart[0] && g.Life(1) < report->lifeStart[1]; },
            120)) {
        return 32;
    }
    RecordLives(g, report->lifeAfterBlows);
    // Every sampled frame from here on, kept until the test names the frames the players sampled
    // (this game runs behind them, so it has not passed them yet) and this fight has reached the
    // last of them.
    std::map<int, uint32_t> sampled;
    int range[2] = {-1, -1};
    bool told = false;
    g.FramesUntil(
        [&] {
            const int frame = g.S().Fight().mFightFrameNumber;
            if (g.S().mSceneState == Scene::SCENE_FIGHT && frame % kSampleStep == 0 &&
                sampled.count(frame) == 0 && sampled.size() < 10000) {
                sampled[frame] = FightChecksum(&g.S());
            }
            char word = 0;
            if (!told && g.PollWord(&word)) {
                told = word == kSampleRange && pipeio::ReadAll(g.mControl, range, sizeof range);
            }
            return (told && frame >= range[1]) || g.S().mSceneState != Scene::SCENE_FIGHT;
        },
        300);
    if (!told) {
        return 33;
    }
    for (auto at = sampled.lower_bound(range[0]);
         at != sampled.end() && at->first <= range[1] && report->sampleCount < kMaxSamples; ++at) {
        report->samples[report->sampleCount++] = Sample{at->first, at->second};
    }
    g.Tell(kReport);
    pipeio::WriteAll(g.mReports, range, sizeof range);
    if (!AwaitWord(g, kFinish)) {
        return 34;
    }
    return 0;
}

// After the match: the lobby screen with its three members, and a key it takes there (Escape
// opens the leave question, the accept on its first choice, No, closes it).
int BackInLobby(OnlineGame& g, int game, Report* report) {
    GameRoad& road = *g.mRoad;
    if (!g.FramesUntil([&] { return InLobby(g, kGames); }, 300)) {
        return 40;
    }
    report->membersBack = Social(g)->GetNumPlayersInLobby();
    g.Frames(90);
    Shot("back", game);
    g.Press(kEscape, 10);
    if (!g.FramesUntil([&] { return road.OnStack("LobbyQuit"); })) {
        return 41;
    }
    g.Frames(30);
    g.Press(kJab, 10);
    if (!g.FramesUntil([&] { return !road.OnStack("LobbyQuit") && InLobby(g, kGames); })) {
        return 42;
    }
    report->keyAccepted = 1;
    return 0;
}

int Play(OnlineGame& g, int game, Report* report) {
    g.mRoad->ToMainMenu();
    if (!g.mRoad->OnStack("MainMenu")) {
        return 50;
    }
    g.Frames(90);
    if (game == 0) {
        if (const int failed = CreateLobby(g)) {
            return failed;
        }
        g.Tell(kLobbyStands);
    } else {
        if (!AwaitWord(g, kJoin)) {
            return 51;
        }
        if (const int failed = JoinLobby(g)) {
            return 10 + failed;
        }
    }
    if (!g.FramesUntil([&] { return InLobby(g, kGames); }, 300)) {
        return 52;
    }
    g.Frames(90);
    Shot("members", game);
    g.Tell(kThreeMembers);
    const char word = g.WaitForWord(300);
    if (word == kReady) {
        if (const int failed = PlayMatch(g, game == 0, report)) {
            return failed;
        }
    } else if (word == kWatch) {
        if (const int failed = WatchMatch(g, report)) {
            return failed;
        }
    } else {
        return 53;
    }
    return BackInLobby(g, game, report);
}

int RunGame(int game, const std::string& address, const std::string& dir, int control,
            int reports) {
    ScopedEnv userData("XDG_DATA_HOME", dir.c_str());
    OwnSaves saves(dir);
    ScopedEnv platform("VANTORELLE_PLATFORM", address.c_str());
    const std::string account = std::to_string(kAccounts[game]);
    ScopedEnv id("VANTORELLE_USER_ID", account.c_str());
    ScopedEnv name("VANTORELLE_USER_NAME", kPersonas[game]);
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    // The road's clock stands in for the game's only as far as the road counts frames: the game
    // measures and sleeps on the real clock, so its rollback waits really wait.
    FakeFrameClock clock;
    GameState::ResetFrameClock();
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0 || !GameState::Init("-log")) {
        return 2;
    }
    EnableZOutput(true);
    EnableZOutputLogToFile(true);
    Report report;
    {
        GameRoad road(&clock, 1);
        OnlineGame g(&road, control, reports);
        report.failedAt = Play(g, game, &report);
        if (report.failedAt != 0) {
            WritePng(TestOutputPath(std::string("lobby3-failed-") + kNames[game]),
                     ReadWindowPixels(0, 0, 1280, 720));
        }
        std::strncpy(report.stack, road.Stack().c_str(), sizeof report.stack - 1);
    }
    std::error_code ignored;
    const std::string out = std::string(VT_BINARY_DIR) + "/test_output/lobby3-" + kNames[game];
    std::filesystem::copy_file(dir + "/vantorelle.log", out + "-link.log",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    std::filesystem::copy_file(GamePaths::GetLogFilePath(), out + ".log",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    pipeio::WriteAll(reports, "Z", 1);
    pipeio::WriteAll(reports, &report, sizeof report);
    // Stays in the lobby until the test has read every report: leaving early changes the others'.
    char end = 0;
    pipeio::ReadAll(control, &end, 1, 600000);
    GameState::ShutdownRequest = false;
    GameState::DeInit();
    return 0;
}

class LobbyMatchRoadGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mService.Port(), 0);
        ASSERT_TRUE(mGames.Start(kGames, [&](int g, int control, int reports) {
            return RunGame(g, mService.Address(), mDirs.file(kNames[g]), control, reports);
        }));
    }
    void TearDown() override { mGames.Stop(kExit); }
    void Tell(int g, char word) { ASSERT_TRUE(pipeio::WriteAll(mGames[g].control, &word, 1)); }
    // Game `g`'s final report, after whatever events it still sends.
    bool ReadReport(int g, Report* report) {
        char mark = 0;
        while (pipeio::ReadAll(mGames[g].reports, &mark, 1, 600000) && mark != 'Z') {
        }
        return mark == 'Z' && pipeio::ReadAll(mGames[g].reports, report, sizeof *report);
    }
    // The next event of game `g` is `expected`; otherwise every game is told to stop and the
    // failure names each game's failed step and handler stack.
    ::testing::AssertionResult Await(int g, char expected) {
        char event = 0;
        if (pipeio::ReadAll(mGames[g].reports, &event, 1, 600000) && event == expected) {
            return ::testing::AssertionSuccess();
        }
        auto failure = ::testing::AssertionFailure();
        failure << "game " << kNames[g] << " sent '" << event << "' for '" << expected << "';";
        for (int other = 0; other < kGames; ++other) {
            pipeio::WriteAll(mGames[other].control, &kExit, 1);
        }
        for (int other = 0; other < kGames; ++other) {
            Report report;
            if (!(other == g && event == 'Z' &&
                  pipeio::ReadAll(mGames[g].reports, &report, sizeof report)) &&
                !ReadReport(other, &report)) {
                failure << " " << kNames[other] << ": no report;";
                continue;
            }
            failure << " " << kNames[other] << " failed at step " << report.failedAt << ": "
                    << report.stack << ";";
        }
        return failure;
    }

    PlatformServiceProcess mService;
    TempDir mDirs;
    GameChildren mGames;
};

}  // namespace

TEST_F(LobbyMatchRoadGL, ThreeGamesMeetInALobbyTwoFightOneSpectatesAndAllComeBack) {
    ASSERT_TRUE(Await(0, kLobbyStands));
    Tell(1, kJoin);
    Tell(2, kJoin);
    for (int g = 0; g < kGames; ++g) {
        ASSERT_TRUE(Await(g, kThreeMembers));
    }
    // A and B say they are ready; C stays unready and so watches their match.
    Tell(0, kReady);
    Tell(1, kReady);
    Tell(2, kWatch);
    for (int g = 0; g < kGames; ++g) {
        ASSERT_TRUE(Await(g, kFighting));
    }
    Tell(0, kYourTurn);
    ASSERT_TRUE(Await(0, kLanded));
    Tell(1, kYourTurn);
    ASSERT_TRUE(Await(1, kLanded));
    for (int g = 0; g < kGames; ++g) {
        Tell(g, kQuiet);
    }
    // The frames the players sampled, for the spectator to sample the same.
    int range[2] = {-1, -1};
    for (int g = 0; g < 2; ++g) {
        ASSERT_TRUE(Await(g, kReport));
        int sampled[2] = {-1, -1};
        ASSERT_TRUE(pipeio::ReadAll(mGames[g].reports, sampled, sizeof sampled));
        range[0] = g == 0 ? sampled[0] : std::min(range[0], sampled[0]);
        range[1] = g == 0 ? sampled[1] : std::max(range[1], sampled[1]);
    }
    Tell(2, kSampleRange);
    ASSERT_TRUE(pipeio::WriteAll(mGames[2].control, range, sizeof range));
    ASSERT_TRUE(Await(2, kReport));
    ASSERT_TRUE(pipeio::ReadAll(mGames[2].reports, range, sizeof range));
    for (int g = 0; g < kGames; ++g) {
        Tell(g, kFinish);
    }
    Report reports[kGames];
    for (int g = 0; g < kGames; ++g) {
        ASSERT_TRUE(ReadReport(g, &reports[g])) << kNames[g];
    }
    for (int g = 0; g < kGames; ++g) {
        SCOPED_TRACE(kNames[g]);
        const Report& r = reports[g];
        EXPECT_EQ(r.failedAt, 0) << r.stack;
        // Both blows, on this game's screen.
        for (int seat = 0; seat < 2; ++seat) {
            EXPECT_LT(r.lifeAfterBlows[seat], r.lifeStart[seat]) << "seat " << seat;
        }
        EXPECT_EQ(r.membersBack, kGames);
        EXPECT_EQ(r.keyAccepted, 1);
    }
    // The two players played opposite seats, and each saw the other's fighter walk as the other
    // pressed.
    EXPECT_EQ(reports[0].seat + reports[1].seat, 1);
    for (int g = 0; g < 2; ++g) {
        EXPECT_GT(reports[g].theirTravel, 0) << kNames[g];
    }
    EXPECT_EQ(reports[2].spectating, 1);
    // Every screen names each seat's player: the spectator's as the players' own.
    const int firstSeat = reports[0].seat == 0 ? 0 : 1;
    for (int g = 0; g < kGames; ++g) {
        EXPECT_STREQ(reports[g].names[0], kPersonas[firstSeat]) << kNames[g];
        EXPECT_STREQ(reports[g].names[1], kPersonas[1 - firstSeat]) << kNames[g];
    }
    // The same fight: every frame sampled by all three has one checksum.
    std::map<int, uint32_t> watched;
    for (int i = 0; i < reports[2].sampleCount; ++i) {
        watched[reports[2].samples[i].frame] = reports[2].samples[i].checksum;
    }
    int compared = 0;
    for (int g = 0; g < 2; ++g) {
        std::map<int, uint32_t> played;
        for (int i = 0; i < reports[g].sampleCount; ++i) {
            played[reports[g].samples[i].frame] = reports[g].samples[i].checksum;
        }
        for (const auto& [frame, checksum] : played) {
            const auto seen = watched.find(frame);
            if (seen != watched.end()) {
                EXPECT_EQ(seen->second, checksum) << kNames[g] << " frame " << frame;
                ++compared;
            }
            if (g == 0) {
                const auto other =
                    std::find_if(reports[1].samples, reports[1].samples + reports[1].sampleCount,
                                 [at = frame](const Sample& s) { return s.frame == at; });
                if (other != reports[1].samples + reports[1].sampleCount) {
                    EXPECT_EQ(other->checksum, checksum) << "A and B, frame " << frame;
                }
            }
        }
    }
    EXPECT_GE(compared, kPlayerSamples) << "frames sampled by a player and the spectator";
}
