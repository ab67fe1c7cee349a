// The matchmaking manager over a real platform service (build/bin/platformd on a loopback port
// chosen at run time): two hosts, each its own game process with its own manager, create ranked
// rooms with their ratings; a third game's ranked search finds both, joins the room of best match
// quality, and its host learns the opponent. Then the manager's own rules without a platform:
// status folding, the connection information time-out, storing a ranked win, invites and the
// answers outside a match. Waits are on events (pipes, the service socket) with generous deadlines.

#include "system/Network/MatchmakingManager_STEAM.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/Network/MatchmakingHooks.h"
#include "system/Network/PingService.h"
#include "system/OptionsContainer.h"
#include "tests/common/PipeIo.h"
#include "tests/system/Network/PlatformServiceProcess.h"

namespace {

using pipeio::ReadAll;
using pipeio::WriteAll;

OptionsContainer RankedOptions() {
    OptionsContainer options;
    options.SetOptionString("Region", "EU");
    options.SetOptionString("SearchRegion", "Any");
    return options;
}

// Pumps the platform and steps the manager as the online manager does each frame.
bool Frames(MatchmakingManager_STEAM* manager, const std::function<bool()>& done) {
    return PlatformSession::PumpUntil([&] {
        manager->Update();
        return done();
    });
}

struct Host {
    uint32_t account;
    double mean;
    double deviation;
    pid_t pid = -1;
    int report = -1;   // from the host: its lobby id, then its opponent's id
    int control = -1;  // to the host: closed when the test is done
    uint64_t lobby = 0;
};

// A host game: creates a ranked room with its rating, reports the room, waits for an opponent
// and reports it, then stays in the room until the test closes its control pipe.
int RunHost(const std::string& address, const Host& host, const std::string& dir) {
    PlatformSession session(address, host.account, "Host", dir);
    NetworkCommon::eNetworkNotice notice = NetworkCommon::NETWORK_NOTICE_NONE;
    const char* error = "";
    MatchmakingManager_STEAM manager(nullptr, nullptr);
    manager.SetNotifyFlag(&notice);
    manager.SetErrorText(&error);
    if (manager.InitializeConnection() != NetworkCommon::NETWORK_RESULT_OK) {
        return 2;
    }
    manager.InitializeMatchmaking();
    manager.SetTrueSkill(&host.mean, &host.deviation);
    // The online manager's ranked task searches first and finds nothing: ranked mode.
    manager.SetMatchmakingMode(MATCHMAKING_MODE_RANKED);
    manager.PrepareRankedRoom(RankedOptions());
    RankedLobbyHelper_STEAM* ranked = manager.GetRankedLobbyHelper();
    if (!Frames(&manager, [&] { return ranked->GetCurrentStatus() != LOBBY_STATUS_CREATING; }) ||
        ranked->GetCurrentStatus() != LOBBY_STATUS_IN_LOBBY) {
        return 3;
    }
    const uint64_t lobby = ranked->GetLobbyId().ConvertToUint64();
    if (!WriteAll(host.report, &lobby, sizeof lobby)) {
        return 4;
    }
    bool finished = false;
    bool reported = false;
    Frames(&manager, [&] {
        if (!reported && notice == NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED) {
            const uint64_t opponent = ranked->GetCurrentOpponent_Steam().ConvertToUint64();
            reported = true;
            WriteAll(host.report, &opponent, sizeof opponent);
        }
        pollfd wait{host.control, POLLIN, 0};
        finished = poll(&wait, 1, 0) > 0;
        return finished;
    });
    return finished ? 0 : 5;
}

}  // namespace

