// The end-of-match menus of two players: a column that has chosen reopens on cancel (offline
// only) and chooses again; the opponent's choice reported by the scene moves the opponent's
// cursor and is acted on in their column once it can act; a time-out sends both columns away;
// and the achievements row opens the platform's page or says there is none.
#include <string>

#include <gtest/gtest.h>

#include "system/GameOptions.h"
#include "tests/ui/views/Options/RecordingOptionHost.h"
#include "ui/views/Options/OptionMenuEngine.h"

namespace {

// The tests name rows by their index in this text: 0 plays again, 1 changes character, 2 is the
// playback row and 3 goes to the main menu. Adding or reordering rows shifts the numbers passed to
// Choose and the rows in the opponent's cases.
const char* const kEndOfMatch =
    "TopText: EOF_TITLE\n"
    "Option:\nType: Advance\nText: EOF_AGAIN\nKeyword: ACT_AGAIN\n"
    "Option:\nType: Advance\nText: EOF_CHANGECHAR\nKeyword: ACT_CHANGECHAR\n"
    "Option:\nType: Advance\nText: EOF_PLAYBACK\nKeyword: ACT_PLAYBACK\n"
    "Option:\nType: Advance\nText: EOF_TOMAIN\nKeyword: ACT_TOMAIN\n";

constexpr int kLocalVersus = 0;
constexpr int kOnline = 1;

// Brings a two-column menu to the point where both columns take input, then lets a test drive it
// by player index. Indices are zero-based here, while the view's animation and label names count
// from 1.
struct EndOfMatch {
    explicit EndOfMatch(int fight) : engine(&host, OptionMenuEngine::OMT_QUICK_RESTART, "", "QR") {
        host.fightType = fight;
        host.sceneState = 6;
        // Matches saved as replays: the menu keeps its "watch the replay" row.
        host.offers.replays = true;
        // The engine already exists at this point, so the host has to be filled in before Init and
        // the activation calls run.
        host.files["endgamevs.ini"] = kEndOfMatch;
        host.viewAnimations = {"P1MenuIntro", "P2MenuIntro", "P1MenuOutro", "P2MenuOutro"};
        engine.Init();
        engine.OnActivated();
        engine.OnActivationEnded();
        // A column takes no choice while its intro runs, so both intros are ended before a test
        // starts.
        EndIntro(0);
        EndIntro(1);
        // Opening the menu already played both intros. Without an empty log, a later check that an
        // intro was played again would pass on the first one.
        host.log.clear();
    }
    // The animation is looked up by name at the moment of the call, so the same helper also ends
    // the intro that a reopened column plays.
    void EndIntro(int m) { engine.OnAnimationEnded(host.played["P" + Column(m) + "MenuIntro"]); }
    void EndOutro(int m) { engine.OnAnimationEnded(host.played["P" + Column(m) + "MenuOutro"]); }
    static std::string Column(int m) { return std::to_string(m + 1); }
    // The second update runs with the input released, so that two presses of the same direction
    // count as two separate presses. Each call therefore advances the engine by two updates.
    void Press(int m, OptionMenuHost::MenuInput input) {
        host.input[m] = input;
        engine.Update();
        host.input[m] = {};
        engine.Update();
    }
    // Player m moves to row `row` and accepts it; the column's outro then ends.
    void Choose(int m, int row) {
        OptionMenuHost::MenuInput down;
        down.down = true;
        // Only moves downwards: from row 0 to row 3 it presses down three times. If the cursor is
        // already at or below the wanted row nothing moves, and the accept falls on the current
        // row.
        for (int i = Menu(m).Selection; i < row; ++i) {
            Press(m, down);
        }
        OptionMenuHost::MenuInput accept;
        accept.accept = true;
        Press(m, accept);
        EndOutro(m);
    }
    // Reads the choice the engine stored for a player. This key is zero-based, so column 0 is read
    // from OPT_STR_RESTARTCHOICE0 although its view names say P1.
    std::string Choice(int player) {
        return GameOptions::GetAsString(host.gameOptions,
                                        "OPT_STR_RESTARTCHOICE" + std::to_string(player), "");
    }
    PlayerMenuData& Menu(int m) { return engine.Menus()[static_cast<size_t>(m)]; }

