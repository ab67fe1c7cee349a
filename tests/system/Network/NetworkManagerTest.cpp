#include "system/Network/NetworkManager.h"

#include <climits>

#include <gtest/gtest.h>

TEST(NetworkManager, TheSharedSeedStepsWithinItsRangeAndNeverStandsStill) {
    const struct {
        int seed;
        int next;
    } cases[] = {
        {1, 68},
        {1000000, 31},
        {0, 66},
        // A step that would give the seed back adds 181.
        {5, 186},
        // Out of range (a settings file may give anything): wrapped into 1..1000000.
        {-500, 999563},
        {INT_MAX, 483681},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkManager::NextSeed(c.seed), c.next) << c.seed;
    }
    for (int seed = -200; seed <= 1000200; seed += 37) {
        const int next = NetworkManager::NextSeed(seed);
        EXPECT_NE(next, seed);
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 1000000 + 181);
    }
    NetworkManager manager;
    manager.mConnection.seed = 1;
    manager.AdvanceSeed();
    manager.AdvanceSeed();
    EXPECT_EQ(manager.mConnection.seed, NetworkManager::NextSeed(68));
}
