#include "platform/impl/NetworkSettings.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/PlatformFixture.h"

namespace {

TEST(NetworkSettings, APortIsAPlainNumberUpTo65535) {
    const struct {
        const char* text;
        bool taken;
        uint16_t port;
    } cases[] = {
        {"27015", true, 27015}, {"0", true, 0},
        {"65535", true, 65535}, {"65536", false, 7},
        {"", false, 7},         {"80x", false, 7},
        {"-1", false, 7},       {"99999999999999999999", false, 7},
    };
    for (const auto& c : cases) {
        uint16_t port = 7;
        EXPECT_EQ(NetworkSettings::ParsePort(c.text, &port), c.taken) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
    uint16_t port = 7;
    EXPECT_FALSE(NetworkSettings::ParsePort(nullptr, &port));
}

TEST(NetworkSettings, ThePortSettingIsReadAtReset) {
    {
        ScopedEnv port("VANTORELLE_NET_PORT", "27016");
        NetworkSettings::Get().Reset();
        EXPECT_EQ(NetworkSettings::Get().Port(), 27016);
    }
    {
        ScopedEnv port("VANTORELLE_NET_PORT", "70000");
        NetworkSettings::Get().Reset();
        EXPECT_EQ(NetworkSettings::Get().Port(), 0);
    }
    NetworkSettings::Get().Reset();
}

}  // namespace
