// The calculator against values computed independently from the rating formulas:
// tests/system/Network/trueskill_values.py prints the table below (standard-library erfc and an
// inverse by bisection, nothing shared with the code under test).

#include "system/Network/TrueSkillCalculator.h"

#include <gtest/gtest.h>

namespace {

// Checks the rating calculator in three ways. A table runs whole games through CalculateNewRatings
// and compares both new ratings and the match quality with precomputed numbers. A second test
// demands exact equality where a mean is clamped to 0 or 50. The last one calls the static
// normal-distribution helpers directly, including the fixed results they give where the formulas
// run out of range. The tests share nothing but the constants here, so they can run in any order.
constexpr double kTolerance = 1e-9;

// One game: ratings before, the outcome, ratings after. In a draw, winner and loser merely mean
// first and second argument.
struct RatingCase {
    TrueSkillRating winner;
    TrueSkillRating loser;
    bool draw;
    TrueSkillRating newWinner;
    TrueSkillRating newLoser;
    // Depends on the ratings before the game and not on the outcome: 30 against 20 gives 0.3548
    // for a win and for a draw.
    double quality;
};

// Equal means move by equal amounts, 25 to 29.207 and 20.793. An upset moves them further than an
// expected win: 20 beating 30 gains 4.33, 30 beating 20 only 0.70. A draw pulls unequal means
// together. In the last row the uncertain player (deviation 7.9) loses 2.11 while the settled one
// (1.2) gains 0.05.
const RatingCase kCases[] = {
    {{25, 8.3333333333333339},
     {25, 8.3333333333333339},
     false,
     {29.206769949210916, 7.1945766056964482},
     {20.793230050789084, 7.1945766056964482},
     0.44721359549995793},
    {{25, 8.3333333333333339},
     {25, 8.3333333333333339},
     true,
     {25, 6.4550798852674669},
     {25, 6.4550798852674669},
     0.44721359549995793},
    {{20, 5},
     {30, 5},
     false,
     {24.333814418854651, 4.3614816773024501},
     {25.666185581145349, 4.3614816773024501},
     0.35481350907839471},
    {{30, 5},
     {20, 5},
     false,
     {30.697855490845761, 4.739307667581949},
     {19.302144509154239, 4.739307667581949},
     0.35481350907839471},
    {{30, 5},
     {20, 5},
     true,
     {27.04836088375874, 4.1983088148033563},
     {22.95163911624126, 4.1983088148033563},
     0.35481350907839471},
    // Clamped at the top and at the bottom of the mean range.
    {{49.899999999999999, 8.3000000000000007},
     {49.899999999999999, 8.3000000000000007},
     false,
     {50, 7.1677672373563475},
     {45.713418265374031, 7.1677672373563475},
     0.44864869521111023},
    {{0.5, 8.3000000000000007},
     {0.5, 8.3000000000000007},
     false,
     {4.6865817346259657, 7.1677672373563475},
     {0, 7.1677672373563475},
     0.44864869521111023},
    {{27.100000000000001, 1.2},
     {18.399999999999999, 7.9000000000000004},
     false,
     {27.148947528762807, 1.1992917905331768},
     {16.28854700316154, 6.8068193392637681},
     0.40428447795454281},
};

}  // namespace

TEST(TrueSkillCalculator, WinsLossesDrawsAndQualityMatchTheIndependentTable) {
    const TrueSkillCalculator calculator;
    for (const RatingCase& c : kCases) {
        TrueSkillRating newWinner;
        TrueSkillRating newLoser;
        calculator.CalculateNewRatings(c.winner, c.loser, &newWinner, &newLoser, c.draw);
        const std::string label = std::to_string(c.winner.mean) + " vs " +
                                  std::to_string(c.loser.mean) + (c.draw ? " draw" : "");
        EXPECT_NEAR(newWinner.mean, c.newWinner.mean, kTolerance) << label;
        EXPECT_NEAR(newWinner.deviation, c.newWinner.deviation, kTolerance) << label;
        EXPECT_NEAR(newLoser.mean, c.newLoser.mean, kTolerance) << label;
        EXPECT_NEAR(newLoser.deviation, c.newLoser.deviation, kTolerance) << label;
        EXPECT_NEAR(calculator.CalculateMatchQuality(c.winner, c.loser), c.quality, kTolerance)
            << label;
        // Quality must not depend on the order of the players.
        EXPECT_NEAR(calculator.CalculateMatchQuality(c.loser, c.winner), c.quality, kTolerance)
            << label;
    }
}

