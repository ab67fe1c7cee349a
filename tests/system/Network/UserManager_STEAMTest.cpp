// Users follow the lobbies of enabled helpers; pings to a peer go through the ping services'
// sockets on loopback and are counted after the warm-up, on a clock the test moves.

#include "system/Network/UserManager_STEAM.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/PlatformTestApi.h"
#include "platform/SteamTypes.h"
#include "system/Network/PingService.h"
#include "system/Network/UserManagerOwner.h"
#include "tests/system/Network/PingClockFixture.h"
#include "tests/system/Network/PlatformServiceProcess.h"

namespace {

uint64_t User(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}
uint64_t Lobby(uint32_t account) {
    return CSteamID(account, CSteamID::kLobbyInstanceFlag, k_EUniversePublic, k_EAccountTypeChat)
        .ConvertToUint64();
}

class FakeOwner final : public UserManagerOwner {
public:
    bool IsNetworkAvailable() const override { return true; }
    std::vector<uint64_t> LobbiesToFollow() const override { return followed; }
    std::vector<uint64_t> LobbyMembers(uint64_t lobby) const override {
        const auto found = members.find(lobby);
        return found == members.end() ? std::vector<uint64_t>{} : found->second;
    }
    uint64_t GetLobbyThisUserIsIn(uint64_t) const override { return 0; }
    bool IsInMatch() const override { return inMatch; }

    std::vector<uint64_t> followed;
    std::map<uint64_t, std::vector<uint64_t>> members;
    bool inMatch = false;
};

}  // namespace

TEST(UserManager_STEAM, UsersExistExactlyWhileAFollowedLobbyHoldsThem) {
    ManualPingClock clock;
    FakeOwner owner;
    UserManager_STEAM users(&owner, nullptr);
    owner.members[Lobby(1)] = {User(1), User(2)};
    owner.members[Lobby(2)] = {User(2), User(3)};
    owner.followed = {Lobby(1), Lobby(2), User(9)};  // a user id is no lobby: skipped
    users.UpdateUsers();
    EXPECT_EQ(users.NumUsers(), 3u);
    UserInfo_STEAM* bob = nullptr;
    ASSERT_TRUE(users.GetUserInfo(User(2), &bob));
    EXPECT_EQ(bob, users.AddUser(User(2))) << "a known user keeps its record";

    owner.followed = {Lobby(2)};
    users.UpdateUsers();
    EXPECT_FALSE(users.HasUserInfo(User(1)));
    EXPECT_TRUE(users.HasUserInfo(User(3)));

    // A session request is accepted only from a known user.
    users.OnP2PSessionRequest(User(1));
    users.OnP2PSessionRequest(User(3));
    UserInfo_STEAM* carol = nullptr;
    ASSERT_TRUE(users.GetUserInfo(User(3), &carol));
    EXPECT_TRUE(carol->mSessionOpen);

    float ping = 0;
    EXPECT_TRUE(users.GetPingForUser(User(3), &ping));
    EXPECT_EQ(ping, 0.0f) << "the average starts at 0";
    owner.followed.clear();
    users.UpdateUsers();
    EXPECT_EQ(users.NumUsers(), 0u);
    EXPECT_FALSE(users.GetPingForUser(User(3), &ping));
    EXPECT_EQ(ping, 9999.0f);
    float jitter = 5;
    EXPECT_FALSE(users.GetJitterForUser(0, &jitter));
    EXPECT_EQ(jitter, 0.0f);
    EXPECT_TRUE(users.HasFailedToPingUserInReasonableTime(User(3)));
    EXPECT_TRUE(users.HasFailedToPingUserInReasonableTime(0));
    EXPECT_FALSE(users.IsUserOnWifi(User(3)));
    users.RemoveUser(User(3));  // unknown: only its trace
}

