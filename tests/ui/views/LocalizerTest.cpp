/*
 * Checks how the player's language preferences become a locale: the first one that matches wins,
 * "ja" becomes "jp", and "en" stands in when none matches.
 */
#include "ui/views/Localizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTestApi.h"
#include "tests/platform/PlatformFixture.h"

namespace {

class LocalizerTest : public PlatformFixture {};

TEST_F(LocalizerTest, DefaultLocaleFollowsThePlayersLanguages) {
    struct Case {
        std::vector<std::string> preferences;
        const char* locale;
    };
    const Case cases[] = {
        {{"ja"}, "jp"}, {{"fr", "de"}, "fr"}, {{"pt-BR"}, "en"},
        {{}, "en"},     {{"ko", "it"}, "it"}, {{"es"}, "es"},
    };
    for (const Case& c : cases) {
        // The preferences go in first, since SetDefaultLocale derives the locale from them.
        PlatformTest::SetLocaleOverride("", c.preferences);
        Localizer::SetDefaultLocale();
        EXPECT_EQ(Localizer::GetLocale(), c.locale) << c.locale;
    }
}

}  // namespace
