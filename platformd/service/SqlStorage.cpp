/*
 * Keeps users, stats, achievements, leaderboards, scores, played-with pairs and events in SQL
 * tables, turning rows of text back into typed messages. Create must succeed first, as it makes
 * the tables the other statements rely on. Except for EventCount, a public read or write goes
 * through Transaction, which opens a transaction of its own or, between BeginBatch and the batch's
 * end, a savepoint inside the shared one. The return value says whether the store worked. Refusals
 * such as a limit or an unknown board come back as true, with the reason in an output argument.
 */
#include "platformd/service/SqlStorage.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace {

using Param = SqlConnection::Param;
using Row = SqlConnection::Row;

// Both databases understand these statements as written; CREATE ... IF NOT EXISTS keeps a restart
// from touching what is there.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users (id BIGINT PRIMARY KEY, secret_hash TEXT NOT NULL, "
    "name TEXT NOT NULL, created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS stats (user_id BIGINT NOT NULL, name TEXT NOT NULL, "
    "is_float INTEGER NOT NULL, int_value BIGINT NOT NULL, float_bits BIGINT NOT NULL, "
    "PRIMARY KEY (user_id, name))",
    "CREATE TABLE IF NOT EXISTS achievements (user_id BIGINT NOT NULL, name TEXT NOT NULL, "
    "unlock_time BIGINT NOT NULL, PRIMARY KEY (user_id, name))",
    "CREATE TABLE IF NOT EXISTS leaderboards (id BIGINT PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
    "sort_method INTEGER NOT NULL, display_type INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores (board_id BIGINT NOT NULL, user_id BIGINT NOT NULL, "
    "score BIGINT NOT NULL, details TEXT NOT NULL, updated BIGINT NOT NULL, "
    "PRIMARY KEY (board_id, user_id))",
    "CREATE TABLE IF NOT EXISTS played_with (user_id BIGINT NOT NULL, other_id BIGINT NOT NULL, "
    "last_time BIGINT NOT NULL, PRIMARY KEY (user_id, other_id))",
    "CREATE TABLE IF NOT EXISTS events (received BIGINT NOT NULL, user_id BIGINT NOT NULL, "
    "body TEXT NOT NULL)",
    // Who created each board, for the per-user limit (a table of its own so older stores gain it).
    "CREATE TABLE IF NOT EXISTS leaderboard_creators (board_id BIGINT PRIMARY KEY, "
    "user_id BIGINT NOT NULL)",
};

// Any other sort method counts as descending, here and in Order, RankOf and UploadScore alike.
constexpr int32_t kSortAscending = 1;

// The cast keeps the bits, so an id of 2^63 or more is stored as a negative number: 2^64 - 1
// becomes -1. IdOf turns it back, and SQL comparisons on ids therefore follow the signed order.
Param Id(uint64_t id) {
    return Param::Int(static_cast<int64_t>(id));
}

// Text that does not start with a number, the empty text included, reads as 0, and a value beyond
// 64 bits is clamped to the nearest limit. No error is reported either way.
int64_t Number(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

uint64_t IdOf(const std::string& text) {
    return static_cast<uint64_t>(Number(text));
}

// Gives the form SplitDetails reads back: {3, -1} becomes "3,-1", and an empty list becomes the
// empty text.
std::string JoinDetails(const std::vector<int32_t>& details) {
    std::string text;
    for (int32_t value : details) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(value);
    }
    return text;
}

std::vector<int32_t> SplitDetails(const std::string& text) {
    std::vector<int32_t> details;
    size_t start = 0;
    // For "3,-1" the first pass cuts at index 1 and goes on from 2. The second finds no comma,
    // takes the rest and sets start to 5, past the size of 4, which ends the loop. Empty text
    // never enters it and gives no values.
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        details.push_back(static_cast<int32_t>(Number(text.substr(start, comma - start))));
        start = comma + 1;
    }
    return details;
}