TEST(TrueSkillCalculator, ClampsMeansExactlyAtTheEndsOfTheRange) {
    const TrueSkillCalculator calculator;
    TrueSkillRating top;
    TrueSkillRating beaten;
    calculator.CalculateNewRatings({49.9, 8.3}, {49.9, 8.3}, &top, &beaten, false);
    // Unclamped, the winner would gain about 4.19 and reach 54.09. Exact equality is needed
    // because the table's tolerance would let a mean slightly above 50 pass.
    EXPECT_EQ(top.mean, 50.0);
    TrueSkillRating winner;
    TrueSkillRating bottom;
    calculator.CalculateNewRatings({0.5, 8.3}, {0.5, 8.3}, &winner, &bottom, false);
    EXPECT_EQ(bottom.mean, 0.0);
}

TEST(TrueSkillCalculator, NormalHelpersAndTheirLimits) {
    // Independent values: erfc from the standard library, the draw margin from the script.
    EXPECT_NEAR(TrueSkillCalculator::ErrorFunctionCumulativeTo(0.0), 1.0, 1e-15);
    EXPECT_NEAR(TrueSkillCalculator::ErrorFunctionCumulativeTo(1.0), 0.157299207050285, 1e-15);
    EXPECT_NEAR(TrueSkillCalculator::ErrorFunctionCumulativeTo(-1.0), 1.842700792949715, 1e-15);
    // The value is so small that the tolerance must shrink with it; 1e-15 would check far fewer
    // digits.
    EXPECT_NEAR(TrueSkillCalculator::ErrorFunctionCumulativeTo(3.5), 7.430983723414128e-07, 1e-18);
    // The inverse is infinite at 0 and 2, so arguments at or beyond these ends give plus or minus
    // 100.
    EXPECT_EQ(TrueSkillCalculator::InverseErrorFunctionCumulativeTo(2.0), -100.0);
    EXPECT_EQ(TrueSkillCalculator::InverseErrorFunctionCumulativeTo(7.0), -100.0);
    EXPECT_EQ(TrueSkillCalculator::InverseErrorFunctionCumulativeTo(0.0), 100.0);
    EXPECT_EQ(TrueSkillCalculator::InverseErrorFunctionCumulativeTo(-1.0), 100.0);
    // The limit of 100 carried through, scaled by the square root of 2.
    EXPECT_NEAR(TrueSkillCalculator::InverseCumulativeTo(1.0), 141.4213562373095, 1e-9);
    // Round trip strictly inside 0 to 2, on both sides of the midpoint 1, where the inverse
    // changes sign.
    for (const double p : {0.01, 0.3, 1.0, 1.7, 1.99}) {
        const double x = TrueSkillCalculator::InverseErrorFunctionCumulativeTo(p);
        EXPECT_NEAR(TrueSkillCalculator::ErrorFunctionCumulativeTo(x), p, 1e-12) << p;
    }
    EXPECT_NEAR(TrueSkillCalculator::GetDrawMarginFromDrawProbability(0.0006, 25.0 / 6.0),
                0.0044311350448871661, kTolerance);
    EXPECT_NEAR(TrueSkillCalculator::At(0.0), 0.3989422804014327, 1e-16);
    // Arguments are x, mean and deviation: 3 lies one deviation above 1, so the density is 0.24197
    // / 2.
    EXPECT_NEAR(TrueSkillCalculator::At(3.0, 1.0, 2.0), 0.12098536225957168, 1e-15);
    // Far outside: the corrections take their limits instead of dividing by nothing.
    EXPECT_EQ(TrueSkillCalculator::VExceedsMargin(-40.0, 0.5), 40.5);
    EXPECT_EQ(TrueSkillCalculator::WExceedsMargin(-40.0, 0.5), 1.0);
    // The mean correction tends to the distance to the nearer edge of the draw margin: 40 - 0.5
    // here, with the sign flipped for +40.
    EXPECT_EQ(TrueSkillCalculator::VWithinMargin(-40.0, 0.5), 39.5);
    EXPECT_EQ(TrueSkillCalculator::VWithinMargin(40.0, 0.5), -39.5);
    EXPECT_EQ(TrueSkillCalculator::WWithinMargin(40.0, 0.5), 1.0);
    // The third argument scales the other two: -80 / 2 and 1 / 2 give the two-argument call.
    EXPECT_EQ(TrueSkillCalculator::VExceedsMargin(-80.0, 1.0, 2.0),
              TrueSkillCalculator::VExceedsMargin(-40.0, 0.5));
}
