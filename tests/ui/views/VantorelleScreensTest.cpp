// The game's view table against the rows its screens are opened by: every name resolves to a
// row, and every row that does not wait for its loaded view makes its handler at once, an option
// screen where the row names a menu.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// Decides which way the cast check at the end of the test must go. kOptionScreen rows must produce
// an object that is a UIOptionsHandler, and kHandler rows one that is not, so a row filed under
// the wrong kind fails in either direction.
enum class Kind { kOptionScreen, kHandler };

// One expected entry: the name looked up in the game's table and the kind its handler must have.
// For a row whose handler waits for a loaded view only the lookup and the presence of its maker
// are checked, not the kind.
struct TableRow {
    const char* view;
    Kind kind;
};

// Written out by hand and not derived from the game's table, so the test covers just the names
// listed here. A newly registered screen is checked once it gets a row of its own. The order has
// no effect on the result.
const TableRow kRows[] = {
    {"GameOptions", Kind::kOptionScreen},
    {"VideoOptions", Kind::kOptionScreen},
    {"TrainingOptions", Kind::kOptionScreen},
    {"TestConfirm", Kind::kOptionScreen},
    {"FilterLeaderboard", Kind::kOptionScreen},
    {"ViewOpponent", Kind::kOptionScreen},
    {"JoinURXbox", Kind::kOptionScreen},
    {"JoinURPS3", Kind::kOptionScreen},
    {"PingConfirm", Kind::kOptionScreen},
    {"PingConfirmLobby", Kind::kOptionScreen},
    {"LeaderboardDisplay", Kind::kOptionScreen},
    {"RoomList", Kind::kOptionScreen},
    {"GameOptionsPause", Kind::kOptionScreen},
    {"QuickRestart", Kind::kOptionScreen},
    {"LobbyRestart", Kind::kOptionScreen},
    {"TrainingRestart", Kind::kOptionScreen},
    {"StoryLossRestart", Kind::kOptionScreen},
    {"ButtonConfig", Kind::kOptionScreen},
    {"ButtonConfigOwnedByP2", Kind::kOptionScreen},
    {"ButtonConfigOwnedByBothPlayers", Kind::kOptionScreen},
    {"Online_CreateUnrankedOptions", Kind::kOptionScreen},
    {"Online_SearchUnrankedOptions", Kind::kOptionScreen},
    {"Online_RankedOptions", Kind::kOptionScreen},
    {"LeaderboardQuit", Kind::kOptionScreen},
    {"LobbyQuit", Kind::kOptionScreen},
    {"PatchNotes", Kind::kOptionScreen},
    {"AchievementsQuit", Kind::kOptionScreen},
    {"LobbyJoinType", Kind::kOptionScreen},
    {"LobbySettings", Kind::kOptionScreen},
    {"LobbyPicked", Kind::kOptionScreen},
    {"LobbyPickedHost", Kind::kOptionScreen},
    {"LobbyCreate", Kind::kOptionScreen},
    {"LobbyWait", Kind::kOptionScreen},
    {"LobbyWaitHost", Kind::kOptionScreen},
    {"LobbyTitles", Kind::kOptionScreen},
    {"LobbyOptionsRegion", Kind::kOptionScreen},
    {"LobbyOptionsSize", Kind::kOptionScreen},
    {"LobbyOptionsPrivateSize", Kind::kOptionScreen},
    {"LobbyOptionsSkill", Kind::kOptionScreen},
    {"LobbyOptionsType", Kind::kOptionScreen},
    {"ExitGameConfirm", Kind::kOptionScreen},
    {"EndStory", Kind::kOptionScreen},
    {"NeedProfile", Kind::kOptionScreen},
    {"CharSelectConfirm", Kind::kOptionScreen},
    {"Movelists", Kind::kOptionScreen},
    {"ArtGalleryBGM", Kind::kOptionScreen},
    {"BetaSwitch", Kind::kOptionScreen},
    {"AlphaInfo", Kind::kOptionScreen},
    {"CharSelectBackground", Kind::kHandler},
    {"Startup", Kind::kHandler},
    {"Global", Kind::kHandler},
    {"HelpScreen", Kind::kHandler},
    {"HelpScreenInGame", Kind::kHandler},
    {"Attract", Kind::kHandler},
    {"Splash_2ND", Kind::kHandler},
    {"MainMenu", Kind::kHandler},
    {"Online_CreateUnrankedConfirm", Kind::kHandler},
    {"Online_SearchUnrankedConfirm", Kind::kHandler},
    {"Online_HandleInvite", Kind::kHandler},
    {"Online_CreatingUnrankedRoom", Kind::kHandler},
    {"Online_SearchingUnrankedRoom", Kind::kHandler},
    {"Online_JoiningRoomByInvite", Kind::kHandler},
    {"OnlineLoader", Kind::kHandler},
    {"Scoreboard", Kind::kHandler},
    {"Lobby", Kind::kHandler},
    {"TrainingMode_TOC_New", Kind::kHandler},
    {"TrainingMode_TOC_Trials", Kind::kHandler},
    {"ArtGallery", Kind::kHandler},
    {"Challenges", Kind::kHandler},
    {"NewsPopup", Kind::kHandler},
    {"AskOnline", Kind::kHandler},
    {"StoryMode_TOC", Kind::kHandler},
    {"HUD", Kind::kHandler},
    {"CutsceneGeneral2013", Kind::kHandler},
    {"Online_RankedConfirm", Kind::kHandler},
    {"Online_RankedSearch", Kind::kHandler},
};