// Orders a board best first; ties go to whoever reached the score first, then the lower id.
std::string Order(int32_t sortMethod) {
    return sortMethod == kSortAscending ? " ORDER BY score ASC, updated ASC, user_id ASC"
                                        : " ORDER BY score DESC, updated ASC, user_id ASC";
}

}  // namespace

// Takes over the connection. On failure it is destroyed together with the half-made storage, so
// the error text is copied out before returning. Tables made before the failing statement may
// remain, which a later try tolerates.
std::unique_ptr<SqlStorage> SqlStorage::Create(std::unique_ptr<SqlConnection> connection,
                                               std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SqlStorage> storage(new SqlStorage(std::move(connection)));
    for (const char* statement : kSchema) {
        if (!storage->Exec(statement, {})) {
            *error = "cannot create the tables: " + storage->LastError();
            return nullptr;
        }
    }
    return storage;
}

bool SqlStorage::Exec(const std::string& sql, const std::vector<Param>& params,
                      std::vector<Row>* rows) {
    // The connection is always given a real vector to fill, even when the caller wants no rows. A
    // caller's own rows also survive a statement run without them, which FindLeaderboard relies
    // on.
    std::vector<Row> ignored;
    return mConnection->Exec(sql, params, rows ? rows : &ignored);
}

// The work must run its statements through Exec and leave BEGIN, COMMIT and ROLLBACK to this
// method. It must not call another method that uses Transaction, which outside a batch would send
// a second BEGIN.
template <class Work>
bool SqlStorage::Transaction(Work work) {
    // A transaction cannot be opened inside another, so within a batch the change gets a
    // savepoint. Undoing one change then leaves the batch's earlier changes in place.
    const char* begin = mInBatch ? "SAVEPOINT change" : "BEGIN";
    const char* commit = mInBatch ? "RELEASE SAVEPOINT change" : "COMMIT";
    if (!Exec(begin, {})) {
        return false;
    }
    Change change = Change::kFailed;
    // Work that returns a bool can only keep or fail. Work that must roll back and still report a
    // working store has to return a Change.
    if constexpr (std::is_same_v<decltype(work()), bool>) {
        change = work() ? Change::kKeep : Change::kFailed;
    } else {
        change = work();
    }
    // A commit that fails falls through to the rollback. The change is still kKeep at that point,
    // so the last line returns false, as it does for kFailed.
    if (change == Change::kKeep && Exec(commit, {})) {
        return true;
    }
    // The rollback's own outcome is moot: the change is reported undone either way.
    if (mInBatch) {
        // ROLLBACK TO undoes the work but leaves the savepoint itself standing, so it has to be
        // released as well.
        Exec("ROLLBACK TO SAVEPOINT change", {});
        Exec("RELEASE SAVEPOINT change", {});
    } else {
        Exec("ROLLBACK", {});
    }
    return change == Change::kUndo;
}

bool SqlStorage::BeginBatch() {
    // A server that went away is only noticed when a statement fails: the store reconnects on
    // the next one, so one more try opens the batch on the new connection.
    mInBatch = Exec("BEGIN", {}) || (!mConnection->Available() && Exec("BEGIN", {}));
    // When no batch could be opened the flag stays false, and later changes open transactions of
    // their own.
    return mInBatch;
}

bool SqlStorage::CommitBatch() {
    // Cleared before the outcome is known: whether COMMIT works or not, the next change must start
    // with BEGIN and not with a savepoint.
    mInBatch = false;
    if (Exec("COMMIT", {})) {
        return true;
    }
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
    Exec("ROLLBACK", {});
    return false;
}

void SqlStorage::AbandonBatch() {
    mInBatch = false;
    Exec("ROLLBACK", {});
}

