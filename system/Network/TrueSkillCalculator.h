#pragma once
// Two-player TrueSkill ratings: the match quality ranked matchmaking picks a room by, and both
// players' new ratings after a win, a loss or a draw. A rating is a mean skill and the standard
// deviation of that belief; the calculation moves both. Plain value object, pure functions: every
// operation reads only the parameters and its arguments. Any thread.

struct TrueSkillRating {
    double mean = 0.0;
    double deviation = 0.0;
};

class TrueSkillCalculator final {
public:
    enum PairwiseComparison { LOSE = -1, DRAW = 0, WIN = 1 };

    // Means are clamped into this range after an update.
    static constexpr double kMinMean = 0.0;
    static constexpr double kMaxMean = 50.0;

    double initialMean = 25.0;
    double drawProbability = 0.0006;
    // Performance spread of a player in one match.
    double beta = 25.0 / 6.0;
    // Uncertainty added before every update.
    double dynamicsFactor = 25.0 / 300.0;
    double initialDeviation = 25.0 / 3.0;

    // Between 0 and 1; higher is a closer match.
    double CalculateMatchQuality(const TrueSkillRating& a, const TrueSkillRating& b) const;
    // Both new ratings, each from the two old ones. For a draw either player may be the winner.
    void CalculateNewRatings(const TrueSkillRating& winner, const TrueSkillRating& loser,
                             TrueSkillRating* newWinner, TrueSkillRating* newLoser,
                             bool isDraw) const;
    TrueSkillRating DoNewCalculation(const TrueSkillRating& self, const TrueSkillRating& opponent,
                                     PairwiseComparison result) const;

    // erfc(x), from a 28-term Chebyshev expansion.
    static double ErrorFunctionCumulativeTo(double x);
    // The inverse of erfc: 100 for p <= 0, -100 for p >= 2.
    static double InverseErrorFunctionCumulativeTo(double p);
    static double InverseCumulativeTo(double x, double mean = 0.0, double deviation = 1.0);
    static double CumulativeTo(double x);
    static double At(double x);
    static double At(double x, double mean, double deviation);
    static double GetDrawMarginFromDrawProbability(double drawProbability, double beta);

    // The truncated-Gaussian corrections; the three-argument forms divide t and margin by c.
    static double VExceedsMargin(double t, double margin);
    static double VExceedsMargin(double t, double margin, double c);
    static double WExceedsMargin(double t, double margin);
    static double WExceedsMargin(double t, double margin, double c);
    static double VWithinMargin(double t, double margin);
    static double VWithinMargin(double t, double margin, double c);
    static double WWithinMargin(double t, double margin);
    static double WWithinMargin(double t, double margin, double c);
};
