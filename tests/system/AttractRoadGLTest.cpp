// The start-up left alone, in the real game on the test's X display: with no key pressed for a
// minute of fake-clock frames, the rating card and the credits play, then the attract mode's
// shots one after another, and the title comes back; the picture keeps changing all the while,
// so no shot or black pause holds the screen.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "ui/views/AttractShow.h"

namespace {

constexpr int kFramesPerSecond = 60;

// A cheap fingerprint of the whole frame: equal pictures give equal sums.
uint64_t Fingerprint(const CapturedPixels& frame) {
    uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < frame.height; y += 3) {
        for (int x = 0; x < frame.width; x += 3) {
            sum = (sum ^ frame.RGB(x, y)) * 1099511628211ull;
        }
    }
    return sum;
}

}  // namespace

TEST(AttractRoadGL, LeftAloneTheShowPlaysOnAndTheTitleComesBack) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock());

    std::set<std::string> shotsSeen;
    bool titleAfterShots = false;
    int longestStillSeconds = 0;
    int stillSeconds = 0;
    uint64_t last = 0;
    for (int second = 0; second < 60; ++second) {
        for (int f = 0; f < kFramesPerSecond; ++f) {
            road.Frames(1);
            // The attract handler keeps its first shot's name; its views tell the shot.
            for (int shot = 1; shot <= AttractShow::kShotCount; ++shot) {
                const std::string name = AttractShow::ShotName(shot);
                if (road.Playing("AttractMode.gbs", name.c_str(), name.c_str())) {
                    shotsSeen.insert(name);
                }
            }
            titleAfterShots = titleAfterShots || (shotsSeen.size() == AttractShow::kShotCount &&
                                                  road.OnStack("Splash_2ND"));
        }
        const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
        if (second == 8 || second == 20) {
            WritePng(TestOutputPath("px-attract-" + std::to_string(second) + "s"), frame);
        }
        const uint64_t print = Fingerprint(frame);
        stillSeconds = print == last ? stillSeconds + 1 : 0;
        longestStillSeconds = std::max(longestStillSeconds, stillSeconds);
        last = print;
    }
    WritePng(TestOutputPath("px-attract-title-after-a-minute"), ReadWindowPixels(0, 0, 1280, 720));
    EXPECT_EQ(shotsSeen.size(), static_cast<size_t>(AttractShow::kShotCount));
    EXPECT_TRUE(titleAfterShots) << road.Stack();
    // A title waiting for a press may hold its picture a moment, never for long.
    EXPECT_LE(longestStillSeconds, 3) << road.Stack();
    EXPECT_FALSE(GameState::ShutdownRequest);
    game.Stop();
}
