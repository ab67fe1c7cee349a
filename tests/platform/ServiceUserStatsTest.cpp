// Stats, achievements and leaderboards through the game's client against a real service on
// loopback: defaults for a new player, stores that a later session reads back, keep-best and
// forced uploads, and the global, around-the-user and friends pages.

#include <gtest/gtest.h>

#include "tests/platformd/service/ServiceHarness.h"

namespace {

class ServiceUserStatsTest : public ::testing::Test {
protected:
    static bool Pump(const std::vector<TestClient*>& clients, const std::function<bool()>& done) {
        return ServiceHarness::PumpUntil(clients, done);
    }
    // Waits for the call result of `call` on `client` and returns it.
    template <class R>
    R ResultOf(TestClient* client, SteamAPICall_t call, bool* ioFailure = nullptr) {
        EXPECT_NE(call, k_uAPICallInvalid);
        EXPECT_TRUE(Pump({client}, [&] { return client->sink.ResultOf(call) != nullptr; }));
        const std::vector<R> all = client->sink.All<R>(call);
        if (ioFailure != nullptr && client->sink.ResultOf(call) != nullptr) {
            *ioFailure = client->sink.ResultOf(call)->ioFailure;
        }
        return all.empty() ? R{} : all.back();
    }
    void ReceiveStats(TestClient* client) {
        client->sink.Clear();
        ASSERT_TRUE(client->userStats.RequestCurrentStats());
        ASSERT_TRUE(
            Pump({client}, [&] { return !client->sink.All<UserStatsReceived_t>().empty(); }));
        const UserStatsReceived_t received = client->sink.All<UserStatsReceived_t>().back();
        EXPECT_EQ(received.m_eResult, k_EResultOK);
        EXPECT_EQ(received.m_nGameID, uint64{TestClient::kAppId});
        EXPECT_EQ(received.m_steamIDUser.ConvertToUint64(), client->Id());
    }
    SteamLeaderboard_t FindBoard(TestClient* client, const char* name) {
        const auto found = ResultOf<LeaderboardFindResult_t>(
            client,
            client->userStats.FindOrCreateLeaderboard(name, k_ELeaderboardSortMethodDescending,
                                                      k_ELeaderboardDisplayTypeNumeric));
        EXPECT_EQ(found.m_bLeaderboardFound, 1);
        return found.m_hSteamLeaderboard;
    }
    LeaderboardScoreUploaded_t Upload(TestClient* client, SteamLeaderboard_t board,
                                      ELeaderboardUploadScoreMethod method, int32 score) {
        return ResultOf<LeaderboardScoreUploaded_t>(
            client, client->userStats.UploadLeaderboardScore(board, method, score, nullptr, 0));
    }
    // user id and score of every row of a downloaded page.
    std::vector<std::pair<uint64, int32>> Download(TestClient* client, SteamLeaderboard_t board,
                                                   ELeaderboardDataRequest request, int start,
                                                   int end, std::vector<int32>* ranks = nullptr) {
        const auto page = ResultOf<LeaderboardScoresDownloaded_t>(
            client, client->userStats.DownloadLeaderboardEntries(board, request, start, end));
        EXPECT_EQ(page.m_hSteamLeaderboard, board);
        std::vector<std::pair<uint64, int32>> rows;
        for (int i = 0; i < page.m_cEntryCount; ++i) {
            LeaderboardEntry_t entry;
            EXPECT_TRUE(client->userStats.GetDownloadedLeaderboardEntry(
                page.m_hSteamLeaderboardEntries, i, &entry, nullptr, 0));
            rows.emplace_back(entry.m_steamIDUser.ConvertToUint64(), entry.m_nScore);
            if (ranks != nullptr) {
                ranks->push_back(entry.m_nGlobalRank);
            }
        }
        LeaderboardEntry_t outside;
        EXPECT_FALSE(client->userStats.GetDownloadedLeaderboardEntry(
            page.m_hSteamLeaderboardEntries, page.m_cEntryCount, &outside, nullptr, 0));
        return rows;
    }

    ServiceHarness mService;
};

}  // namespace

