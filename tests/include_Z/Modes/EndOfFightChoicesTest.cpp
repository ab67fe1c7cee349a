/*
 * Follows the menu after a fight from the words it sends to the one outcome both players get. Take
 * turns a player's word and the facts of the match into a made choice, BothMade tells when nothing
 * more is awaited, and Resolve merges the two choices. The static helpers QuitShortcut and
 * RestartMenu answer from the lobby's state alone, without a choices object. A choice once made
 * stays until the word "Reopened" clears it, so the order of Take calls matters.
 */
#include "include_Z/Modes/EndOfFightChoices.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using C = EndOfFightChoices;

TEST(EndOfFightChoicesTest, WordsAndValuesMapBothWays) {
    // Relies on the enum values from kAgain to kToLobby being consecutive. Numbers outside it give
    // an empty word.
    for (int32_t c = C::kAgain; c <= C::kToLobby; ++c) {
        EXPECT_EQ(C::EoFStringToChoiceNum(C::EoFChoiceNumToString(c)), c);
    }
    EXPECT_EQ(C::EoFChoiceNumToString(-1), "");
    EXPECT_EQ(C::EoFChoiceNumToString(7), "");
    // Words are matched with their case, and "Reopened" is an instruction to the menu, not a
    // choice, so it has no number.
    EXPECT_EQ(C::EoFStringToChoiceNum("again"), C::kNone);
    EXPECT_EQ(C::EoFStringToChoiceNum("Reopened"), C::kNone);
}

TEST(EndOfFightChoicesTest, PairsResolveToOneResult) {
    struct Case {
        std::string p1, p2;
        bool versus;
        C::EoFChoice result;
        bool rematch;
        bool keepsMusic;  // on a fixed stage
    };
    // ToMain from either player settles the match for both and is the pair that resolves to
    // kChangeCharacter without a rematch. PlayRecording wins over Again but loses to ChangeStage,
    // and SaveRecording counts as Again once the replay is saved. The music goes on only in the
    // rows that resolve to kAgain.
    const std::vector<Case> cases = {
        {"Again", "Again", true, C::kAgain, true, true},
        {"ToMain", "", true, C::kChangeCharacter, false, false},
        {"", "ToMain", true, C::kChangeCharacter, false, false},
        {"ChangeStage", "PlayRecording", true, C::kChangeCharacter, true, false},
        {"PlayRecording", "Again", true, C::kPlayRecording, true, false},
        {"SaveRecording", "Again", true, C::kAgain, true, true},
        {"ChangeCharacter", "", false, C::kChangeCharacter, true, false},
        {"", "PlayRecording", false, C::kPlayRecording, true, false},
        {"ToLobby", "", true, C::kToLobby, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p1 + " / " + c.p2);
        C choices;
        C::Facts facts;
        // Without this flag one player's word is enough, as in the rows where the other side is
        // empty.
        facts.eachPlayerChooses = c.versus;
        facts.canSaveReplay = true;
        // Saving is not done by Take itself; it only reports the wish in the returned effects.
        const C::Effects e1 = choices.Take(0, c.p1, facts);
        choices.Take(1, c.p2, facts);
        EXPECT_EQ(e1.saveReplay, c.p1 == "SaveRecording");
        ASSERT_TRUE(choices.BothMade());
        const C::Result r = choices.Resolve();
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.rematch, c.rematch);
        EXPECT_EQ(choices.KeepsMusic(false), c.keepsMusic);
        EXPECT_FALSE(choices.KeepsMusic(true)) << "a random stage stops the music";
    }
}

TEST(EndOfFightChoicesTest, VersusWaitsForBothAndAReopenedMenuChoosesAgain) {
    C choices;
    C::Facts versus;
    versus.eachPlayerChooses = true;
    choices.Take(0, "Again", versus);
    // "Nothing" leaves the second player undecided here; with a lost tournament pad the same word
    // counts as a choice.
    choices.Take(1, "Nothing", versus);
    EXPECT_FALSE(choices.BothMade());
    // A made choice is kept whatever the option says, until the menu is reopened.
    choices.Take(0, "ToMain", versus);
    EXPECT_EQ(choices.mCursor[0], C::kAgain);
    // Clears the made flag, so the PlayRecording that follows is accepted where ToMain was
    // refused.
    choices.Take(0, "Reopened", versus);
    EXPECT_FALSE(choices.mMade[0]);
    choices.Take(0, "PlayRecording", versus);
    choices.Take(1, "Again", versus);
    ASSERT_TRUE(choices.BothMade());
    EXPECT_EQ(choices.Resolve().result, C::kPlayRecording);

    C unsaved;
    // These facts leave canSaveReplay at its default, unlike the pairs test, which sets it.
    const C::Effects effects = unsaved.Take(0, "SaveRecording", versus);
    EXPECT_FALSE(effects.saveReplay) << "nothing to save: it counts as a rematch";
    EXPECT_EQ(unsaved.mCursor[0], C::kAgain);
    EXPECT_TRUE(unsaved.mMade[0]);
}