// The statement must take the id as $1 and return the number in its first column. On failure
// `*count` is left as it was.
bool SqlStorage::Count(const std::string& sql, uint64_t id, size_t* count) {
    std::vector<Row> rows;
    if (!Exec(sql, {Id(id)}, &rows) || rows.empty() || rows[0].empty()) {
        return false;
    }
    *count = static_cast<size_t>(Number(rows[0][0]));
    return true;
}

// An unknown id is inserted when allowNew permits it. A known one must show the same secret hash,
// and then takes over the name given now. `*outcome` is set before the write it describes, so it
// counts only when this returns true.
bool SqlStorage::BindUser(uint64_t user, const std::string& secretHash, const std::string& name,
                          int64_t now, bool allowNew, Bind* outcome) {
    return Transaction([&] {
        std::vector<Row> rows;
        if (!Exec("SELECT secret_hash FROM users WHERE id = $1", {Id(user)}, &rows)) {
            return false;
        }
        // Both refusals return true: nothing was written, and the empty transaction is simply
        // committed.
        if (rows.empty() && !allowNew) {
            *outcome = Bind::kNewRefused;
            return true;
        }
        if (rows.empty()) {
            *outcome = Bind::kNew;
            return Exec(
                "INSERT INTO users (id, secret_hash, name, created) VALUES ($1, $2, $3, $4)",
                {Id(user), Param::Str(secretHash), Param::Str(name), Param::Int(now)});
        }
        if (rows[0][0] != secretHash) {
            *outcome = Bind::kRefused;
            return true;
        }
        *outcome = Bind::kMatch;
        return Exec("UPDATE users SET name = $1 WHERE id = $2", {Param::Str(name), Id(user)});
    });
}

// False means either a failed read or an unknown user. `*name` is left alone in both cases.
bool SqlStorage::UserName(uint64_t user, std::string* name) {
    std::vector<Row> rows;
    const bool read = Transaction(
        [&] { return Exec("SELECT name FROM users WHERE id = $1", {Id(user)}, &rows); });
    if (!read || rows.empty()) {
        return false;
    }
    *name = rows[0][0];
    return true;
}

bool SqlStorage::GetStats(uint64_t user, msg::Stats* stats) {
    // Inside a transaction, so a failing read cannot spoil the batch it joins.
    return Transaction([&] { return ReadStats(user, stats); });
}

// Needs a transaction opened by the caller. It replaces what `*stats` held, but a failure of the
// second query leaves the new stats beside the old achievements, so the result is usable only on
// true.
bool SqlStorage::ReadStats(uint64_t user, msg::Stats* stats) {
    std::vector<Row> rows;
    if (!Exec("SELECT name, is_float, int_value, float_bits FROM stats WHERE user_id = $1 "
              "ORDER BY name",
              {Id(user)}, &rows)) {
        return false;
    }
    stats->user = user;
    stats->stats.clear();
    for (const Row& row : rows) {
        msg::Stat stat;
        stat.name = row[0];
        stat.isFloat = Number(row[1]) != 0;
        stat.intValue = static_cast<int32_t>(Number(row[2]));
        // The float is kept as its raw 32 bits in a whole-number column, so it does not pass
        // through decimal text and lose precision.
        stat.floatBits = static_cast<uint32_t>(Number(row[3]));
        stats->stats.push_back(std::move(stat));
    }
    if (!Exec("SELECT name, unlock_time FROM achievements WHERE user_id = $1 ORDER BY name",
              {Id(user)}, &rows)) {
        return false;
    }
    stats->achievements.clear();
    // Only unlocked achievements have a row, which is why each one read is marked achieved.
    for (const Row& row : rows) {
        stats->achievements.push_back({row[0], true, static_cast<uint32_t>(Number(row[1]))});
    }
    return true;
}