TEST(MatchmakingManager_STEAM, ARankedSearchJoinsTheRoomOfBestMatchQuality) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dirs;
    // The far stronger host is the worse match for a new player.
    Host hosts[2] = {{701, 38.0, 2.0}, {702, 24.0, 7.0}};
    for (Host& host : hosts) {
        int report[2];
        int control[2];
        ASSERT_EQ(pipe(report), 0);
        ASSERT_EQ(pipe(control), 0);
        host.pid = fork();
        ASSERT_GE(host.pid, 0);
        if (host.pid == 0) {
            close(report[0]);
            close(control[1]);
            // The earlier hosts' ends stay with the test alone, or their pipes never close.
            for (const Host& earlier : hosts) {
                if (&earlier != &host && earlier.pid > 0) {
                    close(earlier.report);
                    close(earlier.control);
                }
            }
            host.report = report[1];
            host.control = control[0];
            _exit(RunHost(service.Address(), host, dirs.file(std::to_string(host.account))));
        }
        close(report[1]);
        close(control[0]);
        host.report = report[0];
        host.control = control[1];
        ASSERT_TRUE(ReadAll(host.report, &host.lobby, sizeof host.lobby)) << host.account;
    }

    PlatformSession session(service.Address(), 703, "Seeker", dirs.file("703"));
    NetworkCommon::eNetworkNotice notice = NetworkCommon::NETWORK_NOTICE_NONE;
    const char* error = "";
    PingService pings;
    ASSERT_TRUE(pings.Start("127.0.0.1"));
    MatchmakingManager_STEAM manager(&pings, nullptr);
    manager.SetNotifyFlag(&notice);
    manager.SetErrorText(&error);
    ASSERT_EQ(manager.InitializeConnection(), NetworkCommon::NETWORK_RESULT_OK);
    ASSERT_EQ(manager.InitializeMatchmaking(), NetworkCommon::NETWORK_RESULT_OK);
    const TrueSkillCalculator calculator;
    const TrueSkillRating self{calculator.initialMean, calculator.initialDeviation};
    manager.SetTrueSkill(&self.mean, &self.deviation);

    // A host's room data may still be on its way to the service: search until both are seen.
    // Bounded by time, not tries: the hosts may be slow to start on a loaded machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end && manager.GetNumRankedRoomsFound() < 2) {
        manager.DoPreRankedSearchSetup(self.mean);
        ASSERT_EQ(manager.SearchRankedRooms(RankedOptions()), NetworkCommon::NETWORK_RESULT_OK);
        EXPECT_EQ(manager.GetMatchmakingMode(), MATCHMAKING_MODE_RANKED);
        ASSERT_TRUE(Frames(&manager, [&] {
            return manager.GetMatchmakingStatus() != NetworkCommon::NETWORK_RESULT_WAITING;
        }));
    }
    ASSERT_EQ(manager.GetNumRankedRoomsFound(), 2);
    const int best = manager.FindBestRankedRoom(self, calculator);
    ASSERT_GE(best, 0);
    double mean = 0;
    double deviation = 0;
    std::string owner;
    uint64_t ownerId = 0;
    manager.GetRankedRoomInfo(best, &mean, &deviation, &owner, &ownerId);
    EXPECT_EQ(mean, 24.0);
    EXPECT_EQ(deviation, 7.0);
    EXPECT_EQ(owner, "Host");
    EXPECT_EQ(CSteamID(ownerId).GetAccountID(), 702u);

    EXPECT_EQ(manager.JoinRoom(best, false), NetworkCommon::NETWORK_RESULT_FAILED);
    ASSERT_EQ(manager.JoinRoom(best, true), NetworkCommon::NETWORK_RESULT_OK);
    RankedLobbyHelper_STEAM* ranked = manager.GetRankedLobbyHelper();
    ASSERT_TRUE(
        Frames(&manager, [&] { return ranked->GetCurrentStatus() == LOBBY_STATUS_IN_LOBBY; }));
    EXPECT_EQ(ranked->GetLobbyId().ConvertToUint64(), hosts[1].lobby);
    EXPECT_EQ(notice, NetworkCommon::NETWORK_NOTICE_OPPONENT_JOINED);
    EXPECT_EQ(manager.GetConnectionStatus(), CONNECTION_STATUS_PINGING);
    EXPECT_FALSE(manager.IsRoomHost());
    std::string hostName;
    manager.GetOpponentGamerName(&hostName);
    EXPECT_EQ(hostName, "Host");
    // Both members are users now; the host's ping is measured from here on.
    EXPECT_TRUE(manager.GetUserManager()->HasUserInfo(ownerId));
    EXPECT_TRUE(manager.IsPlayerInRankedLobby(ownerId));
    EXPECT_EQ(manager.GetLobbyThisUserIsIn(ownerId), hosts[1].lobby);
    char id[32] = {};
    int theirPort = 0;
    int myPort = 0;
    bool isHost = true;
    int seed = 0;
    ASSERT_TRUE(manager.GetUsableConnectionInfo(id, &theirPort, &myPort, &isHost, &seed));
    EXPECT_EQ(std::string(id), std::to_string(ownerId));
    EXPECT_FALSE(isHost);
    EXPECT_EQ(theirPort, 8001);

    // The chosen host saw this player join; the other saw nobody.
    uint64_t opponent = 0;
    ASSERT_TRUE(ReadAll(hosts[1].report, &opponent, sizeof opponent));
    uint64_t self64 = 0;
    ASSERT_TRUE(SteamAPI_GetLocalUserId(&self64));
    EXPECT_EQ(opponent, self64);
    for (Host& host : hosts) {
        close(host.control);
    }
    for (Host& host : hosts) {
        int status = -1;
        ASSERT_EQ(waitpid(host.pid, &status, 0), host.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << host.account << " " << status;
        close(host.report);
    }

    manager.SetShutdownRequest(true);
    EXPECT_EQ(notice, NetworkCommon::NETWORK_NOTICE_SHUTDOWN_COMPLETE);
    EXPECT_EQ(manager.GetUserManager()->NumUsers(), 0u);
    EXPECT_EQ(manager.GetMatchmakingStatus(), NetworkCommon::NETWORK_RESULT_NOT_INITIALIZED);
}

