/*
 * Drives a fresh prompt through three frames per case and compares the step each Update returns:
 * configurations come on the first frame in all four cases, and the menu can open from the second.
 */
#include "ui/views/TitlePrompt.h"

#include <gtest/gtest.h>

TEST(TitlePrompt, ConfigurationsFirstThenInputOpensTheMenu) {
    using S = TitlePrompt::Step;
    struct Case {
        const char* name;
        bool bypass;
        bool input[3];
        bool invite[3];
        S expected[3];
    };
    // A press that opened the menu still yields kOpenMenu on a later frame without input, while an
    // invite yields it for its own frame alone.
    const Case cases[] = {
        {"held press on arrival",
         false,
         {true, true, false},
         {},
         {S::kApplyConfigs, S::kOpenMenu, S::kOpenMenu}},
        {"waits for a press",
         false,
         {false, false, true},
         {},
         {S::kApplyConfigs, S::kNone, S::kOpenMenu}},
        {"invite opens without a press",
         false,
         {false, false, false},
         {false, true, false},
         {S::kApplyConfigs, S::kOpenMenu, S::kNone}},
        {"bypass", true, {false, false, false}, {}, {S::kApplyConfigs, S::kOpenMenu, S::kOpenMenu}},
    };
    for (const Case& c : cases) {
        TitlePrompt title(c.bypass);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(title.Update(c.input[frame], c.invite[frame]), c.expected[frame])
                << c.name << " frame " << frame;
        }
    }
}
