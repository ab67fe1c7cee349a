/*
 * Runs parameterised statements over one libpq connection and copies the answers out as strings.
 * Exec first asks Connected, which may reconnect, then sends the statement once; a failed
 * statement is not repeated. The retry time and back-off link the two: Exec clears the retry time
 * on noticing a loss, and Connected moves both on after a failed reset.
 */
#include "platformd/service/PgConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <libpq-fe.h>

namespace {

constexpr int64_t kFirstBackoffMs = 100;
constexpr int64_t kMostBackoffMs = 5000;

// Steady time, so setting the system clock cannot stretch or cut a back-off.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// libpq ends its messages with a newline, which would split a log line.
std::string Trimmed(const char* text) {
    std::string trimmed = text ? text : "";
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    return trimmed;
}

}  // namespace

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& conninfo, std::string* error) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
        *error = std::string("cannot reach PostgreSQL: ") +
                 (connection ? PQerrorMessage(connection) : "out of memory");
        while (!error->empty() && error->back() == '\n') {
            error->pop_back();
        }
        // A failed connect still leaves an object to free; PQfinish does nothing on null.
        PQfinish(connection);
        return nullptr;
    }
    return std::unique_ptr<PgConnection>(new PgConnection(connection));
}

PgConnection::~PgConnection() {
    PQfinish(mConnection);
}

bool PgConnection::Available() {
    return PQstatus(mConnection) == CONNECTION_OK;
}

bool PgConnection::Connected() {
    if (PQstatus(mConnection) == CONNECTION_OK) {
        return true;
    }
    const int64_t now = NowMs();
    if (now < mRetryAtMs) {
        return false;
    }
    // Blocks the caller while it tries, with the parameters of the first connect.
    PQreset(mConnection);
    if (PQstatus(mConnection) == CONNECTION_OK) {
        std::fprintf(stderr, "platformd: PostgreSQL reached again\n");
        mBackoffMs = 0;
        return true;
    }
    // Doubling 0 gives 0, which the clamp raises to 100; then 200, 400 and so on to 3200, where
    // 6400 is cut to 5000.
    mBackoffMs = std::clamp(mBackoffMs * 2, kFirstBackoffMs, kMostBackoffMs);
    mRetryAtMs = now + mBackoffMs;
    return false;
}

bool PgConnection::Exec(const std::string& sql, const std::vector<Param>& params,
                        std::vector<Row>* rows) {
    rows->clear();
    if (!Connected()) {
        mError = "PostgreSQL cannot be reached: " + Trimmed(PQerrorMessage(mConnection));
        return false;
    }
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const Param& param : params) {
        texts.push_back(param.isText ? param.text : std::to_string(param.number));
    }
    // Pointers are taken once `texts` is complete; they must stay valid until PQexecParams
    // returns.
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const std::string& text : texts) {
        values.push_back(text.c_str());
        lengths.push_back(static_cast<int>(text.size()));
        formats.push_back(0);
    }
    // The null type list lets the server infer parameter types; the last 0 asks for text results.
    PGresult* result = PQexecParams(mConnection, sql.c_str(), static_cast<int>(values.size()),
                                    nullptr, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        mError = Trimmed(PQerrorMessage(mConnection));
        PQclear(result);
        if (PQstatus(mConnection) != CONNECTION_OK && mBackoffMs == 0) {
            std::fprintf(stderr, "platformd: PostgreSQL lost (%s); reconnecting\n", mError.c_str());
            mRetryAtMs = 0;  // the next statement tries at once
        }
        return false;
    }
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
        Row row;
        for (int c = 0; c < columns; ++c) {
            // SQL NULL arrives as an empty string, like an empty text.
            row.emplace_back(PQgetvalue(result, r, c),
                             static_cast<size_t>(PQgetlength(result, r, c)));
        }
        rows->push_back(std::move(row));
    }
    PQclear(result);
    return true;
}
