/*
 * Checks the option menu's small building blocks: the label slots made for a number of choices,
 * the state of a default entry, and the return to a submenu from a saved stack. The cases call
 * these directly, without a menu engine or a host.
 */
#include "ui/views/Options/Option.h"

#include <gtest/gtest.h>

#include "ui/views/Options/PlayerMenuData.h"

namespace {

TEST(Option, ChoiceSlotsFollowTheNumberOfChoices) {
    const struct {
        size_t choices;
        std::vector<std::string> labels;
    } cases[] = {
        {0, {}},
        {1, {"ChoiceTxt2"}},
        {2, {"ChoiceTxt1", "ChoiceTxt3"}},
        {3, {"ChoiceTxt1", "ChoiceTxt2", "ChoiceTxt3"}},
        {4, {}},
    };
    for (const auto& c : cases) {
        const std::vector<ConfirmData> slots =
            set_choice_data(std::vector<std::string>(c.choices, "x"));
        ASSERT_EQ(slots.size(), c.labels.size()) << c.choices;
        for (size_t i = 0; i < slots.size(); ++i) {
            // "ChoiceTxt" has nine letters, so substr(9) leaves the slot's digit: "ChoiceTxt2"
            // gives "2", and the animations must be "ConfirmSelect2" and "ConfirmDeselect2".
            const std::string digit = c.labels[i].substr(9);
            EXPECT_EQ(slots[i].label, c.labels[i]);
            EXPECT_EQ(slots[i].selectAnimation, "ConfirmSelect" + digit);
            EXPECT_EQ(slots[i].deselectAnimation, "ConfirmDeselect" + digit);
        }
    }
}

TEST(Option, AFreshEntryDoesNothingAndHasNoChoice) {
    const Option option;
    EXPECT_EQ(option.keyword, "ACT_NOTHING");
    EXPECT_TRUE(option.choices.empty());
    EXPECT_EQ(option.choiceIndex, -1);
    EXPECT_EQ(option.CurrentChoice(), "");
}

TEST(Option, ASavedStackReopensTheSubmenuWithItsCursorVisible) {
    PlayerMenuData menu;
    menu.VisibleRows = 8;
    PlayerMenuData::MenuStackType saved = {{2, "pausemenutr.ini"}, {10, "trainingoptInGame.ini"}};
    EXPECT_EQ(menu.GetTrModeMenustackIni(&saved), "trainingoptInGame.ini");
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(menu.Selection, 10);
    // With 8 visible rows, row 10 is the last one in view when the top is 10 - 8 + 1 = 3.
    EXPECT_EQ(menu.ScrollTop, 3);
    // The last saved pair was opened; the one below it moves to the menu's own stack.
    ASSERT_EQ(menu.MenuStack.size(), 1u);
    EXPECT_EQ(menu.MenuStack[0].second, "pausemenutr.ini");

    PlayerMenuData::MenuStackType empty;
    EXPECT_EQ(menu.GetTrModeMenustackIni(&empty), "");
}

}  // namespace
