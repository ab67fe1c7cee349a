// The leaderboard screen on a real UI context with the build's UI content, over the online
// manager's leaderboard manager and a real platform service whose wins board holds forty players:
// opened from the game's view table, the loader hands over to the option engine's leaderboard
// list, Down past the twelfth row pages on with the cursor kept on its rank, Start opens the
// filter dialog, whose "around me" answer brings the player's own rows, and Back closes the list
// and the loader once the online manager has shut down. Checked by the list's entries and by pixels
// of the marked row.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/ScenePlatform.h"
#include "platform/ISteamUser.h"
#include "platform/steam_api.h"
#include "system/GameOptions.h"
#include "system/Network/NetworkManager.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/WinsBoardPlayers.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr uint32_t kFirstAccount = 8101;
constexpr int kPlayers = 40;
constexpr int kViewer = 19;
constexpr int kEscape = 27;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kStart = 13;
constexpr int kAccept = 'A';

class BoardGame final : public UISceneQueries {
public:
    ScoreboardManager_STEAM* Scoreboards() override { return &online.Scoreboard(); }
    ScoreboardOnline ScoreboardHooks() override {
        return {[this] { online.ScoreboardDummyInitialize(); },
                [this] { return online.IsShutdownRequested(); },
                [this] { return std::string(online.GetErrorString()); },
                [this] { online.SetShutdownRequest(true, 0, false); }};
    }
    // Players' names come from the real platform.
    bool UserInfoPending(uint64_t user, bool nameOnly) override {
        return platform.UserInfoPending(user, nameOnly);
    }
    int SceneState() const override { return SCENE_MAIN_MENU; }
    int FightType() const override { return fightType; }
    void SetFightType(int type) override { fightType = type; }
    OptionsContainer* GameOptions() override { return &options; }
    NetworkManager online;
    ScenePlatform platform;
    OptionsContainer options;
    int fightType = FIGHT_TYPE_SCOREBOARD;
};

const PlayerMenuData* List(VantorelleUI& ui) {
    auto* list = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("LeaderboardDisplay"));
    return list != nullptr && !list->Engine().Menus().empty() ? &list->Engine().Menus()[0]
                                                              : nullptr;
}

std::string RankAt(VantorelleUI& ui, size_t index) {
    const PlayerMenuData* menu = List(ui);
    return menu != nullptr && index < menu->Options.size() ? menu->Options[index].columns[0] : "";
}

TEST(UIScoreboardHandlerGL, PagesFortyPlayersCentersOnThePlayerAndClosesWithBack) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dir;
    auto viewer = FillWinsBoard(service, kFirstAccount, kPlayers, kViewer, dir.path());
    ASSERT_NE(viewer, nullptr);

    ResetButtonMaps();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    InstalledKeyShell shell;
    VantorelleScreens::Register();
    {
        BoardGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        // Frames of the game at its rate (the screen counts frames while it waits for names):
        // callbacks, the online manager, input, the UI; until `done` or a generous limit.
        const auto until = [&](const auto& done) {
            return PacedFrames([&] {
                game.online.Update();
                shell.input.SampleInputs();
                ui.Update(inputs, true);
                return static_cast<bool>(done());
            });
        };
        const auto frames = [&](int count) {
            int n = 0;
            until([&] { return ++n >= count; });
        };
        // Menu directions count while a key is held over two frames.
        const auto press = [&](int key) {
            shell.input.OnKeyDown(key, false);
            frames(2);
            shell.input.OnKeyUp(key, false);
            frames(2);
        };

        ui.AddView("Scoreboard");
        ASSERT_TRUE(until([&] { return RankAt(ui, 11) == "12"; })) << ui.GetAllUIHandlerNames();
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Scoreboard LeaderboardDisplay ");
        EXPECT_EQ(RankAt(ui, 0), "1");
        EXPECT_EQ(List(ui)->Options[0].columns[1], "100");
        EXPECT_EQ(List(ui)->Options[0].text, WinsBoardPlayerName(0));
        EXPECT_EQ(List(ui)->LeaderboardTotal, 13) << "a full page reads one row more";

        // Down through the twelve rows and past the last asks for the page from rank 9, and
        // the cursor stays on rank 12.
        for (int i = 0; i < 12; ++i) {
            press(kDown);
        }
        ASSERT_TRUE(until([&] { return RankAt(ui, 0) == "9"; }));
        EXPECT_EQ(RankAt(ui, 11), "20");
        EXPECT_EQ(List(ui)->Selection, 3);
        EXPECT_EQ(List(ui)->Options[11].text, WinsBoardPlayerName(kViewer)) << "rank 20 is ours";

        // Start (Return) opens the filter dialog over the list; its third choice, "around me",
        // asks for the player's own rows.
        press(kStart);
        ASSERT_TRUE(until([&] { return ui.GetActiveView("FilterLeaderboard") != nullptr; }))
            << ui.GetAllUIHandlerNames();
        frames(30);
        const auto* filter =
            dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("FilterLeaderboard"));
        ASSERT_NE(filter, nullptr);
        const Option& choice = filter->Engine().Menus().at(0).Options.at(0);
        // A dialog opens on its last choice; Right steps round through the others.
        EXPECT_EQ(choice.CurrentChoice(), "LBCenterMe");
        press(kRight);
        EXPECT_EQ(choice.CurrentChoice(), "LBFilterAll");
        press(kRight);
        press(kRight);
        EXPECT_EQ(choice.CurrentChoice(), "LBCenterMe");
        press(kAccept);
        ASSERT_TRUE(until([&] { return RankAt(ui, 0) == "20"; })) << ui.GetAllUIHandlerNames();
        EXPECT_EQ(ui.GetActiveView("FilterLeaderboard"), nullptr);
        EXPECT_EQ(List(ui)->Options[0].text, WinsBoardPlayerName(kViewer));
        EXPECT_EQ(RankAt(ui, 1), "21");
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_FILTERTYPE", ""), "all");
        frames(10);

        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("Leaderboard"), shown);
        // The marked first row (the player's) in gold, the second in the plain row colour.
        EXPECT_GT(CountNear(shown, 240, 152, 1040, 184, 0xE0C040u, 8), 5000);
        EXPECT_EQ(CountNear(shown, 240, 192, 1040, 224, 0xE0C040u, 8), 0);

        // Accept on the player's row names it and opens the details dialog; its "profile"
        // answer is taken by the list (the profile opens in the platform's overlay).
        press(kAccept);
        ASSERT_TRUE(until([&] { return ui.GetActiveView("ViewOpponent") != nullptr; }))
            << ui.GetAllUIHandlerNames();
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_GAMERTAG", ""),
                  WinsBoardPlayerName(kViewer));
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_ID", ""),
                  std::to_string(SteamUser()->GetSteamID().ConvertToUint64()));
        frames(30);
        press(kRight);
        press(kAccept);
        ASSERT_TRUE(until([&] { return ui.GetActiveView("ViewOpponent") == nullptr; }));
        frames(5);
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_SHOWDETAILS", "x"), "");
        ASSERT_NE(List(ui), nullptr);

        // Back closes the list and then the loader, once the online manager has shut down.
        press(kEscape);
        ASSERT_TRUE(until([&] {
            return ui.GetActiveView("Scoreboard") == nullptr &&
                   ui.GetActiveView("LeaderboardDisplay") == nullptr;
        })) << ui.GetAllUIHandlerNames();
        EXPECT_EQ(game.fightType, UISceneQueries::FIGHT_TYPE_NONE);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