namespace {

using NetworkCommon::NETWORK_RESULT_FAILED;
using NetworkCommon::NETWORK_RESULT_NOT_INITIALIZED;
using NetworkCommon::NETWORK_RESULT_OK;
using NetworkCommon::NETWORK_RESULT_WAITING;

class CountingHooks final : public MatchmakingHooks {
public:
    int IncrementStat(const char* name) override {
        EXPECT_STREQ(name, "STAT_WINS");
        return ++wins;
    }
    void PlayMenuErrorSFX() override { ++errorSounds; }
    void SetInvite(uint64_t lobby) override { invites.push_back(lobby); }
    int wins = 0;
    int errorSounds = 0;
    std::vector<uint64_t> invites;
};

class MatchmakingStatus : public ::testing::Test {
protected:
    MatchmakingStatus() : mInstall(&mHooks), mManager(nullptr, nullptr) {
        mManager.SetNotifyFlag(&mNotice);
        mManager.SetErrorText(&mError);
    }

    CountingHooks mHooks;
    MatchmakingHooks::Installation mInstall;
    MatchmakingManager_STEAM mManager;
    NetworkCommon::eNetworkNotice mNotice = NetworkCommon::NETWORK_NOTICE_NONE;
    const char* mError = "";
};

}  // namespace

TEST_F(MatchmakingStatus, StatusFoldsTheLastResultIntoReady) {
    mManager.SetNetworkStatus(NETWORK_RESULT_FAILED);
    EXPECT_EQ(mManager.GetMatchmakingStatus(), NETWORK_RESULT_NOT_INITIALIZED)
        << "shut down, whatever the result";
    mManager.InitializeServer();
    EXPECT_EQ(mManager.GetMatchmakingStatus(), NETWORK_RESULT_FAILED);
    EXPECT_EQ(mManager.GetConnectionStatus(), CONNECTION_STATUS_READY);
    EXPECT_EQ(mManager.GetMatchmakingStatus(), NETWORK_RESULT_OK);
    mManager.InitializeServer();
    mManager.SetNetworkStatus(NETWORK_RESULT_WAITING);
    EXPECT_EQ(mManager.GetMatchmakingStatus(), NETWORK_RESULT_WAITING);
    EXPECT_EQ(mManager.GetConnectionStatus(), CONNECTION_STATUS_JOINING);
    // Without a platform nothing connects and no frame runs.
    EXPECT_EQ(mManager.InitializeConnection(), NETWORK_RESULT_FAILED);
    EXPECT_EQ(mManager.Update(), NETWORK_RESULT_FAILED);
    EXPECT_FALSE(mManager.IsNetworkAvailable());
}

