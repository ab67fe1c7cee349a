#pragma once
// The Storage on a SQL database: the same schema and statements for SQLite and PostgreSQL, through
// a SqlConnection. 64-bit ids are kept as signed BIGINT with the same bits.

#include <memory>
#include <string>

#include "platformd/service/SqlConnection.h"
#include "platformd/service/Storage.h"

class SqlStorage final : public Storage {
public:
    // Creates the tables when missing; null (with `*error`) when that fails.
    static std::unique_ptr<SqlStorage> Create(std::unique_ptr<SqlConnection> connection,
                                              std::string* error);

    bool BeginBatch() override;
    bool CommitBatch() override;
    void AbandonBatch() override;
    bool Available() override { return mConnection->Available(); }
    bool BindUser(uint64_t user, const std::string& secretHash, const std::string& name,
                  int64_t now, bool allowNew, Bind* outcome) override;
    bool UserName(uint64_t user, std::string* name) override;
    bool GetStats(uint64_t user, msg::Stats* stats) override;
    bool StoreStats(uint64_t user, const msg::Stats& changes, int64_t now,
                    int32_t* result) override;
    bool FindLeaderboard(uint64_t creator, const msg::FindLeaderboard& request,
                         msg::Leaderboard* board) override;
    bool UploadScore(uint64_t user, const msg::UploadScore& upload, int64_t now,
                     msg::ScoreUploaded* result) override;
    bool DownloadScores(uint64_t user, const msg::DownloadScores& request,
                        const std::vector<uint64_t>& friends, msg::Scores* scores) override;
    bool AddPlayedWith(uint64_t user, uint64_t other, int64_t now, int32_t* result) override;
    bool PlayedWith(uint64_t user, std::vector<uint64_t>* others) override;
    bool AddEvent(uint64_t user, const std::string& body, int64_t now) override;
    size_t EventCount() override;

    const std::string& LastError() const { return mConnection->Error(); }

private:
    explicit SqlStorage(std::unique_ptr<SqlConnection> connection)
        : mConnection(std::move(connection)) {}
    bool Exec(const std::string& sql, const std::vector<SqlConnection::Param>& params,
              std::vector<SqlConnection::Row>* rows = nullptr);
    // What a change's work asks for at its end.
    enum class Change {
        kKeep,
        kUndo,    // refused by a limit: rolled back, yet the store worked
        kFailed,  // a statement failed: rolled back
    };
    // Runs `work` (returning a Change, or a bool: true keeps) between BEGIN and COMMIT, inside a
    // batch within a savepoint of its own. True when the store worked, the change kept or undone.
    template <class Work>
    bool Transaction(Work work);
    bool Count(const std::string& sql, uint64_t id, size_t* count);
    bool ReadStats(uint64_t user, msg::Stats* stats);
    bool ReadScores(uint64_t user, const msg::DownloadScores& request,
                    const std::vector<uint64_t>& friends, msg::Scores* scores);
    // The 1-based rank `user` holds on `board`, 0 when the user has no score there.
    bool RankOf(uint64_t board, int32_t sortMethod, uint64_t user, int32_t* rank);
    bool BoardInfo(uint64_t board, msg::Leaderboard* info);

    std::unique_ptr<SqlConnection> mConnection;
    bool mInBatch = false;
};
