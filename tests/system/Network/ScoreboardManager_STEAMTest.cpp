// Leaderboards and the rating stats through the platform layer against a real platform service
// (build/bin/platformd on a loopback port chosen at run time): the three boards found, a rating
// posted and read back in a later session, pages and their empty entries, wins kept best, the
// beta build posting nothing, and no service at all.

#include "system/Network/ScoreboardManager_STEAM.h"

#include <gtest/gtest.h>

#include "tests/system/Network/PlatformServiceProcess.h"

namespace {

constexpr uint32_t kAlice = 501;
constexpr uint32_t kBob = 502;

bool AllBoardsFound(const ScoreboardManager_STEAM& boards) {
    return boards.IsBoardFound(0) && boards.IsBoardFound(1) && boards.IsBoardFound(2);
}

struct StatsStoredWaiter {
    StatsStoredWaiter() { callback.Register(this, &StatsStoredWaiter::OnStored); }
    void OnStored(UserStatsStored_t* stored) { result = stored->m_eResult; }
    CCallback<StatsStoredWaiter, UserStatsStored_t> callback;
    int result = 0;
};

struct Entry {
    int result = -1;
    std::string name;
    std::string score;
    std::string rank;
    uint64_t user = 0;
    bool local = false;
};

Entry EntryAt(ScoreboardManager_STEAM* boards, unsigned index) {
    Entry entry;
    entry.result = boards->GetScoreboardEntry(index, &entry.name, &entry.score, &entry.rank,
                                              &entry.user, &entry.local, nullptr, nullptr);
    return entry;
}

// Downloads a global page and waits for it.
void DownloadGlobal(ScoreboardManager_STEAM* boards, unsigned board) {
    ASSERT_EQ(boards->RequestScoreboard(1, 12, board), 0);
    ASSERT_TRUE(PlatformSession::PumpUntil(
        [&] { return boards->GetStatus() == ScoreboardManager_STEAM::SCOREBOARD_STATUS_DONE; }));
}

// Pulls the rating and answers it as {mean, deviation}.
std::pair<double, double> PullRating(ScoreboardManager_STEAM* boards) {
    EXPECT_EQ(boards->RequestPersonalRanking(0), 0);
    EXPECT_TRUE(PlatformSession::PumpUntil([&] { return boards->Update() != 1; }));
    EXPECT_EQ(boards->Update(), 0);
    double mean = 0;
    double deviation = 0;
    std::string unused;
    uint64_t user = 0;
    bool local = false;
    EXPECT_EQ(
        boards->GetScoreboardEntry(0, &unused, &unused, &unused, &user, &local, &mean, &deviation),
        0);
    return {mean, deviation};
}

bool BetaOn() {
    return true;
}

}  // namespace

