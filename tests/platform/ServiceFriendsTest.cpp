// Other users' names and avatars through the game's client against a real service: asked once,
// reported by a persona change, the avatar readable through the utilities interface as the
// service's generated 64x64 picture; the overlay opens nothing and says so.

#include <gtest/gtest.h>

#include "platformd/service/AvatarMaker.h"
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

TEST_F(ServiceFriendsTest, LobbyMembersAreNamedWithoutAskingAndTheOverlayOnlyLogs) {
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

    bob.friends.ActivateGameOverlayInviteDialog(CSteamID(lobby));
    bob.friends.ActivateGameOverlayToWebPage("http://example.invalid/",
                                             k_EActivateGameOverlayToWebPageMode_Modal);
    ASSERT_EQ(bob.log.size(), 2u);
    EXPECT_NE(bob.log[0].find("no overlay"), std::string::npos);
    EXPECT_NE(bob.log[1].find("http://example.invalid/"), std::string::npos);
}