TEST(EndOfFightChoicesTest, TheQuitShortcutSendsLobbyPlayersBackToTheLobby) {
    const struct {
        // `open` tells whose menu still waits for a choice, and only those players get a word. A
        // lobby pair is sent back one by one, but a third member, a missing opponent or a quarters
        // lobby sends both at once. With both menus closed nothing happens, even in a lobby of
        // three.
        std::array<bool, 2> open;
        int inLobby;
        bool opponent;
        bool quarters;
        std::array<std::string, 2> words;
        bool both;
    } cases[] = {
        {{{true, true}}, 0, false, false, {{"ToMain", "ToMain"}}, false},
        {{{true, true}}, 2, true, false, {{"ToLobby", "ToLobby"}}, false},
        // A quarters lobby of two: player 1's test fails, so both go back at once.
        {{{true, true}}, 2, true, true, {{"ToLobby", "ToLobby"}}, true},
        {{{true, true}}, 3, true, false, {{"ToLobby", "ToLobby"}}, true},
        {{{true, true}}, 2, false, false, {{"ToLobby", "ToLobby"}}, true},
        // A choice already made stands.
        {{{false, true}}, 0, false, false, {{"", "ToMain"}}, false},
        {{{true, false}}, 2, true, false, {{"ToLobby", ""}}, false},
        {{{false, false}}, 3, true, false, {{"", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inLobby) + (c.opponent ? " opponent" : "") +
                     (c.quarters ? " quarters" : "") + (c.open[0] ? " p1" : "") +
                     (c.open[1] ? " p2" : ""));
        const C::Shortcut s = C::QuitShortcut(c.open, c.inLobby, c.opponent, c.quarters);
        EXPECT_EQ(s.words, c.words);
        EXPECT_EQ(s.bothToLobby, c.both);
    }
    C choices;
    // Counts as a choice for both players without any Take call, and sets a flag of its own beside
    // the kToLobby result.
    choices.ForceLobbyRestart();
    EXPECT_TRUE(choices.BothMade());
    EXPECT_TRUE(choices.mLobbyRestart);
    EXPECT_EQ(choices.Resolve().result, C::kToLobby);
}

// Outside a lobby the quick restart (the trial's own after a trial), a lobby pair its lobby
// restart, and any other lobby no menu at all.
TEST(EndOfFightChoicesTest, TheRestartMenuFollowsTheLobby) {
    // A trial replaces the menu's name only where there would be a menu: a lobby pair gets
    // TrainingRestart instead of LobbyRestart, but a lobby of three stays without one.
    const struct {
        bool trials;
        int inLobby;
        bool opponent;
        bool quarters;
        std::string menu;
    } cases[] = {
        {false, 0, false, false, "QuickRestart"},
        {true, 0, false, false, "TrainingRestart"},
        {false, 2, true, false, "LobbyRestart"},
        {true, 2, true, false, "TrainingRestart"},
        {false, 2, true, true, ""},
        {false, 2, false, false, ""},
        {false, 3, true, false, ""},
        {true, 3, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inLobby) + (c.trials ? " trials" : "") +
                     (c.opponent ? " opponent" : "") + (c.quarters ? " quarters" : ""));
        EXPECT_EQ(C::RestartMenu(c.trials, c.inLobby, c.opponent, c.quarters), c.menu);
    }
}

TEST(EndOfFightChoicesTest, ALostTournamentPadSendsThePlayersToTheMainMenuUnlessTheyRematch) {
    C::Facts lost;
    lost.eachPlayerChooses = true;
    lost.tournamentPadLost = true;
    C nothing;
    // The word that made no choice before is turned into kToMain by the lost pad.
    nothing.Take(0, "Nothing", lost);
    EXPECT_TRUE(nothing.mMade[0]);
    EXPECT_EQ(nothing.mCursor[0], C::kToMain);
    EXPECT_TRUE(nothing.BothMade()) << "the main menu decides for both";
    C again;
    // An explicit rematch is kept in spite of the lost pad, and it decides nothing for the other
    // player, who is still to choose.
    again.Take(1, "Again", lost);
    EXPECT_EQ(again.mCursor[1], C::kAgain);
    EXPECT_FALSE(again.mMade[0]);
}

}  // namespace
