/*
 * Checks the parser for combo sayings and the choice of a saying by hit count. Parse turns each
 * line into a threshold and a text, and Quip then searches the parsed list, so without a parsed
 * text it finds nothing.
 */
#include "ui/views/HudComboSayings.h"

#include <gtest/gtest.h>

TEST(HudComboSayings, ParsesLinesCommentsAndOddBytes) {
    HudComboSayings sayings;
    sayings.Parse(
        "# thresholds and their sayings\r\n"
        "2 Nice\r\n"
        "\n"
        "   # only a comment\n"
        "10 Very   good \xC2\xA0 combo # trailing\n"
        "15 Word # comment\n"
        "wow such\n"
        "30");
    const std::vector<HudComboSayings::Saying>& s = sayings.Sayings();
    // Eight lines give five sayings: blank lines and those with only a comment are dropped.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].threshold, 2);
    EXPECT_EQ(s[0].text, "Nice");
    // Runs of spaces shrink to one, and the two bytes of the no-break space vanish.
    EXPECT_EQ(s[1].text, "Very good combo");
    EXPECT_EQ(s[2].threshold, 15);
    EXPECT_EQ(s[2].text, "Word");
    EXPECT_EQ(s[3].threshold, 0);  // not a number
    EXPECT_EQ(s[3].text, "such");
    EXPECT_EQ(s[4].threshold, 30);
    EXPECT_EQ(s[4].text, "");
}

TEST(HudComboSayings, QuipByThreshold) {
    HudComboSayings sayings;
    int index = 0;
    // No match gives a single space, not an empty string, and sets the index to -1.
    EXPECT_EQ(sayings.Quip(50, &index), " ");  // no file
    EXPECT_EQ(index, -1);
    sayings.Parse("2 Nice\n10 Great\n30 Wild\n");
    const struct {
        int hits;
        const char* text;
        int index;
    } cases[] = {{1, " ", -1},     {2, "Nice", 0},  {9, "Nice", 0},  {10, "Great", 1},
                 {29, "Great", 1}, {30, "Wild", 2}, {500, "Wild", 2}};
    // The highest threshold not above the hits wins: 9 still gives Nice and 10 gives Great.
    for (const auto& c : cases) {
        EXPECT_EQ(sayings.Quip(c.hits, &index), c.text) << c.hits;
        EXPECT_EQ(index, c.index) << c.hits;
    }
}
