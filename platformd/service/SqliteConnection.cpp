/*
 * Runs SQL on one SQLite file and returns each row as strings. Open gives out the connection only
 * once the file is confirmed to be in WAL mode; Exec then prepares, binds, steps and finalizes one
 * statement per call, so none is left open when the destructor closes the handle. A false return
 * leaves its reason in mError, which a later success does not clear.
 */
#include "platformd/service/SqliteConnection.h"

#include <sqlite3.h>

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path,
                                                         std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can hand back a handle even when opening fails: it carries the message read above
        // and must still be closed. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    std::vector<Row> rows;
    sqlite3_busy_timeout(db, 5000);
    if (!connection->Exec("PRAGMA journal_mode=WAL", {}, &rows) || rows.empty() ||
        rows[0].empty() || rows[0][0] != "wal" ||
        !connection->Exec("PRAGMA synchronous=FULL", {}, &rows)) {
        *error = "cannot put " + path + " in WAL mode: " + connection->Error();
        return nullptr;
    }
    return connection;
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(mDb);
}

bool SqliteConnection::Exec(const std::string& sql, const std::vector<Param>& params,
                            std::vector<Row>* rows) {
    rows->clear();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(mDb, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        mError = sqlite3_errmsg(mDb);
        return false;
    }
    // A count mismatch stops here, because SQLite would run an unbound parameter as NULL.
    bool ok = static_cast<size_t>(sqlite3_bind_parameter_count(statement)) == params.size();
    for (size_t i = 0; ok && i < params.size(); ++i) {
        const Param& param = params[i];
        const int index = static_cast<int>(i) + 1;
        const int bound =
            param.isText ? sqlite3_bind_text(statement, index, param.text.data(),
                                             static_cast<int>(param.text.size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_int64(statement, index, param.number);
        ok = bound == SQLITE_OK;
    }
    if (!ok) {
        mError = "parameters do not fit the statement";
    }
    while (ok) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            mError = sqlite3_errmsg(mDb);
            ok = false;
            break;
        }
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // The text is fetched before its byte count, since converting a value to text can
            // change its length. NULL becomes an empty string, so callers cannot tell it from
            // empty text.
            const unsigned char* text = sqlite3_column_text(statement, c);
            const int bytes = sqlite3_column_bytes(statement, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                             text ? static_cast<size_t>(bytes) : 0);
        }
        rows->push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return ok;
}