TEST_F(ServiceUserStatsTest, NewPlayerStartsFromDefaultsAndStoredStatsComeBackNextSession) {
    {
        TestClient alice(mService.Address(), 1, "Alice");
        int32 wins = -1;
        EXPECT_FALSE(alice.userStats.GetStat("STAT_WINS", &wins))
            << "nothing before the stats came";
        EXPECT_FALSE(alice.userStats.StoreStats());
        ReceiveStats(&alice);
        float mean = 0.0f;
        ASSERT_TRUE(alice.userStats.GetStat("STAT_WINS", &wins));
        ASSERT_TRUE(alice.userStats.GetStat("STAT_TRUESKILL_MU", &mean));
        EXPECT_EQ(wins, 0);
        EXPECT_FLOAT_EQ(mean, 25.0f);
        // A stat the game does not have, or read or written as the other type, is refused.
        EXPECT_FALSE(alice.userStats.SetStat("STAT_UNKNOWN", 1));
        EXPECT_FALSE(alice.userStats.SetStat("STAT_WINS", 1.5f));
        EXPECT_FALSE(alice.userStats.GetStat("STAT_TRUESKILL_MU", &wins));

        EXPECT_TRUE(alice.userStats.SetStat("STAT_WINS", 3));
        EXPECT_TRUE(alice.userStats.SetStat("STAT_TRUESKILL_MU", 27.25f));
        EXPECT_TRUE(alice.userStats.SetAchievement("ACH_FIRST_WIN"));
        alice.sink.Clear();
        ASSERT_TRUE(alice.userStats.StoreStats());
        ASSERT_TRUE(Pump({&alice}, [&] { return !alice.sink.All<UserStatsStored_t>().empty(); }));
        EXPECT_EQ(alice.sink.All<UserStatsStored_t>().back().m_eResult, k_EResultOK);
    }
    TestClient again(mService.Address(), 1, "Alice");
    ReceiveStats(&again);
    int32 wins = 0;
    float mean = 0.0f;
    float deviation = 0.0f;
    bool achieved = false;
    EXPECT_TRUE(again.userStats.GetStat("STAT_WINS", &wins));
    EXPECT_TRUE(again.userStats.GetStat("STAT_TRUESKILL_MU", &mean));
    EXPECT_TRUE(again.userStats.GetStat("STAT_TRUESKILL_SIGMA", &deviation));
    EXPECT_TRUE(again.userStats.GetAchievement("ACH_FIRST_WIN", &achieved));
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(mean, 27.25f);
    EXPECT_FLOAT_EQ(deviation, 25.0f / 3.0f);
    EXPECT_TRUE(achieved);
    EXPECT_TRUE(again.userStats.GetAchievement("ACH_NEVER", &achieved));
    EXPECT_FALSE(achieved);
}

