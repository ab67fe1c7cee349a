/*
 * Runs the move list browser on made-up lists, with a reader function in place of files. Two
 * things are tracked together: the selection with the six-row window that follows it, and the
 * current character, whose list is shown after a switch. Update turns held or pressed buttons into
 * steps or an exit request, one frame per call, and its second argument says that the screen is
 * still opening.
 */
#include "ui/views/MoveListBrowser.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lists of `count` moves by file name; a file not listed is missing.
MoveListBrowser::ReadList Lists(std::map<std::string, int> counts) {
    // The map is captured by value, so the reader keeps working after Lists returns. A missing
    // file leaves `list` untouched, hence empty moves in the browser.
    return [counts](const std::string& file, MoveListFile::List* list) {
        const auto found = counts.find(file);
        if (found == counts.end()) {
            return;
        }
        list->title = file;
        for (int i = 0; i < found->second; ++i) {
            Move m;
            m.mName = "M" + std::to_string(i);
            m.mDescription = "D" + std::to_string(i);
            // Only the second move is indented; ClipboardText marks it with "(+) " in the last
            // test.
            m.mIndent = i == 1 ? 5 : 0;
            list->moves.push_back(m);
        }
    };
}

MoveListBrowser::Frame Down() {
    MoveListBrowser::Frame f;
    f.down = true;
    return f;
}

TEST(MoveListBrowser, TheSelectionWrapsAndTheWindowFollows) {
    MoveListBrowser b({"A"}, 0, Lists({{"movelist_A.ini", 10}}));
    // Down to index 6 shows 1..6; wrapping up from 0 shows 4..9; down from 9 shows 0..5.
    for (int i = 0; i < 6; ++i) {
        b.ChangeSelection(1);
    }
    EXPECT_EQ(b.Selected(), 6);
    EXPECT_EQ(b.TopIndex(), 1);
    for (int i = 0; i < 6; ++i) {
        b.ChangeSelection(-1);
    }
    EXPECT_EQ(b.TopIndex(), 0);
    b.ChangeSelection(-1);
    EXPECT_EQ(b.Selected(), 9);
    EXPECT_EQ(b.TopIndex(), 4);
    b.ChangeSelection(1);
    EXPECT_EQ(b.Selected(), 0);
    EXPECT_EQ(b.TopIndex(), 0);
    // Four moves fit in the six rows, so wrapping to the last one leaves the top at 0.
    MoveListBrowser small({"A"}, 0, Lists({{"movelist_A.ini", 4}}));
    small.ChangeSelection(-1);
    EXPECT_EQ(small.Selected(), 3);
    EXPECT_EQ(small.TopIndex(), 0);
}

TEST(MoveListBrowser, AHeldDirectionStepsOnFrames1And31ThenEveryFourth) {
    // Fifty moves leave room for the four steps without wrapping, so the selection ends at 4. Up
    // and down held together cancel out and it stays there.
    MoveListBrowser b({"A"}, 0, Lists({{"movelist_A.ini", 50}}));
    std::vector<int> steps;
    for (int f = 1; f <= 40; ++f) {
        if (b.Update(Down(), false)) {
            steps.push_back(f);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 31, 35, 39}));
    MoveListBrowser::Frame both;
    both.up = both.down = true;
    EXPECT_FALSE(b.Update(both, false));
    EXPECT_EQ(b.Selected(), 4);
    // A step waits while the screen opens and is taken after.
    MoveListBrowser opening({"A"}, 0, Lists({{"movelist_A.ini", 5}}));
    EXPECT_FALSE(opening.Update(Down(), true));
    EXPECT_TRUE(opening.Update(Down(), false));
    EXPECT_EQ(opening.Selected(), 1);
}

TEST(MoveListBrowser, ClosingAndSwitchingLists) {
    MoveListBrowser::Frame select;
    select.select = true;
    MoveListBrowser opening({"A"}, 0, Lists({{"movelist_A.ini", 3}}));
    // While the screen opens, select is ignored but confirm still exits, provided the list has
    // moves; "Nobody" has none, so confirm does nothing there.
    opening.Update(select, true);
    EXPECT_FALSE(opening.ExitRequested());
    opening.Update(select, false);
    EXPECT_TRUE(opening.ExitRequested());
    MoveListBrowser::Frame confirm;
    confirm.confirm = true;
    MoveListBrowser empty({"Nobody"}, 0, Lists({}));
    empty.Update(confirm, false);
    EXPECT_FALSE(empty.ExitRequested());
    MoveListBrowser filled({"A"}, 0, Lists({{"movelist_A.ini", 1}}));
    filled.Update(confirm, true);
    EXPECT_TRUE(filled.ExitRequested());

    // Browse-all skips entries no playable character has, both ways, and wraps.
    MoveListBrowser all(
        "movelist_B.ini", {"Universal", "Ghost", "A", "B"},
        Lists({{"movelist_Universal.ini", 2}, {"movelist_A.ini", 3}, {"movelist_B.ini", 4}}),
        [](const std::string& e) { return e == "A" || e == "B"; });
    EXPECT_EQ(all.List().moves.size(), 4u);
    all.ChangeSelection(2);
    // From B, the last entry, one step wraps to Universal and the selection returns from 2 to 0.
    // The next step passes over Ghost to A, and stepping back passes over it again. Universal is
    // visited although the predicate refuses it.
    all.ChangeCharacter(1);
    EXPECT_EQ(all.ListFile(), "movelist_Universal.ini");
    EXPECT_EQ(all.Selected(), 0);
    all.ChangeCharacter(1);
    EXPECT_EQ(all.ListFile(), "movelist_A.ini");
    all.ChangeCharacter(-1);
    EXPECT_EQ(all.ListFile(), "movelist_Universal.ini");

    // A team of three switches around; a lone fighter has nothing to switch to.
    MoveListBrowser team({"A", "B", "C"}, 2, Lists({{"movelist_A.ini", 1}}));
    // The index picks the starting fighter. C has no list, yet ListFile still names its file; one
    // step on from index 2 wraps to 0, and one back returns to 2.
    EXPECT_EQ(team.ListFile(), "movelist_C.ini");
    EXPECT_TRUE(team.List().moves.empty());
    team.ChangeCharacter(1);
    EXPECT_EQ(team.ListFile(), "movelist_A.ini");
    team.ChangeCharacter(-1);
    EXPECT_EQ(team.ListFile(), "movelist_C.ini");
    MoveListBrowser alone({"A"}, 0, Lists({{"movelist_A.ini", 3}}));
    EXPECT_FALSE(alone.Switches());

    MoveListBrowser clip({"A"}, 0, Lists({{"movelist_A.ini", 3}}));
    const auto localize = [](const std::string& key) { return "[" + key + "]"; };
    EXPECT_EQ(clip.ClipboardText(localize), "[M0]\n[D0]");
    clip.ChangeSelection(1);
    EXPECT_EQ(clip.ClipboardText(localize), "(+) [M1]\n[D1]");
}

}  // namespace