TEST(UserManager_STEAM, PingsThroughThePingThreadsCountAfterTheWarmUp) {
    ManualPingClock clock;
    // The ping thread's stamp is one read after the PING's send time: a 1 ms round trip.
    clock.SetTickPerRead(1.0);
    PingService alice;
    PingService bob;
    ASSERT_TRUE(alice.Start("127.0.0.1"));
    ASSERT_TRUE(bob.Start("127.0.0.1"));
    alice.SetPeerAddress(User(2), 0x7F000001, bob.Port());
    bob.SetPeerAddress(User(1), 0x7F000001, alice.Port());

    FakeOwner owner;
    owner.members[Lobby(1)] = {User(1), User(2)};
    owner.followed = {Lobby(1)};
    UserManager_STEAM users(&owner, &alice);
    users.Update();
    ASSERT_TRUE(users.HasUserInfo(User(2)));
    for (int frame = 0; frame < 30; ++frame) {
        // Each frame sends one PING to each other user (the clock moved past the interval);
        // its PONG is queued by the ping thread before the next frame takes it.
        ASSERT_TRUE(alice.WaitForArrival(20000)) << frame;
        clock.Advance(400);
        users.Update();
    }
    float ping = 0;
    ASSERT_TRUE(users.GetPingForUser(User(2), &ping));
    EXPECT_EQ(ping, 1.0f);
    EXPECT_FALSE(users.HasFailedToPingUserInReasonableTime(User(2)));
    EXPECT_GE(bob.GetCounters().pingsAnswered, 30);
    UserInfo_STEAM* info = nullptr;
    ASSERT_TRUE(users.GetUserInfo(User(2), &info));
    EXPECT_TRUE(info->mSessionOpen);
    EXPECT_TRUE(info->IsPingTimeValid());
    info->OnExitedGameToLobby();
    EXPECT_EQ(info->mPing.GetLastPingTime(), -1) << "the warm-up starts again";

    // Leaving the lobby forgets the user and its ping address.
    owner.followed.clear();
    users.Update();
    EXPECT_FALSE(alice.HasPeer(User(2)));
}

// The frame-bound path: PINGs over the platform's peer-to-peer channel 0 between two clients of
// the platform's in-process hub, answered by the other side's receive step, and the ping port
// they carry taught to the receiver's ping service.
TEST(UserManager_STEAM, PingsOverThePlatformChannelAreAnsweredByTheFrame) {
    TempDir dir;
    // No service: nothing listens at the discard port.
    PlatformSession session("127.0.0.1:9", 11, "Alice", dir.path());
    ASSERT_TRUE(PlatformTest::UseNetworkHub({}));
    const uint64_t alice = User(11);
    const uint64_t bob = User(12);
    ASSERT_TRUE(PlatformTest::AddHubClient(alice));
    ASSERT_TRUE(PlatformTest::AddHubClient(bob));
    ManualPingClock clock;
    clock.SetTickPerRead(1.0);
    PingService bobService;
    ASSERT_TRUE(bobService.Start("127.0.0.1"));
    PingService aliceService;
    ASSERT_TRUE(aliceService.Start("127.0.0.1"));

    FakeOwner owner;
    owner.members[Lobby(1)] = {alice, bob};
    owner.followed = {Lobby(1)};
    // Alice pings through the channel only (no ping address of Bob's is ever learnt by her).
    UserManager_STEAM aliceUsers(&owner, nullptr);
    UserManager_STEAM bobUsers(&owner, &bobService);
    for (int frame = 0; frame < 30; ++frame) {
        clock.Advance(400);
        ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(alice));
        aliceUsers.Update();
        ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(bob));
        ASSERT_TRUE(PlatformTest::WaitForNetwork(20000)) << frame;
        bobUsers.Update();
        ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(alice));
        ASSERT_TRUE(PlatformTest::WaitForNetwork(20000)) << frame;
    }
    aliceUsers.ReceiveNetworkData();
    float ping = 0;
    ASSERT_TRUE(aliceUsers.GetPingForUser(bob, &ping));
    EXPECT_GT(ping, 0.0f);
    EXPECT_FALSE(aliceUsers.HasFailedToPingUserInReasonableTime(bob));
    EXPECT_FALSE(bobService.HasPeer(alice)) << "Alice's PINGs named no ping port";

    // A PING carrying a ping port teaches it to the receiver's service.
    UserManager_STEAM aliceWithService(&owner, &aliceService);
    aliceWithService.UpdateUsers();
    ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(alice));
    aliceWithService.UpdatePingRequests();
    ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(bob));
    ASSERT_TRUE(PlatformTest::WaitForNetwork(20000));
    bobUsers.ReceiveNetworkData();
    EXPECT_TRUE(bobService.HasPeer(alice));
}
