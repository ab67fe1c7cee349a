/*
 * Checks the texts shown after a round or match: header and footer by result reason, the pictures
 * and animations for a perfect win, and the win count labels. ForRound takes the reason first,
 * which names the winner, and then looks up that player's life and perfect flag. The other tests
 * cover missing life entries, unknown reasons and tournament labels.
 */
#include "ui/views/HudMatchTexts.h"

#include <gtest/gtest.h>

TEST(HudMatchTexts, RoundResultTextsByReasonAndWinnerLife) {
    struct Case {
        int reason;
        int life;
        bool perfectWinner;
        const char* header;
        const char* footer;
    };
    // Each footer starts at the life in its name: 75 gives WinnerLife75 while 74 drops to
    // WinnerLife50, and 9 falls to WinnerLife1. A perfect win overrides this, so a life of 30
    // still gives WinnerLife100. Time-outs and draws ignore life.
    const Case cases[] = {
        {1, 0, false, "P1WinByTO", "TimeOut"},   {2, 0, false, "P2WinByTO", "TimeOut"},
        {3, 0, false, "DrawTop", "Draw"},        {6, 0, false, "DoubleKOTop", "DoubleKO"},
        {4, 75, false, "P1Win", "WinnerLife75"}, {4, 74, false, "P1Win", "WinnerLife50"},
        {4, 50, false, "P1Win", "WinnerLife50"}, {4, 49, false, "P1Win", "WinnerLife35"},
        {5, 35, false, "P2Win", "WinnerLife35"}, {5, 34, false, "P2Win", "WinnerLife25"},
        {5, 25, false, "P2Win", "WinnerLife25"}, {5, 24, false, "P2Win", "WinnerLife10"},
        {5, 10, false, "P2Win", "WinnerLife10"}, {5, 9, false, "P2Win", "WinnerLife1"},
        {4, 30, true, "P1Win", "WinnerLife100"}, {5, 100, true, "P2Win", "WinnerLife100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.reason << " " << c.life);
        const bool p1Wins = c.reason == 4;
        // Index 0 is player one. The loser's flag stays false here; the next test sets it.
        const bool perfect[2] = {p1Wins && c.perfectWinner, !p1Wins && c.perfectWinner};
        // The loser's entry must not be read.
        const std::map<std::string, int> lives = {{p1Wins ? "P1_WIN_KO" : "P2_WIN_KO", c.life},
                                                  {p1Wins ? "P2_WIN_KO" : "P1_WIN_KO", 99}};
        const HudMatchTexts::RoundResult r = HudMatchTexts::ForRound(c.reason, lives, perfect);
        EXPECT_TRUE(r.known);
        EXPECT_EQ(r.header, c.header);
        EXPECT_EQ(r.footer, c.footer);
        EXPECT_EQ(r.perfect, c.perfectWinner);
    }
}

TEST(HudMatchTexts, PerfectOnlyCountsForTheWinnerAndUnknownReasonsChangeNothing) {
    // Reason 4 makes player one the winner, so the flag at index 1 is the loser's and the footer
    // comes from the life of 80.
    const bool loserPerfect[2] = {false, true};
    const HudMatchTexts::RoundResult r =
        HudMatchTexts::ForRound(4, {{"P1_WIN_KO", 80}}, loserPerfect);
    EXPECT_FALSE(r.perfect);
    EXPECT_EQ(r.footer, "WinnerLife75");
    EXPECT_STREQ(HudMatchTexts::FightWinAnimation(r.perfect), "Fight Win Animation");
    EXPECT_STREQ(HudMatchTexts::FightWinAnimation(true), "Fight Win Animation Perfect");
    EXPECT_STREQ(HudMatchTexts::HeaderPicture(true), "Textures/Posthud/posthud_pefect_large01.png");
    // A missing life entry counts as no life left.
    EXPECT_EQ(HudMatchTexts::ForRound(5, {}, loserPerfect + 0).footer, "WinnerLife100");
    const bool none[2] = {false, false};
    // With no perfect flag the missing entry does decide, giving the lowest footer.
    EXPECT_EQ(HudMatchTexts::ForRound(5, {}, none).footer, "WinnerLife1");
    for (int reason : {0, 7, -1}) {
        EXPECT_FALSE(HudMatchTexts::ForRound(reason, {}, none).known) << reason;
    }
}

TEST(HudMatchTexts, WinCountLabels) {
    struct Case {
        bool leader;
        int won;
        bool star;
        bool tournament;
        bool formatted;
        const char* text;
    };
    // The {1} stays in the text for the caller to fill in when formatted is true. No wins, or a
    // tournament, give a single space whatever the other flags say.
    const Case cases[] = {
        {false, 1, true, false, true, "* {1} Win *"},
        {false, 2, false, false, true, "{1} Wins"},
        {true, 3, true, false, true, "LEADER * {1} Wins *"},
        {true, 0, false, false, false, " "},
        {false, 0, true, false, false, " "},
        {true, 4, false, true, false, " "},
        {false, 4, true, true, false, " "},
    };
    for (const Case& c : cases) {
        const HudMatchTexts::WinCount w =
            HudMatchTexts::ForWinCount(c.leader, c.won, c.star, c.tournament);
        EXPECT_EQ(w.formatted, c.formatted) << c.text;
        EXPECT_EQ(w.text, c.text);
    }
}
