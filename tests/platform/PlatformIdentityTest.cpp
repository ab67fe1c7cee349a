#include "platform/impl/PlatformIdentity.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/platform/PlatformFixture.h"

TEST(PlatformIdentity, ParsesUserIds) {
    const uint64 individualBase = 0x0110000100000000ull;
    struct Case {
        const char* text;
        bool ok;
        uint64 id;
    };
    const Case cases[] = {
        {"1", true, individualBase | 1},
        {"4294967295", true, individualBase | 0xFFFFFFFFull},
        {"76561197960265729", true, 76561197960265729ull},
        {"0", false, 0},
        {"", false, 0},
        {"-5", false, 0},
        {" 5", false, 0},
        {"5x", false, 0},
        {"99999999999999999999", false, 0},
        // A lobby id or an individual id with a wrong instance is not a user.
        {"109775240918483200", false, 0},
        {"72057598332895232", false, 0},
    };
    for (const Case& c : cases) {
        CSteamID id(uint64{123});
        EXPECT_EQ(PlatformIdentity::ParseUserId(c.text, &id), c.ok) << c.text;
        EXPECT_EQ(id.ConvertToUint64(), c.ok ? c.id : 123u) << c.text;
    }
}

TEST(PlatformIdentity, SettingsWinOverTheSystemUser) {
    ScopedEnv id("VANTORELLE_USER_ID", "17");
    ScopedEnv name("VANTORELLE_USER_NAME", "Ren\xC3\xA9");
    std::vector<std::string> warnings;
    const PlatformIdentity identity = PlatformIdentity::FromEnvironment(&warnings);
    EXPECT_EQ(identity.SteamId(), PlatformIdentity::IdForAccount(17));
    EXPECT_EQ(identity.PersonaName(), "Ren\xC3\xA9");
    EXPECT_TRUE(warnings.empty());
}

TEST(PlatformIdentity, UnusableIdFallsBackWithAWarning) {
    ScopedEnv id("VANTORELLE_USER_ID", "abc");
    ScopedEnv name("VANTORELLE_USER_NAME", "");
    std::vector<std::string> warnings;
    const PlatformIdentity identity = PlatformIdentity::FromEnvironment(&warnings);
    EXPECT_EQ(identity.SteamId(),
              PlatformIdentity::IdForAccount(static_cast<uint32>(getuid()) + 1));
    EXPECT_FALSE(identity.PersonaName().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("VANTORELLE_USER_ID"), std::string::npos);
}