TEST_F(ServiceUserStatsTest, UploadsKeepTheBestOrForceAndPagesRankEveryone) {
    TestClient alice(mService.Address(), 1, "Alice");
    TestClient bob(mService.Address(), 2, "Bob");
    TestClient carol(mService.Address(), 3, "Carol");
    const SteamLeaderboard_t wins = FindBoard(&alice, "Wins");
    EXPECT_EQ(FindBoard(&bob, "Wins"), wins) << "one board per name";
    EXPECT_STREQ(bob.userStats.GetLeaderboardName(wins), "Wins");
    EXPECT_STREQ(bob.userStats.GetLeaderboardName(wins + 99), "");
    FindBoard(&carol, "Wins");

    LeaderboardScoreUploaded_t up =
        Upload(&alice, wins, k_ELeaderboardUploadScoreMethodKeepBest, 5);
    EXPECT_EQ(up.m_bSuccess, 1);
    EXPECT_EQ(up.m_bScoreChanged, 1);
    EXPECT_EQ(up.m_nGlobalRankNew, 1);
    EXPECT_EQ(up.m_nGlobalRankPrevious, 0);
    Upload(&bob, wins, k_ELeaderboardUploadScoreMethodKeepBest, 9);
    Upload(&carol, wins, k_ELeaderboardUploadScoreMethodKeepBest, 7);
    // Keep best: a lower score changes nothing; force: it replaces the best.
    up = Upload(&bob, wins, k_ELeaderboardUploadScoreMethodKeepBest, 1);
    EXPECT_EQ(up.m_bSuccess, 1);
    EXPECT_EQ(up.m_bScoreChanged, 0);
    EXPECT_EQ(up.m_nGlobalRankNew, 1);
    up = Upload(&alice, wins, k_ELeaderboardUploadScoreMethodForceUpdate, 8);
    EXPECT_EQ(up.m_bScoreChanged, 1);
    EXPECT_EQ(up.m_nGlobalRankPrevious, 3);
    EXPECT_EQ(up.m_nGlobalRankNew, 2);

    std::vector<int32> ranks;
    using Rows = std::vector<std::pair<uint64, int32>>;
    EXPECT_EQ(Download(&carol, wins, k_ELeaderboardDataRequestGlobal, 1, 13, &ranks),
              (Rows{{bob.Id(), 9}, {alice.Id(), 8}, {carol.Id(), 7}}));
    EXPECT_EQ(ranks, (std::vector<int32>{1, 2, 3}));
    EXPECT_EQ(Download(&carol, wins, k_ELeaderboardDataRequestGlobal, 2, 2),
              (Rows{{alice.Id(), 8}}));
    // Around the user: offsets from the caller's own rank.
    EXPECT_EQ(Download(&alice, wins, k_ELeaderboardDataRequestGlobalAroundUser, 0, 1),
              (Rows{{alice.Id(), 8}, {carol.Id(), 7}}));
    EXPECT_EQ(Download(&carol, wins, k_ELeaderboardDataRequestGlobalAroundUser, -1, 0),
              (Rows{{alice.Id(), 8}, {carol.Id(), 7}}));

    // Friends: the caller and the users it played with, whatever the range.
    // Requests on one connection are served in order, so the record is there before the page.
    alice.friends.SetPlayedWith(CSteamID(carol.Id()));
    EXPECT_EQ(Download(&alice, wins, k_ELeaderboardDataRequestFriends, 1, 1),
              (Rows{{alice.Id(), 8}, {carol.Id(), 7}}));
    EXPECT_EQ(Download(&bob, wins, k_ELeaderboardDataRequestFriends, 1, 1), (Rows{{bob.Id(), 9}}));
}

TEST_F(ServiceUserStatsTest, UnknownBoardsAndBadUploadsFail) {
    TestClient alice(mService.Address(), 1, "Alice");
    const auto missing =
        ResultOf<LeaderboardFindResult_t>(&alice, alice.userStats.FindLeaderboard("Nowhere"));
    EXPECT_EQ(missing.m_bLeaderboardFound, 0);
    EXPECT_EQ(missing.m_hSteamLeaderboard, 0u);
    const auto up = Upload(&alice, 4242, k_ELeaderboardUploadScoreMethodKeepBest, 1);
    EXPECT_EQ(up.m_bSuccess, 0);
    bool failed = false;
    const auto page = ResultOf<LeaderboardScoresDownloaded_t>(
        &alice,
        alice.userStats.DownloadLeaderboardEntries(4242, k_ELeaderboardDataRequestGlobal, 1, 10),
        &failed);
    EXPECT_EQ(page.m_cEntryCount, 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(alice.userStats.UploadLeaderboardScore(1, k_ELeaderboardUploadScoreMethodNone, 1,
                                                     nullptr, 0),
              k_uAPICallInvalid);
    EXPECT_EQ(alice.userStats.FindOrCreateLeaderboard("", k_ELeaderboardSortMethodDescending,
                                                      k_ELeaderboardDisplayTypeNumeric),
              k_uAPICallInvalid);
}

TEST_F(ServiceUserStatsTest, WithoutAServiceEveryRequestFailsAtOnce) {
    uint16_t port = 0;
    {
        ServiceHarness gone;
        port = gone.Port();
    }
    TestClient lonely("127.0.0.1:" + std::to_string(port), 1, "Lonely");
    lonely.client.Poll();
    EXPECT_FALSE(lonely.userStats.RequestCurrentStats());
    EXPECT_EQ(lonely.userStats.FindOrCreateLeaderboard("Wins", k_ELeaderboardSortMethodDescending,
                                                       k_ELeaderboardDisplayTypeNumeric),
              k_uAPICallInvalid);
    EXPECT_EQ(lonely.userStats.DownloadLeaderboardEntries(1, k_ELeaderboardDataRequestGlobal, 1, 5),
              k_uAPICallInvalid);
    EXPECT_EQ(lonely.friends.GetMediumFriendAvatar(CSteamID(TestClient::IdFor(2))), 0);
    EXPECT_FALSE(lonely.friends.RequestUserInformation(CSteamID(TestClient::IdFor(2)), false));
}
