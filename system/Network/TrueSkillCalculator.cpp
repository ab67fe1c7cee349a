/*
 * Turns match results into rating updates using Gaussian arithmetic. The erfc approximation and
 * its inverse are the base: the cumulative functions rescale them to the normal distribution, and
 * the draw margin and the V and W corrections are built on those. DoNewCalculation scales the
 * rating gap, picks the corrections for the result and moves one player's mean and deviation;
 * CalculateNewRatings runs it once for each side. Match quality needs only the two ratings and
 * beta.
 */
#include "system/Network/TrueSkillCalculator.h"

#include <cmath>

#include "system/ZOutput.h"

namespace {

constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kSqrt2Pi = 2.5066282746310002;
constexpr double kMinusInvSqrt2 = -0.7071067811865476;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTwoOverSqrtPi = 1.1283791670955126;
// Below this the corrections' denominators are treated as zero and the limits are used.
constexpr double kTinyDenominator = 2.222758749e-162;

// Chebyshev coefficients of erfc (Numerical Recipes, third edition).
constexpr double kErfcCoefficients[28] = {
    -1.3026537197817094,
    6.4196979235649026e-1,
    1.9476473204185836e-2,
    -9.561514786808631e-3,
    -9.46595344482036e-4,
    3.66839497852761e-4,
    4.2523324806907e-5,
    -2.0278578112534e-5,
    -1.624290004647e-6,
    1.303655835580e-6,
    1.5626441722e-8,
    -8.5238095915e-8,
    6.529054439e-9,
    5.059343495e-9,
    -9.91364156e-10,
    -2.27365122e-10,
    9.6467911e-11,
    2.394038e-12,
    -6.886027e-12,
    8.94487e-13,
    3.13092e-13,
    -1.12708e-13,
    3.81e-16,
    7.106e-15,
    -1.523e-15,
    -9.4e-17,
    1.21e-16,
    -2.8e-17,
};

}  // namespace

// Works on |x|: t maps it into (0, 1] and ty into (-2, 2], twice the Chebyshev argument, which is
// the form the recurrence below expects.
double TrueSkillCalculator::ErrorFunctionCumulativeTo(double x) {
    const double z = std::fabs(x);
    const double t = 2.0 / (2.0 + z);
    const double ty = 4.0 * t - 2.0;
    double d = 0.0;
    double dd = 0.0;
    // Clenshaw's recurrence, from the highest coefficient down. Coefficient 0 is left out because
    // the series takes it halved, in the exponent after the loop.
    for (int j = 27; j > 0; --j) {
        const double previous = d;
        d = ty * d - dd + kErfcCoefficients[j];
        dd = previous;
    }
    const double r = t * std::exp(-z * z + 0.5 * (kErfcCoefficients[0] + ty * d) - dd);
    // Negative x uses the reflection erfc(-x) = 2 - erfc(x).
    return x >= 0.0 ? r : 2.0 - r;
}

double TrueSkillCalculator::InverseErrorFunctionCumulativeTo(double p) {
    if (p >= 2.0) {
        return -100.0;
    }
    if (p <= 0.0) {
        return 100.0;
    }
    // Solves only for the half where the answer is not negative and mirrors the rest: p = 1.5
    // gives q = 0.5, x near 0.477 and a result near -0.477.
    const double q = p < 1.0 ? p : 2.0 - p;
    const double t = std::sqrt(-2.0 * std::log(q / 2.0));
    double x = -0.70711 * ((2.30753 + t * 0.27061) / (1.0 + t * (0.99229 + t * 0.04481)) - t);
    // The rational first guess is coarse; two Halley steps refine it. When erfc(x) is still above
    // q, err is positive and x grows, since erfc falls as x rises.
    for (int step = 0; step < 2; ++step) {
        const double err = ErrorFunctionCumulativeTo(x) - q;
        x += err / (kTwoOverSqrtPi * std::exp(-x * x) - x * err);
    }
    return p < 1.0 ? x : -x;
}

// x is a probability: 0.5 gives the mean. At 0 or below and at 1 or above the result stays finite,
// about 141 deviations from the mean, because the inverse erfc is capped at 100.
double TrueSkillCalculator::InverseCumulativeTo(double x, double mean, double deviation) {
    return mean - kSqrt2 * deviation * InverseErrorFunctionCumulativeTo(2.0 * x);
}

// Going through erfc keeps tiny lower-tail values accurate, which the corrections divide by.
double TrueSkillCalculator::CumulativeTo(double x) {
    return 0.5 * ErrorFunctionCumulativeTo(kMinusInvSqrt2 * x);
}

double TrueSkillCalculator::At(double x) {
    return kInvSqrt2Pi * std::exp(-x * x / 2.0);
}

double TrueSkillCalculator::At(double x, double mean, double deviation) {
    const double d = x - mean;
    return std::exp(-(d * d) / (2.0 * deviation * deviation)) / (deviation * kSqrt2Pi);
}

// The factor sqrt(2) * beta is the spread of the difference between two performances. With the
// defaults, 0.0006 becomes the quantile of 0.5003, about 0.00075, and a margin of about 0.0044.
double TrueSkillCalculator::GetDrawMarginFromDrawProbability(double drawProbability, double beta) {
    return InverseCumulativeTo(0.5 * (drawProbability + 1.0)) * kSqrt2 * beta;
}

// Mean correction for a decided match, density over cumulative. It is about 0.80 for t = 0 and no
// margin, and grows as t falls, so an upset moves ratings further.
double TrueSkillCalculator::VExceedsMargin(double t, double margin) {
    const double denominator = CumulativeTo(t - margin);
    if (denominator < kTinyDenominator) {
        return margin - t;
    }
    return At(t - margin) / denominator;
}

