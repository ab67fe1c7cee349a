// The game's platform layer against a real service: requests through SteamMatchmaking(), answers
// only inside SteamAPI_RunCallbacks; the secret file it creates; no service, no online play.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "platform/PlatformDirs.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/ServiceClient.h"
#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

// Waits, through the layer's pump, until `done` holds.
bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
        SteamAPI_RunCallbacks();
        if (done()) {
            return true;
        }
        PlatformRuntime::Get().Service()->Wait(1);
    }
    return false;
}

class BoardWaiter {
public:
    void OnFound(LeaderboardFindResult_t* record, bool ioFailure) {
        found = *record;
        failed = ioFailure;
        done = true;
    }
    void OnAvatar(AvatarImageLoaded_t* record) { avatar = *record; }
    CCallResult<BoardWaiter, LeaderboardFindResult_t> result;
    CCallback<BoardWaiter, AvatarImageLoaded_t> avatarLoaded{this, &BoardWaiter::OnAvatar};
    LeaderboardFindResult_t found;
    AvatarImageLoaded_t avatar;
    bool failed = false;
    bool done = false;
};

class CreateWaiter {
public:
    void OnCreated(LobbyCreated_t* record, bool ioFailure) {
        created = *record;
        failed = ioFailure;
        done = true;
    }
    CCallResult<CreateWaiter, LobbyCreated_t> result;
    LobbyCreated_t created;
    bool failed = false;
    bool done = false;
};

using ServiceMatchmakingTest = PlatformFixture;

}  // namespace

TEST_F(ServiceMatchmakingTest, ResultsArriveOnlyInsideTheCallbackPump) {
    ServiceHarness service;
    ScopedEnv address("VANTORELLE_PLATFORM", service.Address().c_str());
    ASSERT_TRUE(SteamAPI_Init());
    ISteamMatchmaking* matchmaking = SteamMatchmaking();
    ASSERT_NE(matchmaking, nullptr);
    CreateWaiter waiter;
    waiter.result.Set(matchmaking->CreateLobby(k_ELobbyTypePublic, 4), &waiter,
                      &CreateWaiter::OnCreated);
    ASSERT_TRUE(waiter.result.IsActive());
    EXPECT_FALSE(waiter.done);
    for (int i = 0; i < 20000 && !waiter.done; ++i) {
        SteamAPI_RunCallbacks();
        if (!waiter.done) {
            // Waits for the service's answer on the layer's socket, at most 1 ms a round.
            PlatformRuntime::Get().Service()->Wait(1);
        }
    }
    ASSERT_TRUE(waiter.done);
    EXPECT_FALSE(waiter.failed);
    EXPECT_EQ(waiter.created.m_eResult, k_EResultOK);
    const CSteamID lobby(waiter.created.m_ulSteamIDLobby);
    EXPECT_TRUE(lobby.IsLobby());
    EXPECT_EQ(matchmaking->GetLobbyOwner(lobby), SteamUser()->GetSteamID());
    EXPECT_EQ(matchmaking->GetNumLobbyMembers(lobby), 1);

    // The secret the layer made lives in the user's folder, readable by the user alone.
    struct stat info {};
    const std::string secret =
        mDir.file("platform-secret-" + std::to_string(SteamUser()->GetSteamID().ConvertToUint64()));
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ServiceMatchmakingTest, StatsFriendsAndUtilsAnswerThroughThePump) {
    ServiceHarness service;
    ScopedEnv address("VANTORELLE_PLATFORM", service.Address().c_str());
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_NE(SteamUserStats(), nullptr);
    ASSERT_NE(SteamUtils(), nullptr);
    BoardWaiter waiter;
    waiter.result.Set(
        SteamUserStats()->FindOrCreateLeaderboard("Wins", k_ELeaderboardSortMethodDescending,
                                                  k_ELeaderboardDisplayTypeNumeric),
        &waiter, &BoardWaiter::OnFound);
    const CSteamID self = SteamUser()->GetSteamID();
    EXPECT_EQ(SteamFriends()->GetMediumFriendAvatar(self), -1);
    ASSERT_TRUE(PumpUntil([&] { return waiter.done && waiter.avatar.m_iImage > 0; }));
    EXPECT_FALSE(waiter.failed);
    EXPECT_EQ(waiter.found.m_bLeaderboardFound, 1);
    EXPECT_STREQ(SteamUserStats()->GetLeaderboardName(waiter.found.m_hSteamLeaderboard), "Wins");
    EXPECT_EQ(waiter.avatar.m_steamID, self);
    uint32 width = 0;
    uint32 height = 0;
    EXPECT_TRUE(SteamUtils()->GetImageSize(waiter.avatar.m_iImage, &width, &height));
    EXPECT_EQ(width * height, 64u * 64u);
    EXPECT_EQ(SteamUtils()->GetAppID(), PlatformRuntime::kAppId);
    // No capture device: recording gathers nothing.
    SteamUser()->StartVoiceRecording();
    uint32 bytes = 7;
    EXPECT_EQ(SteamUser()->GetAvailableVoice(&bytes), k_EVoiceResultNoData);
    EXPECT_EQ(bytes, 0u);
    SteamUser()->StopVoiceRecording();
    EXPECT_EQ(SteamUser()->GetAvailableVoice(&bytes), k_EVoiceResultNotRecording);
}

TEST_F(ServiceMatchmakingTest, WithoutAServiceOnlineRequestsFailAtOnceAndOfflineWorks) {
    uint16_t port = 0;
    {
        ServiceHarness gone;
        port = gone.Port();
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ScopedEnv setting("VANTORELLE_PLATFORM", address.c_str());
    ASSERT_TRUE(SteamAPI_Init());
    SteamAPI_RunCallbacks();
    ASSERT_NE(SteamMatchmaking(), nullptr);
    EXPECT_EQ(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4), k_uAPICallInvalid);
    EXPECT_EQ(SteamMatchmaking()->RequestLobbyList(), k_uAPICallInvalid);
    EXPECT_EQ(SteamMatchmaking()->GetNumLobbyMembers(CSteamID(1)), 0);
    // Offline parts of the layer carry on.
    EXPECT_NE(SteamUser(), nullptr);
    EXPECT_NE(SteamRemoteStorage(), nullptr);
    // A game that never met a service writes no secret.
    struct stat info {};
    const std::string secret =
        mDir.file("platform-secret-" + std::to_string(SteamUser()->GetSteamID().ConvertToUint64()));
    EXPECT_NE(stat(secret.c_str(), &info), 0);
}
