// The leaderboard screen on a real UI context with its own scenes and text table, over the online
// manager's leaderboard manager and a real platform service whose wins board holds forty players:
// opened from the game's view table, the loader hands over to the table, Down past the last row
// pages on, Start steps to "around me" (the player's row first, in its own colour), and Select
// closes both screens once the online manager has shut down. Checked by the table's labels and by
// pixels of the selector.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/Network/NetworkManager.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/WinsBoardPlayers.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/View.h"
#include "ui/views/Localizer.h"
#include "ui/views/UIHandler.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/VantorelleUI.h"

namespace {

constexpr uint32_t kFirstAccount = 8101;
constexpr int kPlayers = 40;
constexpr int kViewer = 19;

std::string BuiltContent(const std::string& path) {
    std::ifstream in(std::string(VT_BINARY_DIR) + "/content/packages/ui-win/" + path,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BoardGame final : public UISceneQueries {
public:
    NetworkManager* OnlineManager() override { return &online; }
    int FightType() const override { return fightType; }
    void SetFightType(int type) override { fightType = type; }
    NetworkManager online;
    int fightType = FIGHT_TYPE_SCOREBOARD;
};

std::string LabelText(VantorelleUI& ui, const std::string& name) {
    UIHandler* table = ui.GetActiveView("LeaderboardDisplay");
    if (table == nullptr || table->GetView() == nullptr) {
        return "<no table>";
    }
    auto* label = dynamic_cast<Dodov::Label*>(table->GetView()->GetControl(name.c_str()));
    return label == nullptr ? "<no label>" : std::string(label->GetText().CStr());
}

// Frames of the game: callbacks, the online manager, the UI; until `done` or a generous limit.
template <typename Done>
bool RunFrames(VantorelleUI& ui, BoardGame& game, ZInput* inputs, Done done) {
    for (int frame = 0; frame < 3000; ++frame) {
        PlatformSession::PumpUntil([] { return true; });
        game.online.Update();
        ui.Update(inputs, true);
        if (done()) {
            return true;
        }
    }
    return false;
}

// One press of a direction or button: a frame with it, a frame without.
void Press(VantorelleUI& ui, BoardGame& game, int dir, int button) {
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    ZInput pressed[2] = {ZInput(dir, false), ZInput(8, false)};
    if (button >= 0) {
        pressed[0].SetButton(button, ZInput::kPressed);
    }
    int frames = 0;
    RunFrames(ui, game, pressed, [&] { return ++frames >= 1; });
    frames = 0;
    RunFrames(ui, game, inputs, [&] { return ++frames >= 1; });
}

TEST(UIScoreboardHandlerGL, PagesFortyPlayersCentersOnThePlayerAndClosesWithSelect) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dir;
    auto viewer = FillWinsBoard(service, kFirstAccount, kPlayers, kViewer, dir.path());
    ASSERT_NE(viewer, nullptr);

    GLTestContext context(
        1280, 720,
        {{"temp/UI/Win/GenericLoader.gbs", BuiltContent("temp/UI/Win/GenericLoader.gbs")},
         {"temp/UI/Win/Leaderboard.gbs", BuiltContent("temp/UI/Win/Leaderboard.gbs")},
         {"localization/en_loc.json", BuiltContent("localization/en_loc.json")},
         {"temp/UI/Win/Fonts/Menu_0.dds", BuiltContent("temp/UI/Win/Fonts/Menu_0.dds")}});
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        BoardGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Scoreboard");
        ZInput idle[2] = {ZInput(8, false), ZInput(8, false)};
        ASSERT_TRUE(RunFrames(ui, game, idle, [&] { return LabelText(ui, "Rank12") == "12"; }))
            << LabelText(ui, "Rank1");
        EXPECT_EQ(LabelText(ui, "Rank1"), "1");
        EXPECT_EQ(LabelText(ui, "Wins1"), "100");

        // Down through the twelve rows and past the last asks for ranks 13 to 24.
        for (int i = 0; i < 12; ++i) {
            Press(ui, game, ZInput::kDirDown, -1);
        }
        ASSERT_TRUE(RunFrames(ui, game, idle, [&] { return LabelText(ui, "Rank1") == "13"; }));
        EXPECT_EQ(LabelText(ui, "Rank12"), "24");
        EXPECT_EQ(LabelText(ui, "Player8"), WinsBoardPlayerName(kViewer)) << "rank 20 is ours";

        // Start twice: friends, then around the player, whose row comes first.
        Press(ui, game, ZInput::kDirNeutral, ZInput::kStart);
        Press(ui, game, ZInput::kDirNeutral, ZInput::kStart);
        ASSERT_TRUE(RunFrames(ui, game, idle, [&] { return LabelText(ui, "Rank1") == "20"; }));
        EXPECT_EQ(LabelText(ui, "Player1"), WinsBoardPlayerName(kViewer));
        EXPECT_EQ(LabelText(ui, "Rank2"), "21");

        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("Leaderboard"), shown);
        // The selector band on the player's row (first row), none on the second row's edge.
        EXPECT_GT(CountNear(shown, 236, 150, 240, 186, 0x806020u, 12), 20);
        EXPECT_EQ(CountNear(shown, 236, 192, 240, 226, 0x806020u, 12), 0);
        // The player's own row in its colour.
        EXPECT_GT(CountNear(shown, 250, 150, 390, 186, 0xF0C040u, 40), 10);

        // Select closes the table and the loader once the online manager has shut down.
        Press(ui, game, ZInput::kDirNeutral, ZInput::kSelect);
        ASSERT_TRUE(RunFrames(ui, game, idle, [&] {
            return ui.GetActiveView("Scoreboard") == nullptr &&
                   ui.GetActiveView("LeaderboardDisplay") == nullptr;
        }));
        EXPECT_EQ(game.fightType, UISceneQueries::FIGHT_TYPE_NONE);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
