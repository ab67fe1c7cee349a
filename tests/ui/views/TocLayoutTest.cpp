/*
 * Checks how shown nodes become columns and rows of a grid, where they land on screen, and which
 * part stays visible as the cursor moves. The layout tests give Build a flat node list, a lookup
 * that orders the columns, and the area as top, bottom, left and right; SetCursor then shifts the
 * window, so later readings depend on earlier calls. The last two tests use static searches over
 * ready-made columns, with a predicate telling which nodes are done.
 */
#include "ui/views/TocLayout.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Node = TocLayout::Node;

// Nodes of timeline `name` at the positions, as the helper lists shown nodes.
void Add(std::vector<Node>* nodes, const std::string& name, std::vector<int> positions) {
    for (int p : positions) {
        nodes->push_back(Node{name, p});
    }
}

// The map is captured by value, so the lookup stays valid after the argument is gone. Names it
// lacks give 0, so an empty map ranks the columns equally.
std::function<int(const std::string&)> Rows(std::map<std::string, int> rows) {
    return [rows](const std::string& name) { return rows.count(name) ? rows.at(name) : 0; };
}

TEST(TocLayout, ColumnsFollowRowIndexAndRowsCloseUpOverMissingPositions) {
    std::vector<Node> shown;
    Add(&shown, "Alpha", {0});
    Add(&shown, "Beta", {2});
    Add(&shown, "Gamma", {5});
    // Zeta is added last but has row index 0 against 1 for the others, so its column comes first.
    // It shares position 2 with Beta, which must not make a second row.
    Add(&shown, "Zeta", {2});
    TocLayout layout(TocLayout::Kind::Story);
    ASSERT_TRUE(layout.Build(shown, Rows({{"Alpha", 1}, {"Beta", 1}, {"Gamma", 1}, {"Zeta", 0}}),
                             {100, 700, 100, 900}));
    std::vector<std::string> order;
    for (const auto& column : layout.Columns()) {
        order.push_back(column.front().timelineName);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Zeta", "Alpha", "Beta", "Gamma"}));
    // Positions 0, 2 and 5 close up to rows 0, 1 and 2, so Gamma's node sits at y 260 rather than
    // 500.
    EXPECT_EQ(layout.RowOf(0), 0);
    EXPECT_EQ(layout.RowOf(2), 1);
    EXPECT_EQ(layout.RowOf(5), 2);
    EXPECT_EQ(layout.NodePosition(3, 0).y, 100 + 2 * 80);
    // An empty list makes Build return false and leaves the four earlier columns in place.
    EXPECT_FALSE(layout.Build({}, Rows({}), {}));
    EXPECT_EQ(layout.Columns().size(), 4u);
}

TEST(TocLayout, StoryColumnsDivideTheRightEdgeAndTheWindowKeepsItsSpan) {
    std::vector<Node> shown;
    Add(&shown, "A", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Add(&shown, "B", {0});
    Add(&shown, "C", {0});
    TocLayout layout(TocLayout::Kind::Story);
    // 240 high: three row steps, so the window holds four rows.
    ASSERT_TRUE(layout.Build(shown, Rows({}), {100, 340, 100, 900}));
    // The step is the right edge over columns plus one, 900 / 4 = 225, counted from the left edge:
    // 100 + 225 = 325, then 550 and 775. Dividing the width of 800 would give 300 instead.
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 0).x, 325);
    EXPECT_FLOAT_EQ(layout.NodePosition(1, 0).x, 550);
    EXPECT_FLOAT_EQ(layout.NodePosition(2, 0).x, 775);
    EXPECT_EQ(layout.LastVisiblePos(), 3);
    // The window moves only as far as needed: position 6 becomes its last row, giving 3 to 6, and
    // going back to 1 makes that the first row, giving 1 to 4.
    layout.SetCursor(0, 6);
    EXPECT_EQ(layout.FirstVisiblePos(), 3);
    EXPECT_EQ(layout.LastVisiblePos(), 6);
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 6).y, 100 + 3 * 80);
    layout.SetCursor(0, 1);
    EXPECT_EQ(layout.FirstVisiblePos(), 1);
    EXPECT_EQ(layout.LastVisiblePos(), 4);
    // The story grid never clips: a node above the window sits above the area.
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 0).y, 20);
    layout.SetContinueMode(true);
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 1).x, TocLayout::kHidden);
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 1).y, TocLayout::kHidden);
}

