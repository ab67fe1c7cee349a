// Other users' names and avatars through the game's client against a real service: asked once,
// reported by a persona change, the avatar readable through the utilities interface as the
// service's generated 64x64 picture; web pages and the store go to the desktop's browser (a test
// double of it). The overlay's own pages are PlatformOverlayTest's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTestApi.h"
#include "platform/impl/ServiceFriends.h"
#include "platform/impl/UrlOpener.h"
#include "platformd/service/AvatarMaker.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

class ServiceFriendsTest : public ::testing::Test {
protected:
    ServiceHarness mService;
};

}  // namespace

TEST_F(ServiceFriendsTest, UserInformationArrivesWithAPersonaChangeAndTheAvatarReadsBack) {
    TestClient alice(mService.Address(), 1, "Alice");
    TestClient bob(mService.Address(), 2, "Bob");
    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice, &bob}, [&] {
        return alice.client.GetState() == ServiceClient::State::kReady &&
               bob.client.GetState() == ServiceClient::State::kReady;
    }));
    const CSteamID aliceId(alice.Id());
    EXPECT_STREQ(alice.friends.GetPersonaName(), "Alice");
    EXPECT_EQ(alice.friends.GetPersonaState(), k_EPersonaStateOnline);
    EXPECT_STREQ(bob.friends.GetFriendPersonaName(aliceId), "") << "not known before it is told";
    EXPECT_TRUE(bob.friends.RequestUserInformation(aliceId, false));
    ASSERT_TRUE(ServiceHarness::PumpUntil({&bob}, [&] {
        return !bob.sink.All<PersonaStateChange_t>().empty() &&
               bob.friends.GetMediumFriendAvatar(aliceId) > 0;
    }));
    const std::vector<PersonaStateChange_t> changes = bob.sink.All<PersonaStateChange_t>();
    // Both asks (the name lookup, then this request) end in persona changes that name Alice.
    for (const PersonaStateChange_t& change : changes) {
        EXPECT_EQ(change.m_ulSteamID, alice.Id());
    }
    EXPECT_NE(changes.back().m_nChangeFlags & k_EPersonaChangeAvatar, 0);
    EXPECT_STREQ(bob.friends.GetFriendPersonaName(aliceId), "Alice");
    EXPECT_EQ(bob.friends.GetFriendPersonaState(aliceId), k_EPersonaStateOnline);
    EXPECT_FALSE(bob.friends.RequestUserInformation(aliceId, false)) << "known now: nothing to ask";

    const int image = bob.friends.GetMediumFriendAvatar(aliceId);
    uint32 width = 0;
    uint32 height = 0;
    ASSERT_TRUE(bob.utils.GetImageSize(image, &width, &height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    std::string rgba(width * height * 4, '\0');
    EXPECT_FALSE(bob.utils.GetImageRGBA(image, reinterpret_cast<uint8*>(&rgba[0]), 16));
    ASSERT_TRUE(bob.utils.GetImageRGBA(image, reinterpret_cast<uint8*>(&rgba[0]),
                                       static_cast<int>(rgba.size())));
    EXPECT_EQ(rgba, AvatarMaker::Make(alice.Id()));
    EXPECT_NE(rgba, AvatarMaker::Make(bob.Id()));
    EXPECT_FALSE(bob.utils.GetImageSize(image + 100, &width, &height));
}

TEST_F(ServiceFriendsTest, AnAvatarAskedDirectlyIsLoadingUntilItsLoadedCallback) {
    TestClient alice(mService.Address(), 1, "Alice");
    TestClient bob(mService.Address(), 2, "Bob");
    const CSteamID aliceId(alice.Id());
    EXPECT_EQ(bob.friends.GetMediumFriendAvatar(aliceId), -1);
    EXPECT_EQ(bob.friends.GetMediumFriendAvatar(aliceId), -1) << "asked once, still loading";
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice, &bob}, [&] { return !bob.sink.All<AvatarImageLoaded_t>().empty(); }));
    const AvatarImageLoaded_t loaded = bob.sink.All<AvatarImageLoaded_t>().back();
    EXPECT_EQ(loaded.m_steamID, aliceId);
    EXPECT_EQ(loaded.m_iWide, 64);
    EXPECT_EQ(loaded.m_iTall, 64);
    EXPECT_EQ(bob.friends.GetMediumFriendAvatar(aliceId), loaded.m_iImage);
}

TEST_F(ServiceFriendsTest, LobbyMembersAreNamedWithoutAsking) {
    TestClient alice(mService.Address(), 1, "Alice");
    TestClient bob(mService.Address(), 2, "Bob");
    const SteamAPICall_t created = alice.matchmaking.CreateLobby(k_ELobbyTypePublic, 4);
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<LobbyCreated_t>(created).empty(); }));
    const uint64 lobby = alice.sink.All<LobbyCreated_t>(created).back().m_ulSteamIDLobby;
    const SteamAPICall_t joined = bob.matchmaking.JoinLobby(CSteamID(lobby));
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice, &bob}, [&] { return !bob.sink.All<LobbyEnter_t>(joined).empty(); }));
    EXPECT_STREQ(bob.friends.GetFriendPersonaName(CSteamID(alice.Id())), "Alice");
    EXPECT_TRUE(bob.sink.All<PersonaStateChange_t>().empty());
}

// Web pages and the store reach the desktop's browser; only http and https addresses do, as one
// argument each, whatever they hold.
TEST(ServiceFriendsBrowser, WebPagesAndTheStoreOpenInTheBrowserAndOtherAddressesAreRefused) {
    std::vector<std::string> opened;
    PlatformTest::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::string> log;
    ServiceFriends friends(
        nullptr, nullptr, [](uint64) { return std::string(); },
        [&](const std::string& line) { log.push_back(line); });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://news.example/v1/feed?item=3", true},
        {"HTTP://example.invalid/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--new-window", false},
        {"--help", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        friends.ActivateGameOverlayToWebPage(c.url, k_EActivateGameOverlayToWebPageMode_Default);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
    EXPECT_FALSE(UrlOpener::IsOpenable("ftp://example.invalid/"));

    opened.clear();
    {
        ScopedEnv unset("VANTORELLE_STORE_URL", "");
        friends.ActivateGameOverlayToStore(480, k_EOverlayToStoreFlag_None);
        EXPECT_TRUE(opened.empty());
        EXPECT_NE(log.back().find("VANTORELLE_STORE_URL"), std::string::npos);
    }
    {
        ScopedEnv store("VANTORELLE_STORE_URL", "https://store.example/app/");
        friends.ActivateGameOverlayToStore(480, k_EOverlayToStoreFlag_None);
        EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app/480"});
    }
    PlatformTest::Reset();
}
