/*
 * Checks the ping label from raw text to what is shown: ParseFigures reads ping, jitter and a WIFI
 * mark, and Show turns them into label and colour. The colour and delay tables are checked
 * directly on UIOptionsHandler, and the ranked offset and flash fade by their edge values. The
 * cases pass plain values in and compare results, so they need no UI context.
 */
#include "ui/views/PingDialogText.h"

#include <string>

#include <gtest/gtest.h>

#include "ui/views/UIOptionsHandler.h"

TEST(PingDialogText, ColourAndDelayTables) {
    // The worse of the two figures decides: ping turns yellow at 130 and red at 200, jitter yellow
    // above 50 and red above 90. So 100 with jitter 91 is red although its ping alone is green.
    const struct {
        int ping;
        int jitter;
        const char* colour;
    } colours[] = {
        {129, 50, "PingColorGreen"},  {130, 0, "PingColorYellow"},  {100, 91, "PingColorRed"},
        {200, 0, "PingColorRed"},     {90, 51, "PingColorYellow"},  {90, 50, "PingColorGreen"},
        {199, 50, "PingColorYellow"}, {199, 90, "PingColorYellow"}, {139, 91, "PingColorRed"},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(UIOptionsHandler::GetColorForPingTime(c.ping, c.jitter), c.colour)
            << c.ping << " " << c.jitter;
    }
    // The delay steps at 91, 140 and 200, not where the colours change: a ping of 100 is still
    // green but already gives "0-1".
    const struct {
        int ping;
        const char* delay;
    } delays[] = {{0, "0"},     {90, "0"},    {91, "0-1"}, {139, "0-1"},
                  {140, "1-2"}, {199, "1-2"}, {200, "2"},  {5000, "2"}};
    for (const auto& d : delays) {
        EXPECT_EQ(UIOptionsHandler::GetDelayRecommendedForPingTime(d.ping), d.delay) << d.ping;
    }
}

TEST(PingDialogText, PingLabelReadsAndShowsTheFigures) {
    // A jitter of 0 is left out of the label, and from 2000 on "?" replaces both figures while the
    // WIFI mark stays.
    const struct {
        const char* text;
        const char* shown;
        const char* colour;
    } cases[] = {
        {"", "999MS", "PingColorRed"},  // no tokens
        {"   ", "999MS", "PingColorRed"},
        {"45", "45MS", "PingColorGreen"},
        {"45 0", "45MS", "PingColorGreen"},
        {"45 12", "45MS ^ JT12", "PingColorGreen"},
        {"45 12 (WIFI)", "45MS ^ JT12 ^ WIFI", "PingColorGreen"},
        {"45 (wifi) 60", "45MS ^ JT60 ^ WIFI", "PingColorYellow"},  // mark in any case, any place
        {"45 12 WIFI", "45MS ^ JT12 ^ WIFI", "PingColorGreen"},     // the lobby's mark
        {"45 70 20", "45MS ^ JT20", "PingColorGreen"},              // the last jitter wins
        {"1999 0", "1999MS", "PingColorRed"},
        {"2000 5 (WIFI)", "? ^ WIFI", "PingColorRed"},
        {"99999999999999999999 1", "?", "PingColorRed"},  // saturates
        {"abc", "0MS", "PingColorGreen"},                 // no number reads as 0
    };
    for (const auto& c : cases) {
        const PingDialogText::Shown shown =
            PingDialogText::Show(PingDialogText::ParseFigures(c.text));
        EXPECT_EQ(shown.text, c.shown) << '"' << c.text << '"';
        EXPECT_STREQ(shown.colour, c.colour) << '"' << c.text << '"';
        EXPECT_LE(shown.text.size(), 31u);
    }
    // What the dialog builds reads back as it was.
    const PingDialogText::Figures back =
        PingDialogText::ParseFigures(PingDialogText::BuildFigures(87, 14, true));
    EXPECT_EQ(back.pingMs, 87);
    EXPECT_EQ(back.jitterMs, 14);
    EXPECT_TRUE(back.wifi);
    EXPECT_EQ(PingDialogText::BuildFigures(87, 14, false), "87 14");
}

TEST(PingDialogText, RankedOffsetOnlyInItsRangeAndTheFlashFades) {
    // Both ends of the range are exclusive: 20 and 350 come back unchanged, 21 and 349 are
    // shifted.
    EXPECT_EQ(PingDialogText::OffsetPing(20, 5, true), 20u);
    EXPECT_EQ(PingDialogText::OffsetPing(350, -5, true), 350u);
    EXPECT_EQ(PingDialogText::OffsetPing(21, -5, true), 16u);
    EXPECT_EQ(PingDialogText::OffsetPing(21, 5, true), 26u);
    EXPECT_EQ(PingDialogText::OffsetPing(349, 5, true), 354u);
    EXPECT_EQ(PingDialogText::OffsetPing(100, 5, false), 100u);  // not ranked
    // The alpha is frames * 8 - 1 held to 0..255: 16 gives 127, 32 gives 255, and 0 would give -1
    // but yields 0.
    EXPECT_EQ(PingDialogText::FlashAlpha(16), 127);
    EXPECT_EQ(PingDialogText::FlashAlpha(1), 7);
    EXPECT_EQ(PingDialogText::FlashAlpha(0), 0);
    EXPECT_EQ(PingDialogText::FlashAlpha(-3), 0);
    EXPECT_EQ(PingDialogText::FlashAlpha(32), 255);
    EXPECT_EQ(PingDialogText::FlashAlpha(40), 255);
}
