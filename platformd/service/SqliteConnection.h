#pragma once
// A SqlConnection to one SQLite file in WAL mode with full syncs, so a committed change survives
// the service being killed at any moment.

#include <memory>
#include <string>

#include "platformd/service/SqlConnection.h"

struct sqlite3;

class SqliteConnection final : public SqlConnection {
public:
    // Null (with `*error` set) when the file cannot be opened or put in WAL mode.
    static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string* error);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool Exec(const std::string& sql, const std::vector<Param>& params,
              std::vector<Row>* rows) override;
    const std::string& Error() const override { return mError; }

private:
    explicit SqliteConnection(sqlite3* db) : mDb(db) {}

    sqlite3* mDb;
    std::string mError;
};
