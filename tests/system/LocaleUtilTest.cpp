/*
 * Checks how a country code set through PlatformTest::SetLocaleOverride becomes a locale name and
 * a ratings board, and how a player's language preferences select one of the supported codes. Each
 * case sets its override before it asks, because the override stays in force until the next call
 * replaces it. The remembered getters are called in one test only, so the other cases can change
 * country freely.
 */
#include "system/LocaleUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTestApi.h"
#include "tests/platform/PlatformFixture.h"

namespace {

// Order and length both matter: the calls below pass 7 or 4 by hand, and "fr" must stay fifth for
// the last check.
const char* kSupported[] = {"en", "de", "es", "it", "fr", "ja", "pt"};

class LocaleUtilTest : public PlatformFixture {};

TEST_F(LocaleUtilTest, CountryGivesLocaleAndRatingsBoard) {
    struct Case {
        const char* country;
        const char* locale;
        int board;
    };
    // Codes match exactly, so "us" and "USA" are both UNKNOWN. Board 8 doesn't imply an unknown
    // locale: BR and RU have it too.
    const Case cases[] = {
        {"US", "UNITED_STATES", 4}, {"JP", "JAPAN", 6},       {"DE", "GERMANY", 5},
        {"GB", "GREAT_BRITAIN", 5}, {"IE", "IRELAND", 5},     {"FR", "FRANCE", 5},
        {"AU", "AUSTRALIA", 1},     {"NZ", "NEW_ZEALAND", 1}, {"KR", "KOREA", 7},
        {"CA", "CANADA", 4},        {"BR", "BRAZIL", 8},      {"RU", "RUSSIAN_FEDERATION", 8},
        {"USA", "UNKNOWN", 8},      {"", "UNKNOWN", 8},       {"XX", "UNKNOWN", 8},
        {"U", "UNKNOWN", 8},        {"us", "UNKNOWN", 8},
    };
    for (const Case& c : cases) {
        PlatformTest::SetLocaleOverride(c.country, {});
        const std::string locale = DetermineOurLocale();
        EXPECT_EQ(locale, c.locale) << c.country;
        EXPECT_EQ(RatingsBoardForLocale(locale), c.board) << c.country;
    }
    EXPECT_EQ(RatingsBoardForLocale("NOWHERE"), 8);
}

TEST_F(LocaleUtilTest, LocaleAndBoardAreAskedOncePerRun) {
    PlatformTest::SetLocaleOverride("JP", {});
    // This first call must run under JP, as its answer is kept.
    EXPECT_STREQ(GetOurLocale(), "JAPAN");
    EXPECT_EQ(GetSuggestedRatingsBoard(), 6);
    PlatformTest::SetLocaleOverride("US", {});
    EXPECT_EQ(GetSuggestedRatingsBoard(), 6);
    // Still 6, where a fresh US lookup would give 4; only DetermineOurLocale follows the new
    // override.
    EXPECT_EQ(DetermineOurRatingsBoard(), 6);
    EXPECT_STREQ(GetOurLocale(), "JAPAN");
    EXPECT_EQ(DetermineOurLocale(), "UNITED_STATES");
}

TEST_F(LocaleUtilTest, PlayersOrderPicksTheLanguage) {
    struct Case {
        std::vector<std::string> preferences;
        const char* expected;  // null: none
    };
    // The player's order beats kSupported's: {"fr", "de"} gives "fr" although "de" is listed
    // earlier. "pt-BR" does not fall back to "pt".
    const Case cases[] = {
        {{"fr", "de"}, "fr"},       {{"de", "fr"}, "de"}, {{"pt-BR"}, nullptr},
        {{"xx", "ja", "en"}, "ja"}, {{"EN"}, nullptr},    {{}, nullptr},
        {{"nl", "sv", "pt"}, "pt"},
    };
    for (const Case& c : cases) {
        PlatformTest::SetLocaleOverride("", c.preferences);
        const char* best = PickBestLanguage(kSupported, 7);
        if (c.expected == nullptr) {
            EXPECT_EQ(best, nullptr) << c.preferences.size();
        } else {
            ASSERT_NE(best, nullptr) << c.expected;
            EXPECT_STREQ(best, c.expected);
            // The pointer handed back is the caller's own.
            bool fromSupported = false;
            for (const char* code : kSupported) {
                // Compares addresses, not text, so an equal copy elsewhere would not count.
                fromSupported = fromSupported || code == best;
            }
            EXPECT_TRUE(fromSupported) << c.expected;
        }
    }
    PlatformTest::SetLocaleOverride("", {"fr"});
    EXPECT_EQ(PickBestLanguage(kSupported, 4), nullptr);  // only the first four are offered
}

}  // namespace