// Applies the whole set of changes or none of it. A change that goes over a limit returns true
// with kLimitExceeded in `*result`, so callers have to look at both.
bool SqlStorage::StoreStats(uint64_t user, const msg::Stats& changes, int64_t now,
                            int32_t* result) {
    *result = msg::kOk;
    return Transaction([&] {
        for (const msg::Stat& stat : changes.stats) {
            if (!Exec("INSERT INTO stats (user_id, name, is_float, int_value, float_bits) "
                      "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (user_id, name) DO UPDATE SET "
                      "is_float = excluded.is_float, int_value = excluded.int_value, "
                      "float_bits = excluded.float_bits",
                      {Id(user), Param::Str(stat.name), Param::Int(stat.isFloat ? 1 : 0),
                       Param::Int(stat.intValue), Param::Int(stat.floatBits)})) {
                return Change::kFailed;
            }
        }
        for (const msg::Achievement& achievement : changes.achievements) {
            // DO NOTHING keeps the first unlock time when an achievement is unlocked again.
            if (achievement.achieved &&
                !Exec("INSERT INTO achievements (user_id, name, unlock_time) VALUES ($1, $2, $3) "
                      "ON CONFLICT (user_id, name) DO NOTHING",
                      {Id(user), Param::Str(achievement.name), Param::Int(now)})) {
                return Change::kFailed;
            }
            // Locking removes the row. Deleting one that does not exist is no failure.
            if (!achievement.achieved &&
                !Exec("DELETE FROM achievements WHERE user_id = $1 AND name = $2",
                      {Id(user), Param::Str(achievement.name)})) {
                return Change::kFailed;
            }
        }
        // Counted after the writes: a change that only updates stats already there always fits.
        size_t stats = 0;
        size_t achievements = 0;
        if (!Count("SELECT COUNT(*) FROM stats WHERE user_id = $1", user, &stats) ||
            !Count("SELECT COUNT(*) FROM achievements WHERE user_id = $1", user, &achievements)) {
            return Change::kFailed;
        }
        // Reaching the limit is allowed, passing it is not: with a limit of 100, a user who has 98
        // stats and sends 3 new ones ends at 101, and all 3 are undone.
        if (stats > mLimits.maxStatsPerUser || achievements > mLimits.maxAchievementsPerUser) {
            *result = msg::kLimitExceeded;
            return Change::kUndo;
        }
        return Change::kKeep;
    });
}

// An unknown board is reported as true with info->board set to 0 and the other fields untouched,
// so callers must test the id before using the rest. False means that a statement failed.
bool SqlStorage::BoardInfo(uint64_t board, msg::Leaderboard* info) {
    std::vector<Row> rows;
    if (!Exec("SELECT id, name, sort_method, display_type FROM leaderboards WHERE id = $1",
              {Id(board)}, &rows)) {
        return false;
    }
    if (rows.empty()) {
        info->board = 0;
        return true;
    }
    info->board = IdOf(rows[0][0]);
    info->name = rows[0][1];
    info->sortMethod = static_cast<int32_t>(Number(rows[0][2]));
    info->displayType = static_cast<int32_t>(Number(rows[0][3]));
    if (!Exec("SELECT COUNT(*) FROM scores WHERE board_id = $1", {Id(board)}, &rows)) {
        return false;
    }
    info->entryCount = static_cast<int32_t>(Number(rows[0][0]));
    return true;
}