TEST_F(MatchmakingStatus, OpponentInformationTimesOutOnTheSixHundredAndFirstFrame) {
    mManager.UpdateGetOpponentInfoTimeout(true);
    for (int frame = 0; frame < 599; ++frame) {
        mManager.UpdateGetOpponentInfoTimeout(false);
    }
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_NONE);
    mManager.UpdateGetOpponentInfoTimeout(false);
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_TASK_FAILED);
    EXPECT_STREQ(mError, "ERROR_CONNECTIONINFO_FETCH");
    EXPECT_EQ(mHooks.errorSounds, 1);
    mNotice = NetworkCommon::NETWORK_NOTICE_NONE;
    mManager.UpdateGetOpponentInfoTimeout(false);
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_TASK_FAILED) << "the failure repeats";
    EXPECT_EQ(mHooks.errorSounds, 1) << "the sound does not";
    mManager.UpdateGetOpponentInfoTimeout(true);
    mNotice = NetworkCommon::NETWORK_NOTICE_NONE;
    mManager.UpdateGetOpponentInfoTimeout(false);
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_NONE);
}

TEST_F(MatchmakingStatus, OnlyTheWinnerStoresAWinAndADrawStoresNone) {
    // Not the room's host: this player is number 1.
    const struct {
        int winner;
        int wins;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        mHooks.wins = 0;
        mNotice = NetworkCommon::NETWORK_NOTICE_NONE;
        EXPECT_EQ(mManager.SubmitTrueSkill(c.winner), NETWORK_RESULT_OK);
        EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_RESULT_POSTED) << c.winner;
        EXPECT_EQ(mHooks.wins, c.wins) << c.winner;
    }
    EXPECT_EQ(mManager.DoFinalPreFightSetup(true), NETWORK_RESULT_OK);
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_FINAL_SETUP_DONE);
}

TEST_F(MatchmakingStatus, AJoinRequestIsRecordedOnce) {
    GameLobbyJoinRequested_t request;
    request.m_steamIDLobby =
        CSteamID(77, CSteamID::kLobbyInstanceFlag, k_EUniversePublic, k_EAccountTypeChat);
    mManager.OnGameLobbyJoinRequested(&request);
    mManager.OnGameLobbyJoinRequested(&request);
    ASSERT_EQ(mHooks.invites.size(), 1u);
    EXPECT_EQ(mHooks.invites[0], request.m_steamIDLobby.ConvertToUint64());
    EXPECT_EQ(mManager.GetPendingInviteLobby(), request.m_steamIDLobby.ConvertToUint64());
    mManager.ShutdownLobby();
    EXPECT_EQ(mManager.GetPendingInviteLobby(), 0u);
}

TEST_F(MatchmakingStatus, OpponentQueriesOutsideAMatchGiveTheirDefaults) {
    unsigned ping = 0;
    unsigned jitter = 7;
    bool wireless = true;
    EXPECT_EQ(mManager.GetOpponentPing(&ping), NETWORK_RESULT_FAILED);
    EXPECT_EQ(ping, 9999u);
    EXPECT_EQ(mManager.GetOpponentJitter(&jitter), NETWORK_RESULT_FAILED);
    EXPECT_EQ(jitter, 0u);
    EXPECT_EQ(mManager.IsOpponentOnWifi(&wireless), NETWORK_RESULT_FAILED);
    EXPECT_FALSE(wireless);
    char id[32];
    std::memset(id, 'x', sizeof id);
    int theirPort = -5;
    int myPort = -5;
    bool isHost = true;
    int seed = -5;
    EXPECT_FALSE(mManager.GetUsableConnectionInfo(id, &theirPort, &myPort, &isHost, &seed));
    // Social mode before the host's match info: still nothing, and nothing written.
    mManager.SetMatchmakingMode(MATCHMAKING_MODE_SOCIAL);
    EXPECT_FALSE(mManager.GetUsableConnectionInfo(id, &theirPort, &myPort, &isHost, &seed));
    EXPECT_EQ(id[0], 'x');
    EXPECT_EQ(theirPort, -5);
    EXPECT_EQ(seed, -5);
    // An opponent the user manager does not know reads 9999, yet the query succeeds.
    EXPECT_EQ(mManager.GetOpponentPing(&ping), NETWORK_RESULT_OK);
    EXPECT_EQ(ping, 9999u);
    mManager.SetSeed(4321);
    EXPECT_EQ(mManager.GetSocialLobbyHelper()->GetMatchSeed(), 4321);

    mManager.SetShutdownRequest(true);
    EXPECT_EQ(mNotice, NetworkCommon::NETWORK_NOTICE_SHUTDOWN_COMPLETE);
    EXPECT_EQ(mManager.GetMatchmakingStatus(), NETWORK_RESULT_NOT_INITIALIZED);
}
