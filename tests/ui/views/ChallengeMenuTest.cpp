/*
 * Drives a ChallengeMenu frame by frame with made-up pad input and checks what Step returns and
 * which challenge ends up selected. Each case builds its own menus from a small list, since the
 * menu carries the selection, the challenge statuses and the held-input count from one call to the
 * next. Statuses come from a saved flag string or a last result, and then decide the remark keys
 * and the flags written back. The panel case needs no frames: it turns one challenge into labels
 * and a summary.
 */
#include "ui/views/ChallengeMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Entry i is named "C" plus i and carries i as its challengeIndex, so list position and index
// agree. A count of 0 gives an empty list.
std::vector<ChallengeData> Challenges(int count) {
    std::vector<ChallengeData> list(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list[static_cast<size_t>(i)].name = "C" + std::to_string(i);
        list[static_cast<size_t>(i)].challengeIndex = i;
    }
    return list;
}

// Player 1 holds `direction` for `frames` frames; the frames (1-based) on which it paged.
std::vector<int> Hold(ChallengeMenu* menu, int direction, int frames) {
    std::vector<int> paged;
    for (int f = 1; f <= frames; ++f) {
        // Built anew for each frame, so player 1's direction is the only field set. Any action
        // Step returns can then only come from that direction, which is why a non-empty answer
        // counts as a page.
        ChallengeMenu::PlayerInput in[2];
        in[0].direction = direction;
        if (!menu->Step(in).empty()) {
            paged.push_back(f);
        }
    }
    return paged;
}

// Frame 1 pages, the next page waits 35 frames (1 + 35 = 36), then one follows every 5: 41 and 46.
// The hold of 46 frames ends exactly on the third repeat.
TEST(ChallengeMenu, AHeldDirectionPagesAtOnceThenAfter35FramesThenEveryFive) {
    ChallengeMenu menu(Challenges(3));
    const std::vector<int> paged = Hold(&menu, 0, 46);
    EXPECT_EQ(paged, (std::vector<int>{1, 36, 41, 46}));
    // Past 225 held frames the count goes on from 31 and keeps the rhythm.
    ChallengeMenu longer(Challenges(3));
    const std::vector<int> all = Hold(&longer, 0, 240);
    // With fewer than three pages the loop below would check little or nothing and still pass. It
    // starts at 2 because the first gap, from 1 to 36, is the long one.
    ASSERT_GE(all.size(), 3u);
    for (size_t i = 2; i < all.size(); ++i) {
        EXPECT_EQ(all[i] - all[i - 1], 5) << all[i];
    }
    // Up, down and diagonals count as held but never page.
    ChallengeMenu other(Challenges(3));
    EXPECT_TRUE(Hold(&other, 2, 50).empty());
}

// Player 2's 4 steps back from challenge 0 to 3, the last of four. The 8 that follows leaves the
// selection alone, and player 1's 0 steps forward from 3 to 0, so either pad can page.
TEST(ChallengeMenu, PagingWrapsAndCancelWinsOverAccept) {
    ChallengeMenu menu(Challenges(4));
    ChallengeMenu::PlayerInput in[2];
    in[1].direction = 4;
    menu.Step(in);
    EXPECT_EQ(menu.Selected(), 3);
    in[1].direction = 8;
    menu.Step(in);
    in[0].direction = 0;
    menu.Step(in);
    EXPECT_EQ(menu.Selected(), 0);
    ChallengeMenu::PlayerInput both[2];
    both[0].accept = true;
    both[0].cancel = true;
    EXPECT_EQ(menu.Step(both), std::vector<ChallengeMenu::Action>{ChallengeMenu::Action::Leave});
    // Held buttons count once.
    EXPECT_TRUE(menu.Step(both).empty());
    // With no challenge to start, accept must yield no action at all.
    ChallengeMenu empty({});
    ChallengeMenu::PlayerInput accept[2];
    accept[0].accept = true;
    EXPECT_TRUE(empty.Step(accept).empty());
}

