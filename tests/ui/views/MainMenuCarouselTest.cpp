/*
 * Drives the carousel without drawing it. Entries are rotated rather than a cursor moved, so the
 * tests watch both Active() and Entries()[0]; scrolls are checked through the names of the
 * animations they plan, and input through the command each frame yields. Calls on one menu build
 * on each other, because a running scroll, the intro flag and the last input change what the next
 * call returns.
 */
#include "ui/views/MainMenuCarousel.h"

#include <gtest/gtest.h>

namespace {

// Keeps only the names of kPlay commands, in plan order, so other operations in a plan do not
// affect the comparisons.
std::vector<std::string> Played(const std::vector<MainMenuCarousel::AnimCommand>& plan) {
    std::vector<std::string> names;
    for (const MainMenuCarousel::AnimCommand& c : plan) {
        if (c.op == MainMenuCarousel::AnimCommand::Op::kPlay) {
            names.push_back(c.name);
        }
    }
    return names;
}

}  // namespace

TEST(MainMenuCarousel, EntriesAndRotation) {
    MainMenuCarousel menu(false);
    ASSERT_EQ(menu.Entries().size(), 8u);
    EXPECT_EQ(menu.Active().action, "ACT_VS_SUB");
    MainMenuCarousel beta(true);
    ASSERT_EQ(beta.Entries().size(), 6u);
    EXPECT_EQ(beta.Active().action, "ACT_HELP_SUB");
    EXPECT_EQ(beta.SlotLabels(true)[6], " ");
    EXPECT_EQ(beta.SlotLabels(true)[7], " ");

    EXPECT_TRUE(menu.SetTo("ACT_SP_SUB"));
    EXPECT_EQ(menu.Active().label, "Single Player");
    EXPECT_EQ(menu.Active().header, "Textures/MainMenu/header_singleplayer01.png");
    const std::string before = menu.Entries()[0].action;
    EXPECT_FALSE(menu.SetTo("ACT_NOWHERE"));  // one full turn: back where it started
    EXPECT_EQ(menu.Entries()[0].action, before);
    menu.Shift(false);  // the entry above becomes active
    EXPECT_EQ(menu.Active().action, "ACT_EXTRAS_SUB");
    // The first step undoes the one above and returns to ACT_SP_SUB; the second moves on to
    // ACT_VS_SUB.
    menu.Shift(true);
    menu.Shift(true);
    EXPECT_EQ(menu.Active().action, "ACT_VS_SUB");

    EXPECT_EQ(MainMenuCarousel::SubscreenFile("ACT_VS_SUB"), "versusSTEAM.ini");
    EXPECT_EQ(MainMenuCarousel::SubscreenFile("ACT_EXIT"), "");
}

TEST(MainMenuCarousel, ScrollPlansPlayTheUnlockedVariants) {
    MainMenuCarousel menu(false);
    const std::vector<std::string> up = {"MenuFilmDown", "MenuDown0UU", "MenuCenterSwap",
                                         "Menu4DUU", "Menu8DU"};
    EXPECT_EQ(Played(menu.Scroll(+1)), up);
    EXPECT_TRUE(menu.ScrollPlaying());
    // A second scroll before the first ends resets the carousel first.
    const std::vector<std::string> down = {"MenuReset2",     "MenuFilmUp", "Menu0UpU",
                                           "MenuCenterSwap", "Menu4UpUU",  "MenuUp8UU"};
    EXPECT_EQ(Played(menu.Scroll(-1)), down);

    MainMenuCarousel intro(false);
    // During the intro a scroll only resets and does not count as playing, so the MenuReset2 in
    // the accept plan below comes from the intro and not from an unfinished scroll.
    intro.SetIntroPlaying(true);
    const std::vector<std::string> reset = {"MenuReset2"};
    EXPECT_EQ(Played(intro.Scroll(+1)), reset);
    EXPECT_FALSE(intro.ScrollPlaying());
    const std::vector<std::string> accept = {"MenuReset2", "MessageShow"};
    EXPECT_EQ(Played(intro.Scroll(0)), accept);

    const std::vector<std::string> rest = menu.RestAnimations();
    ASSERT_EQ(rest.size(), 9u);
    EXPECT_EQ(rest[0], "Menu0");
    EXPECT_EQ(rest[8], "ResetTitleU");
}

TEST(MainMenuCarousel, TopLevelInputOncePerPressAfterRelease) {
    using C = MainMenuCarousel::Command;
    MainMenuCarousel menu(false);
    struct Frame {
        bool held;
        bool accept;
        int vertical;
        bool locked;
        C expected;
    };
    // The frames run in order on one menu: a press counts only after a release, so frame 2 scrolls
    // up, frame 3 is dropped, and frame 5 scrolls down after the release in frame 4. The locked
    // frame 7 does not use up its press, so frame 8 accepts with no release between.
    const Frame frames[] = {
        {true, true, 0, false, C::kNone},  // still held from the title screen
        {false, false, 0, false, C::kNone}, {true, false, 1, false, C::kScrollUp},
        {true, false, -1, false, C::kNone},  // the frame after a direction is dropped
        {false, false, 0, false, C::kNone}, {true, false, -1, false, C::kScrollDown},
        {false, false, 0, false, C::kNone}, {true, true, 0, true, C::kNone},  // input locked
        {true, true, 0, false, C::kAccept},
    };
    int n = 0;
    for (const Frame& f : frames) {
        MainMenuCarousel::Input input;
        input.anyHeld = f.held;
        input.accept = f.accept;
        input.vertical = f.vertical;
        EXPECT_EQ(menu.ReadInput(input, f.locked), f.expected) << "frame " << n;
        ++n;
    }
}
