// What a service restart keeps: stop the service, start it again on the same store, and the
// users (their secrets), stats, achievements and leaderboards are all still there, on SQLite and
// on PostgreSQL (a real local server; its connection string is in VANTORELLE_TEST_POSTGRES, which
// scripts/test.sh always sets).

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platformd/service/PgConnection.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

// A schema of its own for one test on the shared server, dropped at the end.
class PgSchema final {
public:
    explicit PgSchema(const std::string& conninfo) : mConninfo(conninfo) {
        static std::atomic<int> counter{0};
        // Built from numbers only: nothing outside reaches the statement text.
        mName = "vt_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        std::string error;
        auto admin = PgConnection::Open(conninfo, &error);
        EXPECT_TRUE(admin) << error;
        std::vector<SqlConnection::Row> rows;
        EXPECT_TRUE(admin && admin->Exec("DROP SCHEMA IF EXISTS " + mName + " CASCADE", {}, &rows));
        EXPECT_TRUE(admin && admin->Exec("CREATE SCHEMA " + mName, {}, &rows));
    }
    ~PgSchema() {
        std::string error;
        std::vector<SqlConnection::Row> rows;
        if (auto admin = PgConnection::Open(mConninfo, &error)) {
            admin->Exec("DROP SCHEMA IF EXISTS " + mName + " CASCADE", {}, &rows);
        }
    }
    std::string Conninfo() const { return mConninfo + " options='-csearch_path=" + mName + "'"; }
    std::unique_ptr<Storage> Open() const {
        std::string error;
        auto connection = PgConnection::Open(Conninfo(), &error);
        EXPECT_TRUE(connection) << error;
        auto storage = connection ? SqlStorage::Create(std::move(connection), &error) : nullptr;
        EXPECT_TRUE(storage) << error;
        return storage;
    }

private:
    std::string mConninfo;
    std::string mName;
};

// Stores stats, an achievement and a score with one session; checks them after the restart.
void StoreThenRestartAndRead(ServiceHarness* service) {
    SteamLeaderboard_t board = 0;
    {
        TestClient alice(service->Address(), 1, "Alice");
        alice.userStats.RequestCurrentStats();
        const SteamAPICall_t find = alice.userStats.FindOrCreateLeaderboard(
            "Wins", k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric);
        ASSERT_TRUE(ServiceHarness::PumpUntil({&alice}, [&] {
            return !alice.sink.All<UserStatsReceived_t>().empty() &&
                   !alice.sink.All<LeaderboardFindResult_t>(find).empty();
        }));
        board = alice.sink.All<LeaderboardFindResult_t>(find).back().m_hSteamLeaderboard;
        ASSERT_TRUE(alice.userStats.SetStat("STAT_WINS", 12));
        ASSERT_TRUE(alice.userStats.SetAchievement("ACH_TEN_WINS"));
        ASSERT_TRUE(alice.userStats.StoreStats());
        const SteamAPICall_t upload = alice.userStats.UploadLeaderboardScore(
            board, k_ELeaderboardUploadScoreMethodKeepBest, 12, nullptr, 0);
        ASSERT_TRUE(ServiceHarness::PumpUntil({&alice}, [&] {
            return !alice.sink.All<UserStatsStored_t>().empty() &&
                   !alice.sink.All<LeaderboardScoreUploaded_t>(upload).empty();
        }));
        EXPECT_EQ(alice.sink.All<UserStatsStored_t>().back().m_eResult, k_EResultOK);
    }
    service->StopService();
    service->Start();

    // The secret stays bound: another one for the same id is refused after the restart too.
    TestClient liar(service->Address(), 1, "Mallory", "a-different-secret-000");
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&liar}, [&] { return liar.client.GetState() == ServiceClient::State::kRefused; }));

    TestClient alice(service->Address(), 1, "Alice");
    alice.userStats.RequestCurrentStats();
    const SteamAPICall_t find = alice.userStats.FindLeaderboard("Wins");
    ASSERT_TRUE(ServiceHarness::PumpUntil({&alice}, [&] {
        return !alice.sink.All<UserStatsReceived_t>().empty() &&
               !alice.sink.All<LeaderboardFindResult_t>(find).empty();
    }));
    EXPECT_EQ(alice.sink.All<LeaderboardFindResult_t>(find).back().m_hSteamLeaderboard, board);
    int32 wins = 0;
    bool achieved = false;
    EXPECT_TRUE(alice.userStats.GetStat("STAT_WINS", &wins));
    EXPECT_EQ(wins, 12);
    EXPECT_TRUE(alice.userStats.GetAchievement("ACH_TEN_WINS", &achieved));
    EXPECT_TRUE(achieved);
    const SteamAPICall_t page =
        alice.userStats.DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestGlobal, 1, 10);
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&alice}, [&] { return !alice.sink.All<LeaderboardScoresDownloaded_t>(page).empty(); }));
    const auto downloaded = alice.sink.All<LeaderboardScoresDownloaded_t>(page).back();
    ASSERT_EQ(downloaded.m_cEntryCount, 1);
    LeaderboardEntry_t entry;
    ASSERT_TRUE(alice.userStats.GetDownloadedLeaderboardEntry(downloaded.m_hSteamLeaderboardEntries,
                                                              0, &entry, nullptr, 0));
    EXPECT_EQ(entry.m_steamIDUser.ConvertToUint64(), alice.Id());
    EXPECT_EQ(entry.m_nScore, 12);
    EXPECT_EQ(entry.m_nGlobalRank, 1);
}

}  // namespace

