/*
 * Runs LobbyCountdown on made-up times, with no real clock. Start or StartWithLength sets it
 * going, and each Update returns a Tick that says what happened in that frame: a new second, the
 * lock, the pairing or the end. The tests cover whole timelines, a long frame that skips seconds,
 * the window in which setting ready is too late, and the digit pairs.
 */
#include "system/Network/LobbyCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs frames every `step` seconds from `start` until the countdown finishes; one line per
// change: the second shown and L (lock), P (pair), F (finished).
std::vector<std::string> Timeline(LobbyCountdown* countdown, double start, double step,
                                  double* finishedAt) {
    std::vector<std::string> lines;
    // The 200 seconds are only a guard: a countdown that never finishes ends the loop, and the
    // missing "F" then fails the comparison.
    for (double t = start; t < start + 200.0; t += step) {
        const LobbyCountdown::Tick tick = countdown->Update(t);
        std::string line;
        if (tick.changed) {
            line += std::to_string(countdown->Second());
        }
        line += tick.locked ? "L" : "";
        line += tick.pair ? "P" : "";
        if (tick.finished) {
            line += "F";
            *finishedAt = t;
        }
        // Frames in which nothing happened leave no line, so the result does not depend on how
        // many frames a second has.
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (tick.finished) {
            break;
        }
    }
    return lines;
}

// The plain countdown starts at 10 and the quarters one at 15; both lock at 6 and pair at 5. The
// announced 3 is already the shown second when the first frame comes, so its first change is "2".
TEST(LobbyCountdown, TimelinesOfTheThreeLengths) {
    struct Case {
        bool quarters;
        int announced;  // -1: started by "SRTC"
        std::vector<std::string> lines;
        double finishAfter;
    } cases[] = {
        {false, -1, {"10", "9", "8", "7", "6L", "5P", "4", "3", "2", "1", "0", "F"}, 11.0},
        {true,
         -1,
         {"15", "14", "13", "12", "11", "10", "9", "8", "7", "6L", "5P", "4", "3", "2", "1", "0",
          "F"},
         16.0},
        // "CNTD" of 3 on a member that was not counting: no lock, no pairing.
        {false, 3, {"2", "1", "0", "F"}, 4.0},
    };
    for (const Case& c : cases) {
        LobbyCountdown countdown;
        countdown.SetQuarters(c.quarters);
        const double start = 100.0;
        if (c.announced < 0) {
            countdown.Start(start);
        } else {
            countdown.StartWithLength(c.announced, start);
        }
        double finishedAt = 0.0;
        // Adding 1/64 repeatedly lands exactly on whole seconds, which the equality check on
        // finishedAt relies on.
        const double step = 1.0 / 64.0;  // exact in binary: no rounding drift
        EXPECT_EQ(Timeline(&countdown, start, step, &finishedAt), c.lines);
        // The end needs more than length + 1 seconds: for 10, the frame at 111.0 still runs and
        // the one at 111.015625 finishes.
        EXPECT_EQ(finishedAt, start + c.finishAfter + step) << "first frame after the length + 1";
        EXPECT_FALSE(countdown.IsRunning());
    }
}

// At 2.5 the second is 10 - 2 = 8, at 6.2 it is 10 - 6 = 4. Seconds 6 and 5 are never shown, so a
// test for exactly those values would miss both the lock and the pairing.
TEST(LobbyCountdown, AHitchFrom8To4LocksAndPairsOnce) {
    LobbyCountdown countdown;
    countdown.Start(0.0);
    countdown.Update(0.0);
    countdown.Update(2.5);
    EXPECT_EQ(countdown.Second(), 8);
    const LobbyCountdown::Tick tick = countdown.Update(6.2);
    EXPECT_EQ(countdown.Second(), 4);
    EXPECT_TRUE(tick.locked);
    EXPECT_TRUE(tick.pair);
    const LobbyCountdown::Tick next = countdown.Update(7.5);
    EXPECT_FALSE(next.locked);
    EXPECT_FALSE(next.pair);
}

TEST(LobbyCountdown, TooLateToSetReadyFollowsTheShownSecond) {
    LobbyCountdown countdown;
    EXPECT_FALSE(countdown.TooLateToSetReady());
    countdown.Start(0.0);
    const struct {
        double t;
        bool late;
    } cases[] = {{0.0, false}, {3.5, false}, {4.0, true}, {8.9, true}, {9.99, true}, {10.0, false}};
    for (const auto& c : cases) {
        countdown.Update(c.t);
        EXPECT_EQ(countdown.TooLateToSetReady(), c.late) << c.t;
    }
    countdown.Stop();
    EXPECT_FALSE(countdown.TooLateToSetReady());
}

// The four values are the tens and ones of the previous second, then those of the current one: 10
// to 9 gives 1, 0, 0, 9. Start alone changes no digit; the first Update does, coming from 0.
TEST(LobbyCountdown, DigitPairs) {
    LobbyCountdown countdown;
    countdown.Start(0.0);
    EXPECT_EQ(countdown.Digits(true), (std::array<int32_t, 4>{0, 0, 0, 0}));
    countdown.Update(0.0);  // 0 -> 10
    EXPECT_EQ(countdown.Digits(false), (std::array<int32_t, 4>{0, 0, 1, 0}));
    countdown.Update(1.0);  // 10 -> 9
    EXPECT_EQ(countdown.Digits(false), (std::array<int32_t, 4>{1, 0, 0, 9}));
    countdown.Update(2.0);  // 9 -> 8
    EXPECT_EQ(countdown.Digits(false), (std::array<int32_t, 4>{0, 9, 0, 8}));
    // Stopping clears both halves of the pair, so no old second is left for the next countdown.
    countdown.Stop();
    EXPECT_EQ(countdown.Digits(false), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(countdown.AnnouncedLength(), -1);
}

}  // namespace
