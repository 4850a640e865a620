/*
 * Keeps practice sessions in an SQLite file and answers the queries about them. The constructor
 * decides whether the log is writable, read-only or unavailable: it takes a lock file, then
 * openFile checks the database and migrate brings its tables up to date. Each change asks
 * writable() first and reports a failure through failWrite, which drops the log to read-only while
 * reading goes on. Triggers inside the database keep the totals per item, so record and remove
 * touch only the sessions table. Without an open database the queries return empty results.
 */
#include "practicelog/PracticeLog.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace practice_log {

namespace {

// The migrations in order: entry i brings a database of version i to version i + 1. A database's
// version is its user_version; a new file is version 0. Only ever append.
// Keeps an item's totals when a session goes (also made again by clear()).
constexpr const char* REMOVED_TRIGGER =
    "CREATE TRIGGER sessions_removed AFTER DELETE ON sessions BEGIN"
    " UPDATE item_totals SET seconds = seconds - OLD.seconds, sessions = sessions - 1,"
    " tempo_sessions = tempo_sessions - (OLD.bpm > 0),"
    " last_start = COALESCE((SELECT MAX(start) FROM sessions WHERE tool = OLD.tool AND item = OLD.item), '')"
    " WHERE tool = OLD.tool AND item = OLD.item;"
    " DELETE FROM item_totals WHERE tool = OLD.tool AND item = OLD.item AND sessions <= 0;"
    " END";

// The length of this list is the schema version. Changing an existing entry does not reach
// databases that have already passed it. REMOVED_TRIGGER is part of entry 3 and is also run by
// clear(), so a changed text would reach only new, older or cleared databases.
const std::vector<std::string>& migrations() {
    static const std::vector<std::string> list = {
        // 1: the sessions.
        "CREATE TABLE sessions ("
        " id INTEGER PRIMARY KEY,"
        " tool TEXT NOT NULL,"
        " item TEXT NOT NULL,"
        " start TEXT NOT NULL,"
        " day TEXT NOT NULL,"
        " seconds INTEGER NOT NULL,"
        " bpm INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX sessions_day ON sessions(day);",
        // 2: every tempo of a session, and listening results.
        "ALTER TABLE sessions ADD COLUMN tempos TEXT NOT NULL DEFAULT '';"
        "ALTER TABLE sessions ADD COLUMN score REAL;"
        "UPDATE sessions SET tempos = CAST(bpm AS TEXT) WHERE bpm > 0;"
        "CREATE INDEX sessions_item ON sessions(tool, item);",
        // 3: totals per item, kept by triggers in the same transaction as each change, so the
        // progress screen does not scan every session.
        std::string(
            "CREATE TABLE item_totals ("
            " tool TEXT NOT NULL, item TEXT NOT NULL, seconds INTEGER NOT NULL, sessions INTEGER NOT NULL,"
            " tempo_sessions INTEGER NOT NULL, last_start TEXT NOT NULL, PRIMARY KEY (tool, item));"
            "INSERT INTO item_totals SELECT tool, item, SUM(seconds), COUNT(*), SUM(bpm > 0), MAX(start)"
            " FROM sessions GROUP BY tool, item;"
            "CREATE TRIGGER sessions_added AFTER INSERT ON sessions BEGIN"
            " INSERT INTO item_totals VALUES (NEW.tool, NEW.item, NEW.seconds, 1, NEW.bpm > 0, NEW.start)"
            " ON CONFLICT (tool, item) DO UPDATE SET seconds = seconds + NEW.seconds, sessions = sessions + "
            "1,"
            " tempo_sessions = tempo_sessions + (NEW.bpm > 0), last_start = MAX(last_start, NEW.start);"
            " END;") +
            REMOVED_TRIGGER + ";",
        // 4: the scored sessions in day order, so the scores over time read only those, already
        // grouped by day, from the index alone.
        "CREATE INDEX sessions_scored ON sessions(day, tool, score) WHERE score IS NOT NULL;",
    };
    return list;
}

// A prepared statement, finalized when it goes.
class Statement {
public:
    // A null database or SQL that does not compile leaves ok_ false. step() then returns
    // SQLITE_ERROR, so the reading loops below end at once without a check of their own.
    Statement(sqlite3* db, const char* sql) {
        ok_ = db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    Statement& bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
        sqlite3_bind_text(stmt_, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t value) {
        sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // An empty value is stored as NULL, not 0; the partial index sessions_scored and the score
    // query rely on that difference.
    Statement& bind(int i, std::optional<double> value) {
        if (value) {
            sqlite3_bind_double(stmt_, i, *value);
        } else {
            sqlite3_bind_null(stmt_, i);
        }
        return *this;
    }
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Copies the text, because SQLite's own buffer is valid only until the next step or
    // conversion. NULL reads as an empty string.
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::optional<double> real(int col) const {
        // The type is asked first because sqlite3_column_double returns 0 for NULL, which would
        // look like a real score of 0.
        if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
        return sqlite3_column_double(stmt_, col);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// Runs several statements separated by semicolons, as the migrations need, and stops at the first
// that fails.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns -1 on failure and leaves the reason in code. SQLITE_ROW is turned into SQLITE_OK, so the
// caller has one value to test for success.
int userVersion(sqlite3* db, int& code) {
    Statement s(db, "PRAGMA user_version");
    code = s.step();
    if (code != SQLITE_ROW) return -1;
    code = SQLITE_OK;
    return static_cast<int>(s.integer(0));
}

// readSession reads these columns by position: a change in the order here must be made there too.
const char* SESSION_COLUMNS = "id, tool, item, start, day, seconds, bpm, tempos, score";

// Valid only after step() has returned SQLITE_ROW.
Session readSession(const Statement& s) {
    Session out;
    out.id = s.integer(0);
    out.tool = s.text(1);
    out.item = s.text(2);
    out.start = s.text(3);
    out.day = s.text(4);
    out.seconds = static_cast<int>(s.integer(5));
    out.bpm = static_cast<int>(s.integer(6));
    out.tempos = s.text(7);
    out.score = s.real(8);
    return out;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool isCorruption(int code) {
    // The low byte of an extended result code is the primary one: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

int PracticeLog::schemaVersion() {
    return static_cast<int>(migrations().size());
}

// The order of the steps matters: the folder must exist before the lock file can be made in it,
// and the lock must be held before the database is created, moved aside or migrated. Problems end
// up in state_ and message_.
PracticeLog::PracticeLog(fs::path file, Options options) : file_(std::move(file)), options_(options) {
    std::error_code ec;
    if (!fs::is_directory(file_.parent_path(), ec)) fs::create_directories(file_.parent_path(), ec);
    if (!fs::is_directory(file_.parent_path(), ec)) {
        message_ = "The practice log is off: its folder " + file_.parent_path().string() + " cannot be made.";
        return;
    }
    const bool existed = fs::exists(file_, ec);
    // A log opened for reading takes no lock, so it does not keep another instance from recording.
    // It does not create the file either.
    if (options_.readOnly) {
        if (!existed) {
            message_ = "There is no practice log at " + file_.string() + ".";
            return;
        }
        openFile(true);
        return;
    }
    // Another instance holds this lock while it records; this one then only reads.
    const fs::path lockFile = file_.string() + ".lock";
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor; an inherited copy
    // would hold the lock after this one is closed.
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    bool lockedByOther = false;
    // If the lock file cannot be opened, as in a folder without write access, the log goes on
    // without a lock and the access test below decides.
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        lockedByOther = true;
        ::close(lockFd_);
        lockFd_ = -1;
    }
    if (lockedByOther) {
        message_ = "Strumora is open elsewhere: this window shows the practice log but records nothing.";
        // The file is not created here when it does not exist yet; that is left to the instance
        // holding the lock.
        if (!existed || !openFile(true)) {
            state_ = State::Unavailable;
            return;
        }
        state_ = State::ReadOnly;
        return;
    }
    // The file is made owner-only before SQLite opens it; SQLite gives its journal files the same mode.
    if (!existed) {
        // SQLite takes the empty file as a new database of version 0, which migrate then fills.
        // O_EXCL leaves a file that has appeared in the meantime untouched.
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    } else if (struct stat st{}; ::stat(file_.c_str(), &st) == 0 && (st.st_mode & 0077) != 0) {
        // Others lose their access; the owner's own bits (a read-only file) stay as they are.
        ::chmod(file_.c_str(), st.st_mode & 0600);
    }
    // The folder must be writable too, since SQLite puts its journal files beside the database.
    const bool canWrite =
        ::access(file_.c_str(), W_OK) == 0 && ::access(file_.parent_path().c_str(), W_OK) == 0;
    if (!openFile(!canWrite)) {
        if (state_ == State::Unavailable && message_.empty()) {
            message_ = "The practice log " + file_.string() + " cannot be opened: nothing is recorded.";
        }
        return;
    }
    // A message from openFile, such as the one about a newer schema, says more and is kept.
    if (!canWrite && message_.empty()) {
        state_ = State::ReadOnly;
        message_ = "The practice log " + file_.string() + " is read-only: nothing new is recorded.";
    }
}

// Closing the descriptor releases the lock. The database is closed first, so that the next
// instance to get the lock does not meet this connection.
PracticeLog::~PracticeLog() {
    closeDb();
    if (lockFd_ >= 0) ::close(lockFd_);
}

// Also needed after a failed open, because sqlite3_open_v2 usually hands out a handle even then.
// With db_ null, a second call does nothing and queries come back empty.
void PracticeLog::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns true when the log can at least be read, and otherwise false with state_ and message_
// set. The second round runs only after a damaged file has been set aside and an empty one
// created.
bool PracticeLog::openFile(bool readOnly) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, so the file must be created, with
        // its owner-only mode, before this call.
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        int code = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
        int version = -1;
        if (code == SQLITE_OK) {
            // Waits up to 250 ms for another connection's lock before a statement fails with
            // SQLITE_BUSY.
            sqlite3_busy_timeout(db_, 250);
            // Room for the pages of years of practice (10 years is about 7 MB): the check below
            // reads every page, and the progress screen's queries then find them in memory instead
            // of reading the file again. Only pages read take memory.
            exec(db_, "PRAGMA cache_size = -8192");
            // SQLite opens files lazily, so a file that is no database at all can pass the open
            // and is noticed here.
            version = userVersion(db_, code);
            // A header that looks right over a damaged body shows only when pages are read.
            if (code == SQLITE_OK) {
                // The argument 1 stops the check at the first problem; a sound database gives the
                // single row "ok".
                Statement check(db_, "PRAGMA quick_check(1)");
                const int rc = check.step();
                if (rc != SQLITE_ROW) {
                    // A step that fails gives no row, so the reason, possibly corruption itself,
                    // is taken from the connection.
                    code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
                } else if (check.text(0) != "ok") {
                    code = SQLITE_CORRUPT;
                }
            }
        }
        // Only a connection meant for writing moves the file; a reader reports the damage below
        // and leaves the file in place. The attempt test keeps the fresh file from being set aside
        // in turn.
        if (isCorruption(code) && !readOnly && attempt == 0) {
            closeDb();
            // Set aside with its journal, never deleted; then a fresh file.
            const fs::path aside = file_.string() + ".corrupt-" + timeStamp();
            std::error_code ec;
            fs::rename(file_, aside, ec);
            if (ec) {
                state_ = State::Unavailable;
                message_ = "The practice log " + file_.string() +
                           " is damaged and cannot be moved aside: nothing is recorded.";
                return false;
            }
            // The journals must move along. Left behind, they would lie beside the new database
            // under the names SQLite looks for, and the set-aside copy would lose commits still
            // held only in its -wal file.
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                const fs::path journal = file_.string() + suffix;
                if (fs::exists(journal, ec)) fs::rename(journal, aside.string() + suffix, ec);
            }
            setAside_ = aside;
            message_ = "The practice log was damaged: it was kept as " + aside.filename().string() +
                       " and a new one started.";
            const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
            continue;
        }
        if (code != SQLITE_OK) {
            closeDb();
            state_ = State::Unavailable;
            // sqlite3_errstr needs no connection, so the text is available after closeDb().
            message_ = "The practice log " + file_.string() + " cannot be read (" + sqlite3_errstr(code) +
                       "): nothing is recorded.";
            return false;
        }
        // This returns before the journal settings and the migration, so a file with a newer
        // schema is not altered, even on a connection that could write.
        if (version > schemaVersion()) {
            state_ = State::ReadOnly;
            message_ =
                "The practice log was written by a newer Strumora: it is shown but nothing is recorded.";
            return true;
        }
        if (readOnly) {
            // A newer version has returned above, so a difference means an older one. It may lack
            // tables and columns the queries name, such as item_totals, and adding them would need
            // writing.
            state_ = version == schemaVersion() ? State::ReadOnly : State::Unavailable;
            if (state_ == State::Unavailable) {
                message_ = "The practice log " + file_.string() +
                           " is read-only and of an older kind: it is not shown.";
                closeDb();
                return false;
            }
            return true;
        }
        // SQLite keeps this limit per connection, so it is set at each opening. A write beyond it
        // fails with SQLITE_FULL, which failWrite reports as a full disk.
        if (options_.maxPageCount > 0) {
            exec(db_, ("PRAGMA max_page_count = " + std::to_string(options_.maxPageCount)).c_str());
        }
        if (options_.journal == Journal::Wal) {
            // WAL: a write appends to the journal, so a kill mid-write leaves the last commit intact.
            exec(db_, "PRAGMA journal_mode = WAL");
            // In WAL mode, NORMAL does not sync on every commit: a power cut may cost the latest
            // commits but does not damage the database.
            exec(db_, "PRAGMA synchronous = NORMAL");
        } else {
            // A file left in WAL mode by another build comes back to a rollback journal, which a
            // kill mid-write undoes on the next opening just as well.
            exec(db_, "PRAGMA journal_mode = DELETE");
        }
        if (!migrate()) return true;  // failWrite set the state and the message
        state_ = State::Writable;
        return true;
    }
    return false;
}

// Runs the missing steps in one transaction, so an error or a kill leaves the file at its old
// version with its old tables. A file of version 2 runs list[2] and list[3] and is then marked 4;
// a new file runs all four.
bool PracticeLog::migrate() {
    int code = SQLITE_OK;
    const int version = userVersion(db_, code);
    if (version == schemaVersion()) return true;
    // IMMEDIATE takes the write lock at once, so another writer is met here and not halfway
    // through the steps.
    if (!exec(db_, "BEGIN IMMEDIATE")) return failWrite(sqlite3_errcode(db_), "brought up to date");
    const auto& list = migrations();
    for (int v = version; v < schemaVersion(); ++v) {
        if (!exec(db_, list[static_cast<std::size_t>(v)].c_str())) {
            // The code is read before ROLLBACK, which would replace it with its own result.
            const int err = sqlite3_errcode(db_);
            exec(db_, "ROLLBACK");
            return failWrite(err, "brought up to date");
        }
    }
    exec(db_, ("PRAGMA user_version = " + std::to_string(schemaVersion())).c_str());
    if (!exec(db_, "COMMIT")) {
        const int err = sqlite3_errcode(db_);
        exec(db_, "ROLLBACK");
        return failWrite(err, "brought up to date");
    }
    written();
    return true;
}

// Called after a change has been committed, not after a failed one. After a migration it runs
// inside the constructor, before state_ becomes Writable.
void PracticeLog::written() const {
    if (options_.afterWrite) options_.afterWrite();
}

// Returns false in every case, so callers can return its result directly. The word in what
// completes the sentence "could not be ...", for example "written" or "cleared". A message already
// present is kept, while the state changes regardless.
bool PracticeLog::failWrite(int code, const char* what) {
    state_ = State::ReadOnly;
    if (!message_.empty()) return false;
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL) {
        message_ = "The disk is full: the practice log could not be " + std::string(what) +
                   "; nothing more is recorded.";
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        message_ = "The practice log is in use elsewhere: it could not be " + std::string(what) +
                   "; nothing more is recorded.";
    } else if (primary == SQLITE_READONLY) {
        message_ = "The practice log is read-only: it could not be " + std::string(what) +
                   "; nothing more is recorded.";
    } else {
        message_ = "The practice log could not be " + std::string(what) + " (" + sqlite3_errstr(code) +
                   "); nothing more is recorded.";
    }
    return false;
}

// Returns the new row's id, or nothing when the log is not writable or the write fails. The id in
// session is ignored, since SQLite assigns one. The trigger sessions_added updates item_totals
// within the same transaction, so the two tables cannot drift apart here.
std::optional<std::int64_t> PracticeLog::record(const Session& session) {
    if (!writable()) return std::nullopt;
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        failWrite(sqlite3_errcode(db_), "written");
        return std::nullopt;
    }
    Statement insert(db_,
                     "INSERT INTO sessions (tool, item, start, day, seconds, bpm, tempos, score)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, session.tool)
        .bind(2, session.item)
        .bind(3, session.start)
        .bind(4, session.day)
        .bind(5, std::int64_t{session.seconds})
        .bind(6, std::int64_t{session.bpm})
        .bind(7, session.tempos)
        .bind(8, session.score);
    // A failed COMMIT can leave the transaction open and its lock held, so it is rolled back just
    // like a failed insert.
    if (insert.step() != SQLITE_DONE || !exec(db_, "COMMIT")) {
        const int err = sqlite3_errcode(db_);
        exec(db_, "ROLLBACK");
        failWrite(err, "written");
        return std::nullopt;
    }
    written();
    // The trigger's own insert into item_totals does not disturb this value: SQLite restores it
    // when the trigger ends.
    return sqlite3_last_insert_rowid(db_);
}

// An id that does not exist also gives true, as there is nothing left to remove. The trigger
// sessions_removed lowers the item's totals and deletes its row with the last session.
bool PracticeLog::remove(std::int64_t id) {
    if (!writable()) return false;
    Statement del(db_, "DELETE FROM sessions WHERE id = ?");
    del.bind(1, id);
    // One statement outside BEGIN is its own transaction.
    if (del.step() != SQLITE_DONE) return failWrite(sqlite3_errcode(db_), "changed");
    // sqlite3_changes counts only the rows deleted by the statement itself, not those its trigger
    // changed, so it is 0 exactly when no session had this id.
    if (sqlite3_changes(db_) > 0) written();
    return true;
}

// With the trigger dropped, nothing lowers the totals, so item_totals is emptied by hand. The
// trigger is made again before COMMIT, so no other connection sees the tables without it.
bool PracticeLog::clear() {
    if (!writable()) return false;
    // Both tables at once: without the triggers the delete is one quick truncation.
    const bool ok = exec(db_, "BEGIN IMMEDIATE") && exec(db_, "DROP TRIGGER sessions_removed") &&
                    exec(db_, "DELETE FROM sessions") && exec(db_, "DELETE FROM item_totals") &&
                    exec(db_, REMOVED_TRIGGER) && exec(db_, "COMMIT");
    if (!ok) {
        const int err = sqlite3_errcode(db_);
        // Dropping a trigger is transactional in SQLite, so this brings back the trigger as well
        // as the rows.
        exec(db_, "ROLLBACK");
        return failWrite(err, "cleared");
    }
    written();
    return true;
}

// Days in the form YYYY-MM-DD sort as text in date order, so >= works as "on or after":
// "2024-02-29" comes before "2024-03-01". Sessions with the same start keep the order of their
// ids.
std::vector<Session> PracticeLog::sessions(const std::string& sinceDay) const {
    std::vector<Session> out;
    Statement s(
        db_, (std::string("SELECT ") + SESSION_COLUMNS + " FROM sessions WHERE day >= ? ORDER BY start, id")
                 .c_str());
    s.bind(1, sinceDay);
    while (s.step() == SQLITE_ROW) out.push_back(readSession(s));
    return out;
}

std::vector<Session> PracticeLog::sessionsOn(const std::string& day) const {
    std::vector<Session> out;
    Statement s(db_,
                (std::string("SELECT ") + SESSION_COLUMNS + " FROM sessions WHERE day = ? ORDER BY start, id")
                    .c_str());
    s.bind(1, day);
    while (s.step() == SQLITE_ROW) out.push_back(readSession(s));
    return out;
}

// Both end days are included. A day without sessions is missing from the result, not present with
// 0, so a caller drawing a calendar must fill the gaps.
std::vector<PracticeLog::DayTotal> PracticeLog::dayTotals(const std::string& firstDay,
                                                          const std::string& lastDay) const {
    std::vector<DayTotal> out;
    Statement s(db_,
                "SELECT day, SUM(seconds) FROM sessions WHERE day BETWEEN ? AND ? GROUP BY day ORDER BY day");
    s.bind(1, firstDay).bind(2, lastDay);
    while (s.step() == SQLITE_ROW) out.push_back({s.text(0), static_cast<int>(s.integer(1))});
    return out;
}

// Gives each day once in ascending order, in the text form that streaks() takes.
std::vector<std::string> PracticeLog::practiceDays() const {
    std::vector<std::string> out;
    Statement s(db_, "SELECT DISTINCT day FROM sessions ORDER BY day");
    while (s.step() == SQLITE_ROW) out.push_back(s.text(0));
    return out;
}

// Reads the totals kept by the triggers, so the cost grows with the number of items and not of
// sessions. Equal times are ordered by item name. SQLite takes a negative LIMIT as no limit.
std::vector<PracticeLog::ItemTotal> PracticeLog::topItems(int count) const {
    std::vector<ItemTotal> out;
    Statement s(db_,
                "SELECT tool, item, seconds, sessions FROM item_totals WHERE item != ''"
                " ORDER BY seconds DESC, item LIMIT ?");
    s.bind(1, std::int64_t{count});
    while (s.step() == SQLITE_ROW) {
        out.push_back({s.text(0), s.text(1), static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))});
    }
    return out;
}

