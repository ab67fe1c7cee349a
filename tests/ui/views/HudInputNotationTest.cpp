/*
 * Checks that a move's written notation is split into tokens and turned into picture or text
 * glyphs, with unknown tokens reported through an optional list.
 */
#include "ui/views/HudInputNotation.h"

#include <gtest/gtest.h>

using Kind = HudInputNotation::Kind;

TEST(HudInputNotation, TokensBecomeGlyphs) {
    std::vector<std::string> unmatched;
    std::vector<HudInputNotation::Glyph> g = HudInputNotation::Parse("qcf + p", &unmatched);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].kind, Kind::Picture);
    EXPECT_EQ(g[1].kind, Kind::Text);
    EXPECT_EQ(g[1].value, "+");
    EXPECT_EQ(g[2].value, "Textures/HUD/Timer_Number_Glow_7.png");
    EXPECT_TRUE(unmatched.empty());
    // Case doesn't matter, and a null list is accepted when the caller has no use for unmatched
    // tokens.
    EXPECT_EQ(HudInputNotation::Parse("QCF", nullptr)[0].value, g[0].value);

    // The two escaped bytes are a UTF-8 no-break space, which separates "hold" from "or" like a
    // plain space.
    g = HudInputNotation::Parse("d _ , hold\xC2\xA0or ->", nullptr);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[1].value, " ");
    EXPECT_EQ(g[2].value, ", ");
    EXPECT_EQ(g[3].value, "(hold)");
    EXPECT_EQ(g[4].value, "or");
    EXPECT_EQ(g[5].value, "Textures/HUD/combo_number_01_color.png");
}

TEST(HudInputNotation, UnmatchedAndOverlongTokensGiveNothing) {
    std::vector<std::string> unmatched;
    // Although "p" alone is a glyph, tokens match as a whole, so neither this run nor "qcfx"
    // yields a partial match.
    const std::string longToken(72, 'p');
    EXPECT_TRUE(HudInputNotation::Parse("zz qcfx " + longToken, &unmatched).empty());
    EXPECT_EQ(unmatched, (std::vector<std::string>{"zz", "qcfx", longToken}));
    EXPECT_TRUE(HudInputNotation::Parse("", &unmatched).empty());
}