TEST(Persistence, SqliteKeepsUsersStatsAndBoardsAcrossARestart) {
    ServiceHarness service;
    StoreThenRestartAndRead(&service);
}

TEST(Persistence, PostgresKeepsUsersStatsAndBoardsAcrossARestart) {
    const char* conninfo = std::getenv("VANTORELLE_TEST_POSTGRES");
    if (conninfo == nullptr) {
        GTEST_SKIP() << "VANTORELLE_TEST_POSTGRES is not set (scripts/test.sh sets it)";
    }
    PgSchema schema(conninfo);
    ServiceHarness service({}, "", [&schema] { return schema.Open(); });
    StoreThenRestartAndRead(&service);
}

TEST(Persistence, PostgresRunsTheSameStatements) {
    const char* conninfo = std::getenv("VANTORELLE_TEST_POSTGRES");
    if (conninfo == nullptr) {
        GTEST_SKIP() << "VANTORELLE_TEST_POSTGRES is not set (scripts/test.sh sets it)";
    }
    PgSchema schema(conninfo);
    auto storage = schema.Open();
    ASSERT_TRUE(storage);
    // Ids above the signed half keep their bits; ranks follow the sort order; friends rank too.
    const uint64_t big = 0x0110000100000009ull;
    Storage::Bind bind = Storage::Bind::kRefused;
    ASSERT_TRUE(storage->BindUser(big, "hash-a", "Ann", 1, true, &bind));
    EXPECT_EQ(bind, Storage::Bind::kNew);
    ASSERT_TRUE(storage->BindUser(big, "hash-b", "Eve", 2, true, &bind));
    EXPECT_EQ(bind, Storage::Bind::kRefused);
    msg::Leaderboard board;
    ASSERT_TRUE(storage->FindLeaderboard(1, {"Fastest", true, 1, 3}, &board));
    ASSERT_NE(board.board, 0u);
    msg::ScoreUploaded uploaded;
    for (const auto& [user, score] :
         std::vector<std::pair<uint64_t, int32_t>>{{big, 40}, {2, 30}, {3, 50}}) {
        ASSERT_TRUE(storage->UploadScore(user, {board.board, 1, score, {score}}, 10, &uploaded));
    }
    ASSERT_TRUE(storage->UploadScore(3, {board.board, 1, 60, {}}, 11, &uploaded));
    EXPECT_FALSE(uploaded.changed) << "keep best, ascending: 60 is worse than 50";
    msg::Scores scores;
    ASSERT_TRUE(storage->DownloadScores(big, {board.board, 0, 1, 10}, {}, &scores));
    ASSERT_EQ(scores.entries.size(), 3u);
    EXPECT_EQ(scores.entries[0].user, 2u);
    EXPECT_EQ(scores.entries[1].user, big);
    EXPECT_EQ(scores.entries[1].details, std::vector<int32_t>{40});
    int32_t added = 0;
    ASSERT_TRUE(storage->BindUser(3, "hash-c", "Cid", 3, true, &bind));
    ASSERT_TRUE(storage->AddPlayedWith(big, 3, 5, &added));
    EXPECT_EQ(added, msg::kOk);
    std::vector<uint64_t> friends;
    ASSERT_TRUE(storage->PlayedWith(big, &friends));
    friends.push_back(big);
    ASSERT_TRUE(storage->DownloadScores(big, {board.board, 2, 0, 0}, friends, &scores));
    ASSERT_EQ(scores.entries.size(), 2u);
    EXPECT_EQ(scores.entries[0].rank, 2);
    EXPECT_EQ(scores.entries[1].rank, 3);
    ASSERT_TRUE(storage->AddEvent(0, "{}", 5));
    EXPECT_EQ(storage->EventCount(), 1u);
}