// Gives one point per day with that day's highest tempo: sessions at 80, 95 and 90 become a single
// point of 95. Sessions without a tempo are left out, and so are days that have no others.
std::vector<PracticeLog::TempoPoint> PracticeLog::tempoHistory(const std::string& tool,
                                                               const std::string& item) const {
    std::vector<TempoPoint> out;
    Statement s(db_,
                "SELECT day, MAX(bpm) FROM sessions WHERE tool = ? AND item = ? AND bpm > 0 GROUP BY day "
                "ORDER BY day");
    s.bind(1, tool).bind(2, item);
    while (s.step() == SQLITE_ROW) out.push_back({s.text(0), static_cast<int>(s.integer(1))});
    return out;
}

// Averages all scored sessions of a day over the given tools together, each session weighing the
// same: 70 with one tool and 90 with another give 80.
std::vector<PracticeLog::ScorePoint> PracticeLog::scoreHistory(const std::vector<std::string>& tools) const {
    std::vector<ScorePoint> out;
    // An empty list means no tools here, whereas tempoItems takes it to mean every tool.
    if (tools.empty()) return out;
    std::string where = " WHERE score IS NOT NULL AND tool IN (?";
    // Adds one placeholder per further tool, so three tools give "IN (?, ?, ?)". The names are
    // bound, not pasted into the SQL.
    for (std::size_t i = 1; i < tools.size(); ++i) where += ", ?";
    where += ") GROUP BY day ORDER BY day";
    // The index of the scored sessions alone, in day order; without statistics the planner would
    // take the one by tool and item, read every session of the tools and sort them by day. A file
    // of a newer schema may lack it.
    Statement indexed(db_,
                      ("SELECT day, AVG(score) FROM sessions INDEXED BY sessions_scored" + where).c_str());
    // INDEXED BY makes the prepare fail when the index does not exist, and only then is this query
    // prepared. Otherwise the null database leaves it unused.
    Statement plain(indexed.ok() ? nullptr : db_, ("SELECT day, AVG(score) FROM sessions" + where).c_str());
    Statement& s = indexed.ok() ? indexed : plain;
    // SQLite numbers parameters from 1, so tools[0] goes to parameter 1.
    for (std::size_t i = 0; i < tools.size(); ++i) s.bind(static_cast<int>(i) + 1, tools[i]);
    while (s.step() == SQLITE_ROW) out.push_back({s.text(0), s.real(1).value_or(0)});
    return out;
}

// Lists items with at least one session that had a tempo, the most recently practised first. The
// seconds and sessions cover all of the item's sessions, including those without a tempo.
std::vector<PracticeLog::ItemTotal> PracticeLog::tempoItems(const std::vector<std::string>& tools) const {
    std::vector<ItemTotal> out;
    Statement s(db_,
                "SELECT tool, item, seconds, sessions FROM item_totals WHERE tempo_sessions > 0"
                " ORDER BY last_start DESC");
    while (s.step() == SQLITE_ROW) {
        ItemTotal t{s.text(0), s.text(1), static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))};
        if (tools.empty() || std::find(tools.begin(), tools.end(), t.tool) != tools.end()) out.push_back(t);
    }
    return out;
}

// Also 0 when there is no open database or the query fails, so 0 alone does not prove an empty
// log.
std::int64_t PracticeLog::count() const {
    Statement s(db_, "SELECT COUNT(*) FROM sessions");
    return s.step() == SQLITE_ROW ? s.integer(0) : 0;
}

}  // namespace practice_log