double TrueSkillCalculator::VExceedsMargin(double t, double margin, double c) {
    return VExceedsMargin(t / c, margin / c);
}

// Variance correction matching VExceedsMargin: near 0 for an expected win, near 1 for a big upset.
double TrueSkillCalculator::WExceedsMargin(double t, double margin) {
    const double denominator = CumulativeTo(t - margin);
    if (denominator < kTinyDenominator) {
        return t < 0.0 ? 1.0 : 0.0;
    }
    const double v = VExceedsMargin(t, margin);
    return v * (v + t - margin);
}

double TrueSkillCalculator::WExceedsMargin(double t, double margin, double c) {
    return WExceedsMargin(t / c, margin / c);
}

// Mean correction for a draw. It is computed on |t| and the sign restored at the end: negative for
// positive t, so the favourite loses rating and the underdog gains.
double TrueSkillCalculator::VWithinMargin(double t, double margin) {
    const double a = std::fabs(t);
    const double denominator = CumulativeTo(margin - a) - CumulativeTo(-margin - a);
    if (denominator < kTinyDenominator) {
        return t < 0.0 ? -t - margin : margin - t;
    }
    const double numerator = At(-margin - a) - At(margin - a);
    return t < 0.0 ? -numerator / denominator : numerator / denominator;
}

double TrueSkillCalculator::VWithinMargin(double t, double margin, double c) {
    return VWithinMargin(t / c, margin / c);
}

double TrueSkillCalculator::WWithinMargin(double t, double margin) {
    const double a = std::fabs(t);
    const double denominator = CumulativeTo(margin - a) - CumulativeTo(-margin - a);
    if (denominator < kTinyDenominator) {
        return 1.0;
    }
    // Passing |t| is enough, as v is squared and the variance correction is the same for either
    // sign of t.
    const double vt = VWithinMargin(a, margin);
    return vt * vt +
           ((margin - a) * At(margin - a) - (-margin - a) * At(-margin - a)) / denominator;
}

double TrueSkillCalculator::WWithinMargin(double t, double margin, double c) {
    return WWithinMargin(t / c, margin / c);
}

double TrueSkillCalculator::CalculateMatchQuality(const TrueSkillRating& a,
                                                  const TrueSkillRating& b) const {
    const double betaSquared = beta * beta;
    // Two new players at the defaults get 69.4 + 69.4 + 34.7 = 173.6, so even equal means give a
    // quality of only sqrt(0.2), about 0.45.
    const double c2 = a.deviation * a.deviation + b.deviation * b.deviation + 2.0 * betaSquared;
    const double meanDelta = a.mean - b.mean;
    return std::sqrt(2.0 * betaSquared / c2) * std::exp(-(meanDelta * meanDelta) / (2.0 * c2));
}

TrueSkillRating TrueSkillCalculator::DoNewCalculation(const TrueSkillRating& self,
                                                      const TrueSkillRating& opponent,
                                                      PairwiseComparison result) const {
    const double margin = GetDrawMarginFromDrawProbability(drawProbability, beta);
    const double c = std::sqrt(self.deviation * self.deviation +
                               opponent.deviation * opponent.deviation + 2.0 * beta * beta);
    // Measured from the winner's side, so t is positive when the expected player won, whichever
    // player is being updated.
    const double t = (result == LOSE ? opponent.mean - self.mean : self.mean - opponent.mean) / c;
    const double m = margin / c;
    double v = 0.0;
    double w = 0.0;
    double multiplier = 1.0;
    if (result == DRAW) {
        v = VWithinMargin(t, m);
        w = WWithinMargin(t, m);
    } else {
        v = VExceedsMargin(t, m);
        w = WExceedsMargin(t, m);
        // Relies on WIN being 1 and LOSE -1 as the direction of the mean's move. A draw keeps 1
        // because its v already carries the sign.
        multiplier = static_cast<double>(result);
    }
    const double s2 = self.deviation * self.deviation + dynamicsFactor * dynamicsFactor;
    TrueSkillRating updated;
    // Two default players: s2 / c is about 5.27 and v about 0.80, so the winner goes from 25 to
    // about 29.2 and the loser to about 20.8.
    updated.mean = self.mean + multiplier * (s2 / c) * v;
    if (updated.mean < kMinMean) {
        updated.mean = kMinMean;
    } else if (updated.mean > kMaxMean) {
        updated.mean = kMaxMean;
    }
    const double variance = s2 * (1.0 - w * s2 / (c * c));
    // The guard keeps a negative variance from reaching sqrt and storing NaN as the deviation.
    updated.deviation = variance < 0.0 ? 0.0 : std::sqrt(variance);
    return updated;
}

// Copying both ratings first also lets the outputs point at the inputs. Neither output pointer may
// be null.
void TrueSkillCalculator::CalculateNewRatings(const TrueSkillRating& winner,
                                              const TrueSkillRating& loser,
                                              TrueSkillRating* newWinner, TrueSkillRating* newLoser,
                                              bool isDraw) const {
    // Both from the old ratings: the loser's update must not see the winner's new one.
    const TrueSkillRating oldWinner = winner;
    const TrueSkillRating oldLoser = loser;
    *newWinner = DoNewCalculation(oldWinner, oldLoser, isDraw ? DRAW : WIN);
    *newLoser = DoNewCalculation(oldLoser, oldWinner, isDraw ? DRAW : LOSE);
    ZOutputFunc("calculating new trueskill...old winner TS is %.4f, new winner TS is %.4f\n",
                oldWinner.mean, newWinner->mean);
}