// Looks a board up by name and, when asked to, creates it. An unknown name that is not to be
// created gives true with board 0. For a board that exists the request's sort method and display
// type are ignored, and the stored ones are returned.
bool SqlStorage::FindLeaderboard(uint64_t creator, const msg::FindLeaderboard& request,
                                 msg::Leaderboard* board) {
    return Transaction([&] {
        std::vector<Row> rows;
        if (!Exec("SELECT id FROM leaderboards WHERE name = $1", {Param::Str(request.name)},
                  &rows)) {
            return Change::kFailed;
        }
        if (rows.empty()) {
            board->board = 0;
            board->name = request.name;
            if (!request.create) {
                return Change::kKeep;
            }
            size_t mine = 0;
            size_t all = 0;
            // Only boards with a row in leaderboard_creators count toward the creator's own limit,
            // while the limit on the total covers them all.
            if (!Count("SELECT COUNT(*) FROM leaderboard_creators WHERE user_id = $1", creator,
                       &mine) ||
                !Exec("SELECT COUNT(*) FROM leaderboards", {}, &rows) || rows.empty()) {
                return Change::kFailed;
            }
            all = static_cast<size_t>(Number(rows[0][0]));
            if (mine >= mLimits.maxLeaderboardsPerUser || all >= mLimits.maxLeaderboards) {
                board->result = msg::kLimitExceeded;
                return Change::kUndo;
            }
            // The first board gets id 1, so 0 stays free to mean no board. With 1, 2 and 5 present
            // the next is 6. The inserts pass no rows argument, so `rows` still holds the new id
            // for the BoardInfo call below.
            if (!Exec("SELECT COALESCE(MAX(id), 0) + 1 FROM leaderboards", {}, &rows) ||
                !Exec("INSERT INTO leaderboards (id, name, sort_method, display_type) "
                      "VALUES ($1, $2, $3, $4)",
                      {Param::Int(Number(rows[0][0])), Param::Str(request.name),
                       Param::Int(request.sortMethod), Param::Int(request.displayType)}) ||
                !Exec("INSERT INTO leaderboard_creators (board_id, user_id) VALUES ($1, $2)",
                      {Param::Int(Number(rows[0][0])), Id(creator)})) {
                return Change::kFailed;
            }
        }
        return BoardInfo(IdOf(rows[0][0]), board) ? Change::kKeep : Change::kFailed;
    });
}

// The rank is one more than the number of scores that come before the user's. On a descending
// board with 50 at time 10, 50 at time 20 and 40, the later 50 has one ahead and ranks 2, and the
// 40 ranks 3. The comparison must match Order, or ranks and listed positions would disagree.
bool SqlStorage::RankOf(uint64_t board, int32_t sortMethod, uint64_t user, int32_t* rank) {
    std::vector<Row> rows;
    if (!Exec("SELECT score, updated FROM scores WHERE board_id = $1 AND user_id = $2",
              {Id(board), Id(user)}, &rows)) {
        return false;
    }
    if (rows.empty()) {
        *rank = 0;
        return true;
    }
    // The operator goes into the statement text, since it cannot be a parameter. It is one of two
    // constants and carries no input.
    const char* better = sortMethod == kSortAscending ? "<" : ">";
    const int64_t score = Number(rows[0][0]);
    const int64_t updated = Number(rows[0][1]);
    if (!Exec(std::string("SELECT COUNT(*) FROM scores WHERE board_id = $1 AND (score ") + better +
                  " $2 OR (score = $2 AND (updated < $3 OR (updated = $3 AND user_id < $4))))",
              {Id(board), Param::Int(score), Param::Int(updated), Id(user)}, &rows)) {
        return false;
    }
    *rank = static_cast<int32_t>(Number(rows[0][0])) + 1;
    return true;
}

