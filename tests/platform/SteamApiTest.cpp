#include "platform/steam_api.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "tests/platform/PlatformFixture.h"

using SteamApi = PlatformFixture;

TEST_F(SteamApi, InterfacesExistOnlyWhileRunning) {
    EXPECT_FALSE(SteamAPI_IsSteamRunning());
    EXPECT_EQ(SteamUser(), nullptr);
    EXPECT_EQ(SteamRemoteStorage(), nullptr);
    EXPECT_EQ(SteamAPI_GetHSteamUser(), 0);

    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_TRUE(SteamAPI_Init());
    EXPECT_NE(SteamClient(), nullptr);
    EXPECT_NE(SteamUser(), nullptr);
    EXPECT_NE(SteamFriends(), nullptr);
    EXPECT_NE(SteamRemoteStorage(), nullptr);
    EXPECT_EQ(SteamInternal_FindOrCreateUserInterface(SteamAPI_GetHSteamUser(), "SteamUser000"),
              nullptr);
    EXPECT_EQ(SteamInternal_FindOrCreateUserInterface(SteamAPI_GetHSteamUser() + 1,
                                                      STEAMUSER_INTERFACE_VERSION),
              nullptr);

    SteamAPI_Shutdown();
    EXPECT_FALSE(SteamAPI_IsSteamRunning());
    EXPECT_EQ(SteamUser(), nullptr);
}

TEST_F(SteamApi, IdentityComesFromTheSettings) {
    ASSERT_TRUE(SteamAPI_Init());
    const CSteamID id = SteamUser()->GetSteamID();
    EXPECT_TRUE(id.IsValid());
    EXPECT_EQ(id.GetAccountID(), 4242u);
    EXPECT_EQ(id.GetEAccountType(), k_EAccountTypeIndividual);
    EXPECT_TRUE(SteamUser()->BLoggedOn());
    EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Tester");
}

TEST_F(SteamApi, LocalUserIdNeedsARunningPlatform) {
    uint64 id = 7;
    EXPECT_FALSE(SteamAPI_GetLocalUserId(&id));
    EXPECT_EQ(id, 7u);
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_TRUE(SteamAPI_GetLocalUserId(&id));
    EXPECT_EQ(id, SteamUser()->GetSteamID().ConvertToUint64());
}

TEST_F(SteamApi, IdentityFallsBackToTheSystemUser) {
    ScopedEnv id("VANTORELLE_USER_ID", nullptr);
    ScopedEnv name("VANTORELLE_USER_NAME", nullptr);
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(SteamUser()->GetSteamID().GetAccountID(), static_cast<uint32>(getuid()) + 1);
    EXPECT_TRUE(SteamUser()->GetSteamID().IsValid());
    EXPECT_STRNE(SteamFriends()->GetPersonaName(), "");
}

TEST_F(SteamApi, InitCanBeMadeToFail) {
    PlatformTest::SetInitFails(true);
    EXPECT_FALSE(SteamAPI_Init());
    EXPECT_EQ(SteamUser(), nullptr);
    PlatformTest::SetInitFails(false);
    {
        ScopedEnv off("VANTORELLE_PLATFORM", "off");
        EXPECT_FALSE(SteamAPI_Init());
    }
    EXPECT_TRUE(SteamAPI_Init());
}

namespace {

std::string gWarnings;
void CollectWarning(int severity, const char* text) {
    gWarnings += std::to_string(severity) + ":" + text + "\n";
}

}  // namespace

TEST_F(SteamApi, WarningsGoToTheInstalledHook) {
    ScopedEnv badId("VANTORELLE_USER_ID", "not-a-number");
    ASSERT_TRUE(SteamAPI_Init());
    SteamClient()->SetWarningMessageHook(&CollectWarning);
    gWarnings.clear();
    EXPECT_FALSE(SteamRemoteStorage()->FileWrite("../escape", "x", 1));
    EXPECT_NE(gWarnings.find("1:remote storage: FileWrite refused"), std::string::npos);
}
