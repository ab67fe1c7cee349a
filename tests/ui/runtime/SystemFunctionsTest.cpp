/*
 * Runs two pure functions over tables of inputs and compares their results with values worked out
 * by hand. One table bends a blend factor by curve type and strength; the other moves a rectangle
 * and its centre within a 1000 by 500 parent. ComputeAnchoredRectangle changes its rectangle and
 * centre arguments in place, so the second test works on copies and leaves the table as it was.
 */
#include "ui/runtime/SystemFunctions.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The full-strength curves are fifth powers. Type 3 joins two halves at 0.5: t = 0.25 is doubled
// to 0.5, raised to 0.03125 and halved to 0.015625, and t = 0.75 gives the mirrored 0.984375.
TEST(SystemFunctions, EasesByTypeAndAmount) {
    struct Case {
        float t;
        uint32_t type;
        int32_t amount;
        float expected;
    };
    const Case cases[] = {
        {0.25f, 1, 100, std::pow(0.25f, 5.0f)},
        {0.75f, 3, 0, 0.75f},
        {0.5f, 3, 50, 0.5f},
        {0.4f, 0, 100, 0.4f},
        {0.5f, 2, 100, 1.0f - std::pow(0.5f, 5.0f)},
        {0.25f, 1, 250, std::pow(0.25f, 5.0f)},  // amount clamped to 100
        {0.25f, 3, 100, std::pow(0.5f, 5.0f) * 0.5f},
        {0.75f, 3, 100, (1.0f - std::pow(0.5f, 5.0f)) * 0.5f + 0.5f},
        {0.3f, 1, -40, 0.3f},  // a negative amount clamps to 0: linear
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Dodov::CalculateEase(c.t, c.type, c.amount), c.expected)
            << c.t << " " << c.type << " " << c.amount;
    }
}

TEST(SystemFunctions, AnchorsEdgesInsideTheParent) {
    struct Case {
        const char* what;
        uint32_t flags;
        Dodov::Rectangle rect;
        VectorMath::Vector2 center;
        float left, right, top, bottom;
        Dodov::Rectangle expected;
        VectorMath::Vector2 expectedCenter;
    };
    // With both sides anchored, the width becomes 1000 - 30 - 10 = 960, and the centre keeps its
    // share of the width: 50 of 100 becomes 480 of 960. With the right side alone the width stays,
    // so x is 1000 - 30 - 100 = 870. The bottom fraction counts against the parent height: 500 -
    // 0.5 * 500 - 50 = 200. A width of 0 has no share to keep, hence centre x 0.
    const Dodov::Rectangle parent = {0, 0, 1000, 500};
    const Case cases[] = {
        {"free", 0, {10, 20, 100, 50}, {50, 25}, 0, 0, 0, 0, {10, 20, 100, 50}, {50, 25}},
        {"left and right stretch",
         0x4 | 0x8,
         {10, 20, 100, 50},
         {50, 25},
         0,
         30,
         0,
         0,
         {10, 20, 960, 50},
         {480, 25}},
        {"right only carries the left",
         0x8,
         {10, 20, 100, 50},
         {0, 0},
         0,
         30,
         0,
         0,
         {870, 20, 100, 50},
         {0, 0}},
        {"bottom fraction",
         0x20000000,
         {10, 20, 100, 50},
         {0, 50},
         0,
         0,
         0,
         0.5f,
         {10, 200, 100, 50},
         {0, 50}},
        {"fixed wins over fraction",
         0x8 | 0x80000000,
         {10, 20, 100, 50},
         {0, 0},
         0,
         100,
         0,
         0,
         {800, 20, 100, 50},
         {0, 0}},
        {"zero width keeps centre x at 0",
         0x4 | 0x8,
         {10, 20, 0, 50},
         {7, 10},
         0,
         90,
         0,
         0,
         {10, 20, 900, 50},
         {0, 10}},
    };
    for (const Case& c : cases) {
        Dodov::Rectangle rect = c.rect;
        VectorMath::Vector2 center = c.center;
        Dodov::ComputeAnchoredRectangle(rect, center, parent, c.flags, c.left, c.right, c.top,
                                        c.bottom);
        EXPECT_FLOAT_EQ(rect.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(rect.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(rect.width, c.expected.width) << c.what;
        EXPECT_FLOAT_EQ(rect.height, c.expected.height) << c.what;
        EXPECT_FLOAT_EQ(center.x, c.expectedCenter.x) << c.what;
        EXPECT_FLOAT_EQ(center.y, c.expectedCenter.y) << c.what;
    }
}

}  // namespace