TEST(TocLayout, TrainingWindowsShowFourColumnsAndFiveRowsAroundTheCursor) {
    std::vector<Node> shown;
    Add(&shown, "C0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (const char* name : {"C1", "C2", "C3", "C4", "C5"}) {
        Add(&shown, name, {0});
    }
    TocLayout layout(TocLayout::Kind::Training);
    // 64 + 3 x 200 wide, 400 high: five rows.
    ASSERT_TRUE(layout.Build(shown, Rows({}), {100, 500, 0, 664}));
    EXPECT_FLOAT_EQ(layout.NodePosition(3, 0).x, 600);
    EXPECT_FLOAT_EQ(layout.NodePosition(4, 0).x, TocLayout::kHidden);
    EXPECT_FLOAT_EQ(layout.IconPosition(1).y, 16);
    EXPECT_EQ(layout.LastVisiblePos(), 4);
    // Column 3 is the last visible one, so choosing it scrolls by one and keeps a further column
    // in view beyond the cursor.
    layout.SetCursor(3, 0);
    EXPECT_EQ(layout.FirstVisibleColumn(), 1);
    EXPECT_EQ(layout.LastVisibleColumn(), 4);
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 0).x, TocLayout::kHidden);
    EXPECT_FLOAT_EQ(layout.NodePosition(1, 0).x, 0);
    layout.SetCursor(0, 0);
    EXPECT_EQ(layout.FirstVisibleColumn(), 0);
    // The window of five becomes 6 to 10, one past the last position 9, so the cursor sits on its
    // fourth row at y 340.
    layout.SetCursor(0, 9);
    EXPECT_EQ(layout.FirstVisiblePos(), 6);
    EXPECT_EQ(layout.LastVisiblePos(), 10);
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 9).y, 100 + 3 * 80);
    // Rows above the window are clipped away.
    EXPECT_FLOAT_EQ(layout.NodePosition(0, 2).y, TocLayout::kHidden);
}

TEST(TocLayout, AnAreaShorterThanARowShowsOneStoryRowOrEveryTrainingRow) {
    std::vector<Node> shown;
    Add(&shown, "A", {0, 1, 2});
    TocLayout story(TocLayout::Kind::Story);
    ASSERT_TRUE(story.Build(shown, Rows({}), {100, 150, 0, 800}));
    EXPECT_EQ(story.LastVisiblePos(), 0);
    TocLayout training(TocLayout::Kind::Training);
    ASSERT_TRUE(training.Build(shown, Rows({}), {100, 150, 0, 800}));
    EXPECT_EQ(training.LastVisiblePos(), 2);
}

TEST(TocLayout, TheNextNodeToPlayFollowsTheCurrentOneAndWrapsToTheStart) {
    const std::vector<std::vector<Node>> columns = {
        {{"A", 0}, {"A", 1}},
        {{"B", 0}},
        {{"C", 0}, {"C", 1}, {"C", 2}, {"C", 3}, {"C", 4}, {"C", 5}},
        {{"D", 0}},
    };
    struct Case {
        std::vector<Node> open;
        int column, node;
        bool found;
        int nextColumn, nextNode;
    };
    // The search goes from C3 down its own column, then through later columns, then wraps: with C5
    // and D0 open it picks C5, and with A1 alone it returns to column 0. C3 itself is found when
    // it is the only open node.
    const Case cases[] = {
        {{{"C", 5}, {"D", 0}}, 2, 3, true, 2, 5},
        {{{"A", 1}}, 2, 3, true, 0, 1},
        {{{"C", 3}}, 2, 3, true, 2, 3},
        {{}, 2, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        int column = -1, node = -1;
        const bool found = TocLayout::NextToPlay(
            columns, c.column, c.node,
            [&c](const Node& n) {
                for (const Node& open : c.open) {
                    if (open == n) {
                        return false;
                    }
                }
                return true;
            },
            &column, &node);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(column, c.nextColumn);
            EXPECT_EQ(node, c.nextNode);
        }
    }
}

TEST(TocLayout, TheTrialsAchievementNeedsEveryNodeOfTheFirstColumnsDone) {
    // Columns of two nodes each, "T0" to "T14"; `undone` names nodes that do not count as a
    // completed fight (not done, or not a fight at all).
    struct Case {
        int columns;
        std::vector<Node> undone;
        bool complete;
    };
    // Names count from zero, so T13 lies in the fourteenth column and still blocks completion.
    // Thirteen finished columns are too few.
    const Case cases[] = {
        {14, {}, true},  {15, {{"T14", 1}}, true},  // a column past the fourteenth is not looked at
        {13, {}, false}, {14, {{"T13", 1}}, false}, {14, {{"T0", 0}}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Node>> columns;
        for (int i = 0; i < c.columns; ++i) {
            const std::string name = "T" + std::to_string(i);
            columns.push_back({{name, 0}, {name, 1}});
        }
        const bool complete = TocLayout::LeadingColumnsComplete(
            columns, TocLayout::kTrialColumnsForAchievement, [&c](const Node& n) {
                for (const Node& undone : c.undone) {
                    if (undone == n) {
                        return false;
                    }
                }
                return true;
            });
        EXPECT_EQ(complete, c.complete) << c.columns << " columns";
    }
}

}  // namespace