// menuState reads 2 for a challenge not yet tried, 1 for a lost one and 0 for a cleared one.
// LoadBeaten answers true here only when the flags clear the whole list.
TEST(ChallengeMenu, BeatenFlagsLastResultsAndRemarks) {
    ChallengeMenu menu(Challenges(3));
    EXPECT_FALSE(menu.LoadBeaten("1"));  // another length counts as no flags
    EXPECT_EQ(menu.Challenges()[0].menuState, 2);
    // 3 + 252 makes the 255 characters that LoadBeaten accepts. Of the list's three challenges
    // only index 1 is flagged as cleared.
    const std::string saved = "010" + std::string(252, '1');
    EXPECT_FALSE(menu.LoadBeaten(saved));
    EXPECT_EQ(menu.Challenges()[1].menuState, 0);
    menu.TakeLastResult(2, 1);
    EXPECT_EQ(menu.Selected(), 2);
    EXPECT_EQ(menu.Challenges()[2].menuState, 1);
    EXPECT_EQ(menu.RemarkKey(4), "ZorrelLost4");
    menu.TakeLastResult(1, 1);  // a cleared challenge stays cleared
    EXPECT_EQ(menu.Challenges()[1].menuState, 0);
    EXPECT_EQ(menu.RemarkKey(7), "ZorrelCleared7");
    // Index 9 is past the three challenges, so the result is dropped and the selection stays at 1.
    menu.TakeLastResult(9, 1);
    EXPECT_EQ(menu.Selected(), 1);
    // Flags past the list are kept; the list's own follow the statuses.
    EXPECT_EQ(menu.BeatenFlags(saved), "010" + std::string(252, '1'));
    // An empty list gives an empty string back, not the saved flags.
    EXPECT_EQ(ChallengeMenu({}).BeatenFlags(saved), "");
    ChallengeMenu all(Challenges(2));
    EXPECT_FALSE(all.AllCleared());
    EXPECT_TRUE(all.LoadBeaten(std::string(255, '1')));
    EXPECT_TRUE(all.AllCleared());
    all.TakeLastResult(0, 1);  // a failed retry of a cleared challenge leaves it cleared
    EXPECT_TRUE(all.AllCleared());
    EXPECT_FALSE(menu.AllCleared());
    EXPECT_FALSE(ChallengeMenu({}).AllCleared());

    int draws = 0;
    // The draw is repeated while it equals the last remark, 3, so the fourth draw, 5, is taken. A
    // source that can only give 3 must still end, with the repeat accepted.
    const std::vector<int> sequence = {3, 3, 3, 5};
    EXPECT_EQ(ChallengeMenu::NextRemarkNumber(3, [&] { return sequence[draws++]; }), 5);
    EXPECT_EQ(ChallengeMenu::NextRemarkNumber(3, [] { return 3; }), 3);
}

TEST(ChallengeMenu, ThePanelTextsFollowTheChallenge) {
    std::vector<ChallengeData> list = Challenges(12);
    ChallengeData& c = list[0];
    c.winCondition = "SURVIVAL";
    c.timeLimit = -1;
    c.playerHealth = 0.5f;
    c.playerMeter = 500.0f;
    // In hold mode 500 reads as infinite, while the enemy's 300 reads as three bars held.
    c.playerMeterMode = ChallengeData::kModeHold;
    c.enemyHealth = 1.0f;
    c.enemyMeter = 300.0f;
    c.enemyMeterMode = ChallengeData::kModeHold;
    c.playerPicksTeam = true;
    // The first number indexes the name list given to PanelTexts: 1 is Lioth and 0 is Brasca, so
    // the label keeps the team's order, not the name list's.
    c.enemyTeam = {ChalCharaInfo{1, -1, ""}, ChalCharaInfo{0, -1, ""}};
    c.playerLockedTags = {"None"};
    c.enemyLockedTags = {"Jump", "Dash"};
    ChallengeMenu menu(list);
    // L puts looked-up keys in angle brackets and F joins the format and its arguments with bars,
    // so each expected text shows which parts were looked up and in what order they were passed.
    const auto L = [](const std::string& key) { return "<" + key + ">"; };
    const auto F = [](const std::string& key, const std::vector<std::string>& args) {
        std::string out = key;
        for (const std::string& a : args) {
            out += "|" + a;
        }
        return out;
    };
    const ChallengeMenu::Panel panel = menu.PanelTexts({"Brasca", "Lioth"}, L, F);
    const auto& t = panel.labels;
    EXPECT_EQ(t.at("Challenge_Number_TXT"), "{1}/{2}|1|12");
    EXPECT_EQ(t.at("Challenger_Parameters_TXT"), "SuccessCond {1} {2}|<TIME>|<Meter_Infinite>");
    EXPECT_EQ(t.at("Player_Team_TXT"), "PlayerTeam: {1}|<AnyChar>");
    EXPECT_EQ(t.at("Enemy_Team_TXT"), "EnemyTeam: {1} {2}|<Lioth>|<Brasca>");
    EXPECT_EQ(t.at("Health_Column_01"), "<Health_50>");
    EXPECT_EQ(t.at("Meter_Column_01"), "<Meter_Infinite>");
    EXPECT_EQ(t.at("Meter_Column_02"), "<Meter_3_Hold>");
    EXPECT_EQ(t.at("Locked_Column_01"), "<Locked_None>");
    EXPECT_EQ(t.at("Locked_Column_02"), "MultiString {1} {2}|<Locked_Jump>|<Locked_Dash>");
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(panel.summary.rfind("Challenge 1: ", 0), 0u);
    EXPECT_NE(panel.summary.find("Player health: <Health_50>"), std::string::npos);
    // The summary leaves out what does not restrict the fight: full enemy health, a free choice of
    // team and a lock list of "None".
    EXPECT_EQ(panel.summary.find("Enemy health"), std::string::npos);
    EXPECT_EQ(panel.summary.find("PlayerTeam"), std::string::npos);
    EXPECT_EQ(panel.summary.find("Player locked"), std::string::npos);
    EXPECT_NE(panel.summary.find("Enemy locked actions: MultiString"), std::string::npos);
}

}  // namespace
