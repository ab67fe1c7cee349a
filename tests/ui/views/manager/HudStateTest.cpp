#include "ui/views/manager/HudState.h"

#include <gtest/gtest.h>

TEST(HudState, MemberOrderSwapsAssistsWhenTheFirstIsGone) {
    using A = std::array<int32_t, 6>;
    using B = std::array<bool, 6>;
    const A order = {0, 1, 2, 3, 4, 5};
    const struct {
        B present;
        B alive;
        A slots;
    } cases[] = {
        {{true, true, true, true, true, true},
         {true, true, true, true, true, true},
         {0, 1, 2, 3, 4, 5}},
        // Side 1's first assist knocked out: the second moves up; side 2's first is absent.
        {{true, true, true, true, false, true},
         {true, false, true, true, false, true},
         {0, 2, 1, 3, 5, -1}},
        // Both gone: nothing to swap with.
        {{true, true, false, true, false, false},
         {true, false, false, true, false, false},
         {0, 1, -1, 3, -1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HudState::MemberOrder(order, c.present, c.alive), c.slots);
    }
    // The order table moves characters between positions (a tag-in).
    EXPECT_EQ(HudState::MemberOrder({1, 0, 2, 3, 4, 5}, B{true, true, true, true, true, true},
                                    B{true, true, true, true, true, true}),
              (A{1, 0, 2, 3, 4, 5}));
}

TEST(HudState, LifeFraction) {
    HudMember m;
    m.life = 500.0f;
    m.maxLife = 1000.0f;
    EXPECT_FLOAT_EQ(m.LifeFraction(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(m.LifeFraction(0.5f), 0.25f);
    m.life = -10.0f;
    EXPECT_FLOAT_EQ(m.LifeFraction(1.0f), 0.0f);
    m.maxLife = 0.0f;
    EXPECT_FLOAT_EQ(m.LifeFraction(1.0f), 0.0f);
}