TEST(ScoreboardManager_STEAM, RatingsPostedPersistInTheServiceAndPagesRankThem) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir aliceDir;
    TempDir bobDir;
    const char* error = "none";
    {
        PlatformSession alice(service.Address(), kAlice, "Alice", aliceDir.path());
        ScoreboardManager_STEAM boards;
        boards.SetErrorText(&error);
        ASSERT_EQ(boards.InitializeConnection(), 0);
        ASSERT_TRUE(PlatformSession::PumpUntil([&] { return AllBoardsFound(boards); }));
        EXPECT_EQ(boards.Update(), 0);

        // A new player reads the defaults.
        const auto fresh = PullRating(&boards);
        EXPECT_DOUBLE_EQ(fresh.first, 25.0);
        EXPECT_NEAR(fresh.second, 25.0 / 3.0, 1e-6);

        const double mean = 27.5;
        const double deviation = 7.25;
        ASSERT_EQ(
            boards.PostScore(ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL, 0, &mean, &deviation),
            0);
        EXPECT_EQ(boards.GetTask(), ScoreboardManager_STEAM::SCOREBOARD_TASK_POST_SKILL);
        // The stats reach the service with the next store (the win path does it in the game).
        StatsStoredWaiter stored;
        ASSERT_TRUE(SteamUserStats()->StoreStats());
        ASSERT_TRUE(PlatformSession::PumpUntil([&] { return stored.result != 0; }));
        EXPECT_EQ(stored.result, k_EResultOK);
        ASSERT_EQ(boards.PostScore(ScoreboardManager_STEAM::LEADERBOARD_WINS, 3, nullptr, nullptr),
                  0);
        ASSERT_EQ(boards.PostScore(ScoreboardManager_STEAM::LEADERBOARD_WINS, 1, nullptr, nullptr),
                  0);
    }
    {
        PlatformSession bob(service.Address(), kBob, "Bob", bobDir.path());
        ScoreboardManager_STEAM boards;
        ASSERT_TRUE(PlatformSession::PumpUntil([&] { return AllBoardsFound(boards); }));
        const double mean = 20.125;
        const double deviation = 6.0;
        ASSERT_EQ(boards.PostScore(1, 0, &mean, &deviation), 0);
        // Requests on one connection are served in order: the page sees the upload.
        DownloadGlobal(&boards, ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL);
        ASSERT_EQ(boards.GetNumEntries(), 2);
        const Entry first = EntryAt(&boards, 0);
        EXPECT_EQ(first.result, 0);
        EXPECT_EQ(first.score, "2750");
        EXPECT_EQ(first.rank, "1");
        EXPECT_FALSE(first.local);
        const Entry second = EntryAt(&boards, 1);
        EXPECT_EQ(second.score, "2012");
        EXPECT_EQ(second.name, "Bob");
        EXPECT_TRUE(second.local);
        EXPECT_EQ(EntryAt(&boards, 2).result, ScoreboardManager_STEAM::NETWORK_RESULT_NO_ENTRY);

        // Wins are kept at their best.
        DownloadGlobal(&boards, ScoreboardManager_STEAM::LEADERBOARD_WINS);
        ASSERT_EQ(boards.GetNumEntries(), 1);
        EXPECT_EQ(EntryAt(&boards, 0).score, "3");

        boards.SetShutdownRequest(false);
        EXPECT_EQ(EntryAt(&boards, 0).result, 3);
    }
    // A later session of the same player reads the rating back from the service.
    PlatformSession again(service.Address(), kAlice, "Alice", aliceDir.path());
    ScoreboardManager_STEAM boards;
    const auto rating = PullRating(&boards);
    EXPECT_DOUBLE_EQ(rating.first, 27.5);
    EXPECT_DOUBLE_EQ(rating.second, 7.25);

    // The beta build posts nothing.
    ScoreboardManager_STEAM beta(&BetaOn);
    ASSERT_TRUE(PlatformSession::PumpUntil([&] { return AllBoardsFound(beta); }));
    const double high = 49.0;
    EXPECT_EQ(beta.PostScore(1, 0, &high, &high), 0);
    DownloadGlobal(&beta, ScoreboardManager_STEAM::LEADERBOARD_TRUESKILL);
    EXPECT_EQ(EntryAt(&beta, 0).score, "2750");
}

TEST(ScoreboardManager_STEAM, WithoutAServiceNoBoardIsFoundAndRequestsFail) {
    uint16_t port = 0;
    {
        PlatformServiceProcess gone;
        port = gone.Port();
    }
    TempDir dir;
    PlatformSession lonely("127.0.0.1:" + std::to_string(port), kAlice, "Alice", dir.path());
    ScoreboardManager_STEAM boards;
    const char* error = "none";
    boards.SetErrorText(&error);
    EXPECT_TRUE(PlatformSession::PumpUntil([&] { return boards.Update() == 0; }));
    EXPECT_FALSE(boards.IsBoardFound(0));
    EXPECT_EQ(boards.RequestScoreboard(1, 12, 0), 3);
    EXPECT_STREQ(error, "ERROR_NO_LEADERBOARD_EXISTS");
    EXPECT_EQ(boards.PostScore(0, 1, nullptr, nullptr), 3);
    EXPECT_EQ(boards.RequestScoreboard(1, 12, 7), 3) << "a board index outside the three";
    error = "none";
    EXPECT_EQ(EntryAt(&boards, 0).result, 3);
    EXPECT_STREQ(error, "ERROR_CONNECTION_STATUS_NONE");
}