    // The engine is constructed with a pointer to the host, so the host must stay declared first:
    // it is then built before the engine and destroyed after it.
    RecordingOptionHost host;
    OptionMenuEngine engine;
};

OptionMenuHost::MenuInput Cancel() {
    OptionMenuHost::MenuInput in;
    in.cancel = true;
    return in;
}

TEST(OptionMenuEngineTwoPlayerEnd, AChosenColumnReopensOnCancelAndChoosesAgain) {
    EndOfMatch eom(kLocalVersus);
    ASSERT_EQ(eom.engine.Menus().size(), 2u);
    eom.host.viewLabels["ConfirmLabelP1"] = "";
    eom.Choose(0, 0);
    EXPECT_EQ(eom.Choice(0), "Again");
    EXPECT_TRUE(eom.Menu(0).Closed);
    EXPECT_EQ(eom.host.viewLabels["ConfirmLabelP1"], "loc:EOF_AGAIN");

    eom.Press(0, Cancel());
    // Reopening is itself stored as a choice word, in place of "Again". ReceiveRemoteChoice knows
    // the same word and turns it into ACT_REOPEN.
    EXPECT_EQ(eom.Choice(0), "Reopened");
    EXPECT_TRUE(eom.host.Called("viewanim ActionConfirmResetP1"));
    EXPECT_EQ(eom.host.viewLabels["ConfirmLabelP1"], "");
    EXPECT_TRUE(eom.host.Called("viewanim P1MenuIntro"));
    // The reopened column is busy until its intro ends, which is why EndIntro comes before the
    // second Choose.
    EXPECT_TRUE(eom.Menu(0).Busy);
    EXPECT_FALSE(eom.Menu(0).Closed);
    EXPECT_FALSE(eom.engine.IsFinished());

    eom.EndIntro(0);
    EXPECT_TRUE(eom.Menu(0).Ready);
    eom.Choose(0, 3);
    EXPECT_EQ(eom.Choice(0), "ToMain");
    // The other column was never touched.
    EXPECT_EQ(eom.Choice(1), "Nothing");
    EXPECT_FALSE(eom.Menu(1).Closed);
}

TEST(OptionMenuEngineTwoPlayerEnd, AnOnlineChoiceCannotBeReopened) {
    // The same steps as in the test before, with only the fight type changed, so the refusal comes
    // from being online.
    EndOfMatch eom(kOnline);
    eom.Choose(0, 0);
    eom.Press(0, Cancel());
    EXPECT_EQ(eom.Choice(0), "Again");
    EXPECT_TRUE(eom.Menu(0).Closed);
    EXPECT_FALSE(eom.host.Called("viewanim ActionConfirmResetP1"));
}

TEST(OptionMenuEngineTwoPlayerEnd, TheOpponentsChoiceIsShownAndActedOnInTheirColumn) {
    // One reported word and where it must land. When this side hosts the room the opponent is
    // column 1, otherwise column 0; the row is the one in kEndOfMatch that the word stands for.
    struct Case {
        const char* word;
        bool hosts;
        int column;
        int row;
        const char* choice;
    };
    const Case cases[] = {
        {"ToMain", true, 1, 3, "ToMain"},
        {"ChangeCharacter", true, 1, 1, "ChangeCharacter"},
        {"Again", false, 0, 0, "Again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EndOfMatch eom(kOnline);
        eom.host.hostsRoom = c.hosts;
        eom.host.viewLabels["ConfirmLabelP" + EndOfMatch::Column(c.column)] = "";
        eom.engine.ReceiveRemoteChoice(c.word);
        // A single update moves the cursor, stores the choice, starts the column closing and
        // clears the pending choice. The outro is not ended here, so the column is checked for
        // Closing and not for Closed.
        eom.engine.Update();
        EXPECT_TRUE(eom.engine.PendingRemoteChoice().empty());
        EXPECT_EQ(eom.Menu(c.column).Selection, c.row);
        EXPECT_EQ(eom.Choice(c.column), c.choice);
        EXPECT_TRUE(eom.Menu(c.column).Closing);
        EXPECT_EQ(eom.host.viewLabels["ConfirmLabelP" + EndOfMatch::Column(c.column)],
                  "loc:" + eom.Menu(c.column).Options[static_cast<size_t>(c.row)].text);
        // This side's own column is left to this side's player.
        EXPECT_EQ(eom.Choice(1 - c.column), "Nothing");
        EXPECT_FALSE(eom.Menu(1 - c.column).Closing);
    }
}

TEST(OptionMenuEngineTwoPlayerEnd, TheOpponentsChoiceWaitsForTheirColumnToOpen) {
    EndOfMatch eom(kOnline);
    // Menus() gives access to the engine's own state, so the column can be made busy by hand
    // without playing an animation.
    eom.Menu(1).Busy = true;
    eom.engine.ReceiveRemoteChoice("ToMain");
    eom.engine.Update();
    // The word is turned into its action on arrival and kept through the update, ready for the
    // first update after the column is free.
    EXPECT_EQ(eom.engine.PendingRemoteChoice(), "ACT_TOMAIN");
    EXPECT_EQ(eom.Choice(1), "Nothing");
    eom.Menu(1).Busy = false;
    eom.engine.Update();
    EXPECT_EQ(eom.Choice(1), "ToMain");
}

TEST(OptionMenuEngineTwoPlayerEnd, ATimeOutSendsBothColumnsToTheMenuOrTheLobby) {
    for (const int inLobby : {0, 3}) {
        SCOPED_TRACE(inLobby);
        EndOfMatch eom(kOnline);
        eom.host.playersInLobby = inLobby;
        // Unlike a normal choice, this one word is applied to both columns in the same update. The
        // lobby count picks the destination: 0 players lead to the main menu, 3 to the lobby.
        eom.engine.ReceiveRemoteChoice("EOFTimeUp");
        eom.engine.Update();
        const char* expected = inLobby == 0 ? "ToMain" : "ToLobby";
        EXPECT_EQ(eom.Choice(0), expected);
        EXPECT_EQ(eom.Choice(1), expected);
        EXPECT_TRUE(eom.engine.PendingRemoteChoice().empty());
    }
}

TEST(OptionMenuEngineTwoPlayerEnd, ChoiceWordsBecomeActions) {
    // No update runs between the calls, so each new word replaces the pending one. A word that
    // already is an action, such as ACT_NEXTTUT, passes through unchanged.
    EndOfMatch two(kOnline);
    two.engine.ReceiveRemoteChoice("Reopened");
    EXPECT_EQ(two.engine.PendingRemoteChoice(), "ACT_REOPEN");
    two.engine.ReceiveRemoteChoice("ToLobby");
    EXPECT_EQ(two.engine.PendingRemoteChoice(), "ACT_TOLOBBY");
    two.engine.ReceiveRemoteChoice("ACT_NEXTTUT");
    EXPECT_EQ(two.engine.PendingRemoteChoice(), "ACT_NEXTTUT");

    // One column (a story's end): the words stay words, but for the lobby's.
    RecordingOptionHost host;
    host.files["endgamestory.ini"] = kEndOfMatch;
    OptionMenuEngine one(&host, OptionMenuEngine::OMT_STORY_LOSS_RESTART, "", "SLR");
    one.Init();
    ASSERT_EQ(one.Menus().size(), 1u);
    one.ReceiveRemoteChoice("Again");
    EXPECT_EQ(one.PendingRemoteChoice(), "Again");
    one.ReceiveRemoteChoice("ToLobby");
    EXPECT_EQ(one.PendingRemoteChoice(), "ACT_TOLOBBY");
}

TEST(OptionMenuEngineTwoPlayerEnd, TheAchievementsRowOpensThePlatformsPageOrSaysThereIsNone) {
    for (const bool platform : {true, false}) {
        SCOPED_TRACE(platform);
        RecordingOptionHost host;
        host.files["menu.ini"] = "Option:\nType: Advance\nText: A\nKeyword: ACT_ACHIEVEMENTS\n";
        host.viewAnimations = {"P1MenuIntro"};
        host.platformOverlay = platform;
        OptionMenuEngine engine(&host, OptionMenuEngine::OMT_MENU, "menu.ini", "M");
        engine.Init();
        engine.OnActivated();
        engine.OnActivationEnded();
        engine.OnAnimationEnded(host.played["P1MenuIntro"]);
        // Runs the action of the menu's single row directly, without going through the host's
        // input.
        engine.DoMenuAction(0, "");
        EXPECT_TRUE(host.Called("achievements"));
        // The platform is asked in both cases, and the dialog must appear exactly when it has no
        // page to open: absent for true, present for false.
        EXPECT_EQ(host.Called("adddialog NoSteam"), !platform);
    }
}

}  // namespace
