// The ping quality colour and the advised input delay, over the edges of every band of ping and
// jitter.

#include "system/Network/LobbyPingText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The worse of two ratings decides. Ping is green up to 129, yellow up to 199 and red from 200;
// jitter is green up to 50, yellow up to 90 and red above. So 129 ms with jitter 51 is yellow, and
// 90 ms with 91 is red.
TEST(LobbyPingText, ColourByPingAndJitterBands) {
    struct Case {
        int ping;
        int jitter;
        const char* colour;
    };
    const Case cases[] = {
        {0, 0, "PingColorGreen"},     {90, 50, "PingColorGreen"}, {90, 51, "PingColorYellow"},
        {90, 90, "PingColorYellow"},  {90, 91, "PingColorRed"},   {129, 50, "PingColorGreen"},
        {129, 51, "PingColorYellow"}, {100, 91, "PingColorRed"},  {130, 0, "PingColorYellow"},
        {139, 90, "PingColorYellow"}, {139, 91, "PingColorRed"},  {140, 0, "PingColorYellow"},
        {199, 50, "PingColorYellow"}, {199, 91, "PingColorRed"},  {200, 0, "PingColorRed"},
        {200, 60, "PingColorRed"},    {5000, 0, "PingColorRed"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(LobbyPingText::ColorForPing(c.ping, c.jitter), c.colour)
            << c.ping << " ms, jitter " << c.jitter;
    }
}

// These bands differ from the colour bands: 130 ms is already yellow, yet the advice stays at
// "0-1" until 139.
TEST(LobbyPingText, AdvisedDelayByPing) {
    struct Case {
        int ping;
        const char* delay;
    };
    const Case cases[] = {{0, "0"},     {90, "0"},    {91, "0-1"}, {139, "0-1"},
                          {140, "1-2"}, {199, "1-2"}, {200, "2"},  {2000, "2"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(LobbyPingText::DelayForPing(c.ping), c.delay) << c.ping << " ms";
    }
}

}  // namespace