// Reports the rank before and after the upload. An unknown board returns true with kNotFound and
// leaves the ranks unset.
bool SqlStorage::UploadScore(uint64_t user, const msg::UploadScore& upload, int64_t now,
                             msg::ScoreUploaded* result) {
    constexpr int32_t kKeepBest = 1;
    return Transaction([&] {
        msg::Leaderboard board;
        std::vector<Row> rows;
        if (!BoardInfo(upload.board, &board)) {
            return false;
        }
        result->board = upload.board;
        result->score = upload.score;
        if (board.board == 0) {
            result->result = msg::kNotFound;
            return true;
        }
        // The old rank and score have to be read before the upsert replaces the row.
        if (!RankOf(upload.board, board.sortMethod, user, &result->rankPrevious) ||
            !Exec("SELECT score FROM scores WHERE board_id = $1 AND user_id = $2",
                  {Id(upload.board), Id(user)}, &rows)) {
            return false;
        }
        // Every method but kKeepBest overwrites. kKeepBest writes only a strictly better score:
        // against an old 90 on an ascending board 80 is written, while a second 90 is not, so the
        // user keeps the earlier time and with it the place among ties.
        bool write = true;
        if (!rows.empty() && upload.method == kKeepBest) {
            const int64_t old = Number(rows[0][0]);
            write = board.sortMethod == kSortAscending ? upload.score < old : upload.score > old;
        }
        // An overwrite with the same score is not reported as changed, though it still stores the
        // new details and time.
        result->changed = write && (rows.empty() || Number(rows[0][0]) != upload.score);
        if (write &&
            !Exec("INSERT INTO scores (board_id, user_id, score, details, updated) "
                  "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (board_id, user_id) DO UPDATE SET "
                  "score = excluded.score, details = excluded.details, updated = excluded.updated",
                  {Id(upload.board), Id(user), Param::Int(upload.score),
                   Param::Str(JoinDetails(upload.details)), Param::Int(now)})) {
            return false;
        }
        result->result = msg::kOk;
        return RankOf(upload.board, board.sortMethod, user, &result->rankNew);
    });
}

bool SqlStorage::DownloadScores(uint64_t user, const msg::DownloadScores& request,
                                const std::vector<uint64_t>& friends, msg::Scores* scores) {
    return Transaction([&] { return ReadScores(user, request, friends, scores); });
}

// Mode 0 lists a range of ranks, mode 1 a range relative to the user's own rank, and any other
// mode the given friends. It needs a transaction opened by the caller, so that the board, the
// ranks and the rows are read together.
bool SqlStorage::ReadScores(uint64_t user, const msg::DownloadScores& request,
                            const std::vector<uint64_t>& friends, msg::Scores* scores) {
    constexpr int32_t kGlobal = 0;
    constexpr int32_t kAroundUser = 1;
    constexpr int64_t kMostEntries = 1000;
    msg::Leaderboard board;
    scores->board = request.board;
    scores->entries.clear();
    if (!BoardInfo(request.board, &board)) {
        return false;
    }
    if (board.board == 0) {
        scores->result = msg::kNotFound;
        return true;
    }
    scores->result = msg::kOk;
    std::vector<Row> rows;
    if (request.mode == kGlobal || request.mode == kAroundUser) {
        // Held in 64 bits so that adding the rank and taking the length of the range do not
        // overflow 32 bits.
        int64_t first = request.start;
        int64_t last = request.end;
        if (request.mode == kAroundUser) {
            int32_t rank = 0;
            if (!RankOf(request.board, board.sortMethod, user, &rank)) {
                return false;
            }
            // A user without a score has no place to look around from, so the list stays empty and
            // the result kOk.
            if (rank == 0) {
                return true;
            }
            // For rank 10, a request of -2 to 2 becomes 8 to 12, read with LIMIT 5 OFFSET 7. For
            // rank 1 it becomes -1 to 3, which the next step cuts to 1 to 3.
            first += rank;
            last += rank;
        }
        first = std::max<int64_t>(first, 1);
        if (last < first) {
            return true;
        }
        // A range longer than kMostEntries is cut to its first 1000 ranks without notice to the
        // caller.
        if (!Exec("SELECT user_id, score, details FROM scores WHERE board_id = $1" +
                      Order(board.sortMethod) + " LIMIT $2 OFFSET $3",
                  {Id(request.board), Param::Int(std::min(last - first + 1, kMostEntries)),
                   Param::Int(first - 1)},
                  &rows)) {
            return false;
        }
        // Ranks are counted up from the start of the range and not queried per row, which holds
        // because Order sorts by the same rules as RankOf.
        int32_t rank = static_cast<int32_t>(first);
        for (const Row& row : rows) {
            scores->entries.push_back(
                {IdOf(row[0]), rank++, static_cast<int32_t>(Number(row[1])), SplitDetails(row[2])});
        }
        return true;
    }
    // The request's start and end play no part here. Each friend costs several statements, and the
    // ranks are those on the whole board, not among the friends. Friends without a score are left
    // out.
    for (uint64_t other : friends) {
        int32_t rank = 0;
        if (!RankOf(request.board, board.sortMethod, other, &rank) ||
            !Exec("SELECT user_id, score, details FROM scores WHERE board_id = $1 AND user_id = $2",
                  {Id(request.board), Id(other)}, &rows)) {
            return false;
        }
        if (!rows.empty()) {
            scores->entries.push_back(
                {other, rank, static_cast<int32_t>(Number(rows[0][1])), SplitDetails(rows[0][2])});
        }
    }
    // The entries were gathered in the order of the friends list, so they still have to be put
    // best first.
    std::sort(scores->entries.begin(), scores->entries.end(),
              [](const msg::Entry& a, const msg::Entry& b) { return a.rank < b.rank; });
    return true;
}

