#!/usr/bin/env python3
"""Prints the two-player TrueSkill values the calculator's test compares against.

Computed from the rating formulas directly, with the standard library's erfc and exact
inverse-by-bisection, so nothing here shares code or approximations with the C++ calculator.
Run: python3 tests/system/Network/trueskill_values.py
"""
import math

BETA = 25.0 / 6.0
TAU = 25.0 / 300.0
DRAW_PROBABILITY = 0.0006


def pdf(x):
    return math.exp(-x * x / 2.0) / math.sqrt(2.0 * math.pi)


def cdf(x):
    return 0.5 * math.erfc(-x / math.sqrt(2.0))


def inverse_cdf(p):
    # Bisection on the cumulative: slow, but independent of any closed-form approximation.
    lo, hi = -40.0, 40.0
    for _ in range(200):
        mid = (lo + hi) / 2.0
        if cdf(mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2.0


def draw_margin():
    return inverse_cdf(0.5 * (DRAW_PROBABILITY + 1.0)) * math.sqrt(2.0) * BETA


def v_exceeds(t, m):
    return pdf(t - m) / cdf(t - m)


def w_exceeds(t, m):
    v = v_exceeds(t, m)
    return v * (v + t - m)


def v_within(t, m):
    a = abs(t)
    d = cdf(m - a) - cdf(-m - a)
    n = pdf(-m - a) - pdf(m - a)
    return -n / d if t < 0 else n / d


def w_within(t, m):
    a = abs(t)
    d = cdf(m - a) - cdf(-m - a)
    vt = v_within(a, m)
    return vt * vt + ((m - a) * pdf(m - a) - (-m - a) * pdf(-m - a)) / d


def new_rating(mu, sigma, omu, osigma, result):
    """result: 1 win, 0 draw, -1 loss."""
    c = math.sqrt(sigma ** 2 + osigma ** 2 + 2 * BETA ** 2)
    t = (mu - omu) / c if result >= 0 else (omu - mu) / c
    m = draw_margin() / c
    if result == 0:
        v, w, mult = v_within(t, m), w_within(t, m), 1.0
    else:
        v, w, mult = v_exceeds(t, m), w_exceeds(t, m), float(result)
    s2 = sigma ** 2 + TAU ** 2
    new_mu = min(50.0, max(0.0, mu + mult * (s2 / c) * v))
    new_sigma = math.sqrt(max(0.0, s2 * (1.0 - w * s2 / c ** 2)))
    return new_mu, new_sigma


def quality(a, b):
    c2 = a[1] ** 2 + b[1] ** 2 + 2 * BETA ** 2
    return math.sqrt(2 * BETA ** 2 / c2) * math.exp(-((a[0] - b[0]) ** 2) / (2 * c2))


CASES = [
    # winner, loser, draw
    ((25.0, 25.0 / 3.0), (25.0, 25.0 / 3.0), False),
    ((25.0, 25.0 / 3.0), (25.0, 25.0 / 3.0), True),
    ((20.0, 5.0), (30.0, 5.0), False),
    ((30.0, 5.0), (20.0, 5.0), False),
    ((30.0, 5.0), (20.0, 5.0), True),
    ((49.9, 8.3), (49.9, 8.3), False),
    ((0.5, 8.3), (0.5, 8.3), False),
    ((27.1, 1.2), (18.4, 7.9), False),
]

if __name__ == "__main__":
    print("draw margin %.17g" % draw_margin())
    for winner, loser, draw in CASES:
        w = new_rating(winner[0], winner[1], loser[0], loser[1], 0 if draw else 1)
        l = new_rating(loser[0], loser[1], winner[0], winner[1], 0 if draw else -1)
        print("{{%.17g, %.17g}, {%.17g, %.17g}, %s, {%.17g, %.17g}, {%.17g, %.17g}, %.17g}," % (
            winner[0], winner[1], loser[0], loser[1], "true" if draw else "false",
            w[0], w[1], l[0], l[1], quality(winner, loser)))
