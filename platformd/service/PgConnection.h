#pragma once
// A SqlConnection to a PostgreSQL server through libpq: the same statements as SQLite, parameters
// sent apart from the statement text, rows read back as text. For a deployment that outgrows one
// machine's SQLite file. When the server goes away (a restart), statements fail at once and the
// connection is made again on a later statement, tried no sooner than a back-off that doubles
// from 100 ms to 5 s; the first try comes straight after the loss is noticed.

#include <memory>
#include <string>

#include "platformd/service/SqlConnection.h"

struct pg_conn;

class PgConnection final : public SqlConnection {
public:
    // `conninfo` is libpq's connection string ("host=... dbname=..."); a password belongs in
    // libpq's password file or environment, never on a command line. Null (with `*error`) when
    // the server cannot be reached.
    static std::unique_ptr<PgConnection> Open(const std::string& conninfo, std::string* error);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool Exec(const std::string& sql, const std::vector<Param>& params,
              std::vector<Row>* rows) override;
    const std::string& Error() const override { return mError; }
    bool Available() override;

private:
    explicit PgConnection(pg_conn* connection) : mConnection(connection) {}
    // True when connected, reconnecting first when the back-off allows.
    bool Connected();

    pg_conn* mConnection;
    std::string mError;
    int64_t mRetryAtMs = 0;
    int64_t mBackoffMs = 0;
};