// Records the pair for `user` only; the other's list is not touched. With a limit of 3 and times
// 10, 20 and 30 stored, a new pair at 40 pushes out the one at 10.
bool SqlStorage::AddPlayedWith(uint64_t user, uint64_t other, int64_t now, int32_t* result) {
    *result = msg::kOk;
    return Transaction([&] {
        size_t known = 0;
        if (!Count("SELECT COUNT(*) FROM users WHERE id = $1", other, &known)) {
            return Change::kFailed;
        }
        // The id is the primary key, so the count is 0 or 1. An unknown player is refused before
        // anything is written.
        if (known == 0) {
            *result = msg::kNotFound;
            return Change::kUndo;
        }
        // Meeting the same player again moves the pair's time forward instead of adding a row.
        if (!Exec("INSERT INTO played_with (user_id, other_id, last_time) VALUES ($1, $2, $3) "
                  "ON CONFLICT (user_id, other_id) DO UPDATE SET last_time = excluded.last_time",
                  {Id(user), Id(other), Param::Int(now)})) {
            return Change::kFailed;
        }
        // The oldest rows beyond the limit give way; the newest stays whatever the clock says.
        return Exec(
                   "DELETE FROM played_with WHERE user_id = $1 AND other_id <> $2 AND other_id "
                   "NOT IN (SELECT other_id FROM played_with WHERE user_id = $1 "
                   "ORDER BY last_time DESC, other_id DESC LIMIT $3)",
                   {Id(user), Id(other),
                    Param::Int(static_cast<int64_t>(mLimits.maxPlayedWithPerUser))})
                   ? Change::kKeep
                   : Change::kFailed;
    });
}

// Lists the latest met first, with the higher id first among equal times. `*others` is replaced
// only after the read has worked.
bool SqlStorage::PlayedWith(uint64_t user, std::vector<uint64_t>* others) {
    std::vector<Row> rows;
    if (!Transaction([&] {
            return Exec(
                "SELECT other_id FROM played_with WHERE user_id = $1 "
                "ORDER BY last_time DESC, other_id DESC",
                {Id(user)}, &rows);
        })) {
        return false;
    }
    others->clear();
    for (const Row& row : rows) {
        others->push_back(IdOf(row[0]));
    }
    return true;
}

bool SqlStorage::AddEvent(uint64_t user, const std::string& body, int64_t now) {
    return Transaction([&] {
        return Exec("INSERT INTO events (received, user_id, body) VALUES ($1, $2, $3)",
                    {Param::Int(now), Id(user), Param::Str(body)});
    });
}

// A failed read gives 0 as well, so 0 does not prove that the table is empty.
size_t SqlStorage::EventCount() {
    std::vector<Row> rows;
    if (!Exec("SELECT COUNT(*) FROM events", {}, &rows) || rows.empty()) {
        return 0;
    }
    return static_cast<size_t>(Number(rows[0][0]));
}
