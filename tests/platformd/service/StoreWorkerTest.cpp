// The store's own thread: while a batch is held on its way to the disk, chat and lobby lists are
// still answered at once, and a write is acknowledged only after its batch is committed. The
// store is the real SQLite one behind a gate the test holds shut.

#include "platformd/service/StoreWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "tests/platformd/service/RawClient.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

// Forwards to a real store; BeginBatch waits while the gate is shut, and commits are counted.
class GatedStorage final : public Storage {
public:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool shut = false;
        int commits = 0;
        void Set(bool value) {
            std::lock_guard<std::mutex> lock(mutex);
            shut = value;
            changed.notify_all();
        }
    };

    GatedStorage(std::unique_ptr<Storage> inner, Gate* gate)
        : mInner(std::move(inner)), mGate(gate) {}

    bool BeginBatch() override {
        std::unique_lock<std::mutex> lock(mGate->mutex);
        mGate->changed.wait(lock, [this] { return !mGate->shut; });
        return mInner->BeginBatch();
    }
    bool CommitBatch() override {
        const bool committed = mInner->CommitBatch();
        std::lock_guard<std::mutex> lock(mGate->mutex);
        mGate->commits += committed ? 1 : 0;
        return committed;
    }
    void AbandonBatch() override { mInner->AbandonBatch(); }
    bool Available() override { return mInner->Available(); }
    bool BindUser(uint64_t user, const std::string& hash, const std::string& name, int64_t now,
                  bool allowNew, Bind* outcome) override {
        return mInner->BindUser(user, hash, name, now, allowNew, outcome);
    }
    bool UserName(uint64_t user, std::string* name) override {
        return mInner->UserName(user, name);
    }
    bool GetStats(uint64_t user, msg::Stats* stats) override {
        return mInner->GetStats(user, stats);
    }
    bool StoreStats(uint64_t user, const msg::Stats& changes, int64_t now,
                    int32_t* result) override {
        return mInner->StoreStats(user, changes, now, result);
    }
    bool FindLeaderboard(uint64_t creator, const msg::FindLeaderboard& request,
                         msg::Leaderboard* board) override {
        return mInner->FindLeaderboard(creator, request, board);
    }
    bool UploadScore(uint64_t user, const msg::UploadScore& upload, int64_t now,
                     msg::ScoreUploaded* result) override {
        return mInner->UploadScore(user, upload, now, result);
    }
    bool DownloadScores(uint64_t user, const msg::DownloadScores& request,
                        const std::vector<uint64_t>& friends, msg::Scores* scores) override {
        return mInner->DownloadScores(user, request, friends, scores);
    }
    bool AddPlayedWith(uint64_t user, uint64_t other, int64_t now, int32_t* result) override {
        return mInner->AddPlayedWith(user, other, now, result);
    }
    bool PlayedWith(uint64_t user, std::vector<uint64_t>* others) override {
        return mInner->PlayedWith(user, others);
    }
    bool AddEvent(uint64_t user, const std::string& body, int64_t now) override {
        return mInner->AddEvent(user, body, now);
    }
    size_t EventCount() override { return mInner->EventCount(); }

private:
    std::unique_ptr<Storage> mInner;
    Gate* mGate;
};

bool Passed(const RawClient& client, uint16_t type, uint32_t request) {
    return std::find(client.passed.begin(), client.passed.end(), std::make_pair(type, request)) !=
           client.passed.end();
}

}  // namespace

TEST(StoreWorker, ChatAndListsDoNotWaitForTheDiskAndWritesAreAckedOnceCommitted) {
    TempDir data;
    GatedStorage::Gate gate;
    ServiceHarness service({}, data.path(), [&] {
        std::string error;
        auto storage = SqlStorage::Create(
            SqliteConnection::Open(data.path() + "/platform.db", &error), &error);
        EXPECT_TRUE(storage) << error;
        return std::make_unique<GatedStorage>(std::move(storage), &gate);
    });
    constexpr int kWriters = 6;
    std::vector<std::unique_ptr<RawClient>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(std::make_unique<RawClient>(service.Port()));
        ASSERT_EQ(writers.back()->SignIn(100 + i), msg::kOk);
    }
    RawClient alice(service.Port());
    ASSERT_EQ(alice.SignIn(1), msg::kOk);
    msg::LobbyEntered entered;
    ASSERT_TRUE(alice.Await(msg::kLobbyEntered,
                            alice.Send(msg::kCreateLobby, msg::CreateLobby{2, 4}), &entered));

    // Every sign-in was answered, so the store is idle now.
    int commitsBefore = 0;
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        commitsBefore = gate.commits;
    }
    gate.Set(true);
    std::vector<uint32_t> writes;
    for (int i = 0; i < kWriters; ++i) {
        msg::Stats changes;
        changes.stats.push_back({"STAT_WINS", false, 10 + i, 0});
        writes.push_back(writers[static_cast<size_t>(i)]->Send(msg::kStoreStats, changes));
    }
    const uint32_t aliceWrite = alice.Send(msg::kStoreStats, msg::Stats{});
    msg::ChatNotice chat;
    alice.Send(msg::kSendChat, msg::SendChat{entered.lobby.lobby, "hello"});
    ASSERT_TRUE(alice.Await(msg::kChatNotice, 0, &chat));
    EXPECT_EQ(chat.bytes, "hello");
    msg::LobbyList lobbies;
    ASSERT_TRUE(
        alice.Await(msg::kLobbyList, alice.Send(msg::kListLobbies, msg::ListLobbies{}), &lobbies));
    EXPECT_EQ(lobbies.lobbies.size(), 1u);
    EXPECT_FALSE(Passed(alice, msg::kResult, aliceWrite)) << "acknowledged before it was stored";

    gate.Set(false);
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_EQ(writers[static_cast<size_t>(i)]->AwaitResult(writes[static_cast<size_t>(i)]),
                  msg::kOk);
    }
    EXPECT_EQ(alice.AwaitResult(aliceWrite), msg::kOk);
    service.StopService();
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        // The store woke for the first write and is held with it; the six after it queued
        // meanwhile and share the next commit.
        EXPECT_LE(gate.commits - commitsBefore, 2);
    }
    std::string error;
    auto storage =
        SqlStorage::Create(SqliteConnection::Open(data.path() + "/platform.db", &error), &error);
    ASSERT_TRUE(storage) << error;
    for (int i = 0; i < kWriters; ++i) {
        msg::Stats stats;
        ASSERT_TRUE(storage->GetStats(RawClient::IdFor(100 + static_cast<uint32_t>(i)), &stats));
        ASSERT_EQ(stats.stats.size(), 1u);
        EXPECT_EQ(stats.stats[0].intValue, 10 + i);
    }
}
