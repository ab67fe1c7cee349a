#pragma once
// One connection to a SQL database, as the service's storage needs it: statements with typed
// parameters ($1, $2, ... in order of first use, which both SQLite and PostgreSQL accept) and
// rows of text. Outside input only ever travels as a parameter, never inside the statement text.
// Not thread-safe: the service calls it from its one store thread.

#include <cstdint>
#include <string>
#include <vector>

class SqlConnection {
public:
    struct Param {
        bool isText = false;
        int64_t number = 0;
        std::string text;
        static Param Int(int64_t value) { return {false, value, {}}; }
        static Param Str(std::string value) { return {true, 0, std::move(value)}; }
    };
    using Row = std::vector<std::string>;

    virtual ~SqlConnection() = default;
    // Runs one statement; its rows (if any) replace `*rows`. False, with Error() set, on failure.
    virtual bool Exec(const std::string& sql, const std::vector<Param>& params,
                      std::vector<Row>* rows) = 0;
    virtual const std::string& Error() const = 0;
    // False while the server cannot be reached (Exec then fails at once); a file is always there.
    virtual bool Available() { return true; }
};
