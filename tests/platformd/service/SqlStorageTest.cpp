// The service's store on SQLite: secrets bind once, stats and scores survive reopening the file,
// leaderboards keep the best score or take the forced one, and ranks follow the sort order.

#include "platformd/service/SqlStorage.h"

#include <gtest/gtest.h>

#include "platformd/service/SqliteConnection.h"
#include "tests/common/TempDir.h"

namespace {

std::unique_ptr<SqlStorage> Open(const TempDir& dir) {
    std::string error;
    auto connection = SqliteConnection::Open(dir.file("platform.db"), &error);
    EXPECT_TRUE(connection) << error;
    auto storage = SqlStorage::Create(std::move(connection), &error);
    EXPECT_TRUE(storage) << error;
    return storage;
}

msg::Stat IntStat(const std::string& name, int32_t value) {
    msg::Stat stat;
    stat.name = name;
    stat.intValue = value;
    return stat;
}

int32_t Upload(SqlStorage* storage, uint64_t board, uint64_t user, int32_t method, int32_t score,
               bool* changed = nullptr) {
    msg::UploadScore upload{board, method, score, {score, 7}};
    msg::ScoreUploaded result;
    EXPECT_TRUE(storage->UploadScore(user, upload, 1000 + user, &result));
    if (changed != nullptr) {
        *changed = result.changed;
    }
    return result.rankNew;
}

}  // namespace

TEST(SqlStorage, ASecretBindsItsIdOnce) {
    TempDir dir;
    auto storage = Open(dir);
    Storage::Bind outcome = Storage::Bind::kRefused;
    ASSERT_TRUE(storage->BindUser(5, "hash-a", "Ann", 1, true, &outcome));
    EXPECT_EQ(outcome, Storage::Bind::kNew);
    ASSERT_TRUE(storage->BindUser(5, "hash-a", "Annie", 2, true, &outcome));
    EXPECT_EQ(outcome, Storage::Bind::kMatch);
    ASSERT_TRUE(storage->BindUser(5, "hash-b", "Mallory", 3, true, &outcome));
    EXPECT_EQ(outcome, Storage::Bind::kRefused);
    std::string name;
    ASSERT_TRUE(storage->UserName(5, &name));
    EXPECT_EQ(name, "Annie");  // the refused contact changed nothing
}

TEST(SqlStorage, StatsAndScoresSurviveReopening) {
    TempDir dir;
    const uint64_t bigId = 0x0110000100000009ull;  // above the signed range's half: bits kept
    {
        auto storage = Open(dir);
        msg::Stats changes;
        changes.stats = {IntStat("STAT_WINS", 3), IntStat("STAT_PLAYS", 9)};
        msg::Stat ratio;
        ratio.name = "STAT_RATIO";
        ratio.isFloat = true;
        ratio.floatBits = 0x3F400000;  // 0.75
        changes.stats.push_back(ratio);
        changes.achievements = {{"ACH_FIRST_WIN", true, 0}};
        int32_t stored = 0;
        ASSERT_TRUE(storage->StoreStats(bigId, changes, 50, &stored));
        EXPECT_EQ(stored, msg::kOk);
        msg::FindLeaderboard find{"Wins", true, 2, 1};
        msg::Leaderboard board;
        ASSERT_TRUE(storage->FindLeaderboard(1, find, &board));
        ASSERT_NE(board.board, 0u);
        EXPECT_EQ(Upload(storage.get(), board.board, bigId, 1, 42), 1);
    }
    auto storage = Open(dir);
    msg::Stats stats;
    ASSERT_TRUE(storage->GetStats(bigId, &stats));
    ASSERT_EQ(stats.stats.size(), 3u);
    EXPECT_EQ(stats.stats[0].name, "STAT_PLAYS");
    EXPECT_EQ(stats.stats[0].intValue, 9);
    EXPECT_TRUE(stats.stats[1].isFloat);
    EXPECT_EQ(stats.stats[1].floatBits, 0x3F400000u);
    EXPECT_EQ(stats.stats[2].intValue, 3);
    ASSERT_EQ(stats.achievements.size(), 1u);
    EXPECT_EQ(stats.achievements[0].unlockTime, 50u);
    msg::Leaderboard board;
    ASSERT_TRUE(storage->FindLeaderboard(1, {"Wins", false, 0, 0}, &board));
    EXPECT_EQ(board.entryCount, 1);
    msg::Scores scores;
    ASSERT_TRUE(storage->DownloadScores(bigId, {board.board, 0, 1, 10}, {}, &scores));
    ASSERT_EQ(scores.entries.size(), 1u);
    EXPECT_EQ(scores.entries[0].user, bigId);
    EXPECT_EQ(scores.entries[0].score, 42);
    EXPECT_EQ(scores.entries[0].details, (std::vector<int32_t>{42, 7}));
}

TEST(SqlStorage, LeaderboardsKeepTheBestAndRankBySortOrder) {
    TempDir dir;
    auto storage = Open(dir);
    msg::Leaderboard most;
    msg::Leaderboard fastest;
    ASSERT_TRUE(storage->FindLeaderboard(1, {"Most", true, 2, 1}, &most));
    ASSERT_TRUE(storage->FindLeaderboard(1, {"Fastest", true, 1, 3}, &fastest));
    msg::Leaderboard missing;
    ASSERT_TRUE(storage->FindLeaderboard(1, {"Nope", false, 0, 0}, &missing));
    EXPECT_EQ(missing.board, 0u);

    for (uint64_t user = 1; user <= 5; ++user) {
        Upload(storage.get(), most.board, user, 1, static_cast<int32_t>(user * 10));
        Upload(storage.get(), fastest.board, user, 1, static_cast<int32_t>(user * 10));
    }
    bool changed = true;
    // Keep-best: a worse score changes nothing; force: it is taken.
    EXPECT_EQ(Upload(storage.get(), most.board, 5, 1, 1, &changed), 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Upload(storage.get(), most.board, 5, 2, 1, &changed), 5);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Upload(storage.get(), fastest.board, 3, 1, 5, &changed), 1);
    EXPECT_TRUE(changed);

    struct Case {
        const char* name;
        msg::DownloadScores request;
        std::vector<uint64_t> friends;
        std::vector<uint64_t> users;
        std::vector<int32_t> ranks;
    };
    const std::vector<Case> cases = {
        {"global top 3", {most.board, 0, 1, 3}, {}, {4, 3, 2}, {1, 2, 3}},
        {"global past the end", {most.board, 0, 4, 99}, {}, {1, 5}, {4, 5}},
        {"around user 2", {most.board, 1, -1, 1}, {}, {3, 2, 1}, {2, 3, 4}},
        {"friends", {most.board, 2, 0, 0}, {1, 4, 9}, {4, 1}, {1, 4}},
        {"ascending board", {fastest.board, 0, 1, 2}, {}, {3, 1}, {1, 2}},
    };
    for (const Case& test : cases) {
        msg::Scores scores;
        ASSERT_TRUE(storage->DownloadScores(2, test.request, test.friends, &scores)) << test.name;
        std::vector<uint64_t> users;
        std::vector<int32_t> ranks;
        for (const msg::Entry& entry : scores.entries) {
            users.push_back(entry.user);
            ranks.push_back(entry.rank);
        }
        EXPECT_EQ(users, test.users) << test.name;
        EXPECT_EQ(ranks, test.ranks) << test.name;
    }
}