// The leaderboard filter opens only over the leaderboards.
class ScoreboardGame : public UISceneQueries {
public:
    // The same answer for the whole test, so each handler is made as if the scoreboard scene were
    // running.
    int FightType() const override { return FIGHT_TYPE_SCOREBOARD; }
};

// Puts the screens in the table before the test body and takes them out after it, so that other
// tests in the same process do not inherit the registration.
class VantorelleScreensTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The test body looks names up in the shared game table, so the rows have to be registered
        // before it runs.
        VantorelleScreens::Register();
        ui.Init(&game);
    }
    // GoogleTest calls this even when an ASSERT ended the body early, so the registration is
    // undone after a failure too.
    void TearDown() override { VantorelleScreens::Unregister(); }

    // Declared before ui, and so destroyed after it: the pointer given to ui.Init stays valid for
    // the whole life of ui.
    ScoreboardGame game;
    VantorelleUI ui;
};

TEST_F(VantorelleScreensTable, EveryRowResolvesToItsScreen) {
    const UIViewTable& table = UIViewTable::Game();
    const UIScreenContext context(&ui);
    for (const TableRow& row : kRows) {
        // Adds the view's name to each failure message below, since the assertions themselves do
        // not say which row they were checking.
        SCOPED_TRACE(row.view);
        const UIViewTable::Row* found = table.Find(row.view);
        // Stops the whole test at the first missing row, because found is dereferenced on the next
        // line.
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(found->create);
        // Tested after the maker itself, so that a row which needs its view must still have one,
        // although it is not called here.
        if (found->needsView) {
            // Made when its view is loaded, which takes the screen's UI scene.
            continue;
        }
        // No view is passed, which is why rows that need one are left out above. The unique_ptr
        // owns the handler and destroys it before the next row's is made.
        const std::unique_ptr<UIHandler> screen = found->create(context, nullptr);
        ASSERT_NE(screen, nullptr);
        // Both sides are booleans: "GameOptions" needs a cast that succeeds, "HUD" one that gives
        // null. EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(dynamic_cast<UIOptionsHandler*>(screen.get()) != nullptr,
                  row.kind == Kind::kOptionScreen);
    }
    // An unknown name has to answer null and not some default row.
    EXPECT_EQ(table.Find("NoSuchScreen"), nullptr);
}

}  // namespace
