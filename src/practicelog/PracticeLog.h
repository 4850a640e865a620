#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace practice_log {

// One practice session: a visit to a practice screen with enough activity to count.
struct Session {
    std::int64_t id = 0;          // set by the log; 0 before it is recorded
    std::string tool;             // the screen: "chordLibrary", "tuner", ...
    std::string item;             // what was practised: a chord, progression, pattern, scale, tuning
    std::string start;            // local time it started, "YYYY-MM-DDTHH:MM:SS"
    std::string day;              // the local day it started on, "YYYY-MM-DD", fixed when recorded
    int seconds = 0;              // active seconds
    int bpm = 0;                  // the highest tempo reached; 0 when the tool has none
    std::string tempos;           // every tempo used, in order, separated by spaces ("80 96 104")
    std::optional<double> score;  // a listening result, when the tool gives one
};

// What the log can do this run.
enum class State {
    Writable,     // sessions are read and recorded
    ReadOnly,     // read, but nothing is recorded (locked, read-only file, full disk, newer schema)
    Unavailable,  // neither read nor recorded (no folder, a file that cannot be opened)
};

// How the database keeps a transaction until it is whole.
enum class Journal {
    Wal,       // a write-ahead log beside the file: readers never wait, a kill loses only that write
    Rollback,  // a rollback journal, for file systems without shared memory (the browser's)
};

struct Options {
    // Limits the database to this many pages (0: no limit), as a nearly full disk does; tests use it.
    int maxPageCount = 0;
    // Only reads: no instance lock, no migration, no repair; a file of an older schema is not read.
    // For programs beside the app (strumora-cli).
    bool readOnly = false;
#ifdef __EMSCRIPTEN__
    Journal journal = Journal::Rollback;
#else
    Journal journal = Journal::Wal;
#endif
    // Called after each transaction that changed the file has committed (a browser page stores its
    // files then).
    std::function<void()> afterWrite{};
};

// The log in one SQLite database file: owner-only (0600), WAL journal (a rollback journal in the
// browser), every write in one
// transaction, the schema brought up to date by ordered migrations. Faults never stop the app:
//  - a file that is not a readable database is set aside (renamed "NAME.corrupt-TIME", never
//    deleted) and a fresh one started;
//  - a file held by another instance, a read-only file, a full disk or a file of a newer schema is
//    kept as it is, read where it can be, and nothing is recorded this run.
// Each fault gives one message (message()), for the app to show once.
class PracticeLog {
public:
    // The version the migrations bring a database to.
    static int schemaVersion();

    explicit PracticeLog(std::filesystem::path file, Options options = {});
    ~PracticeLog();
    PracticeLog(const PracticeLog&) = delete;
    PracticeLog& operator=(const PracticeLog&) = delete;

    State state() const { return state_; }
    bool writable() const { return state_ == State::Writable; }
    // One line for the player, "" when all is well.
    const std::string& message() const { return message_; }
    // The file a corrupt database was moved to, when that happened on opening.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
    const std::filesystem::path& file() const { return file_; }

    // Records the session in one transaction; returns its id, or nothing when nothing was recorded
    // (the log is not writable, or the write failed: then the log turns read-only with a message).
    std::optional<std::int64_t> record(const Session& session);
    // Removes one session, or every session; false when nothing could be written.
    bool remove(std::int64_t id);
    bool clear();

    // Sessions from the day on (inclusive, "" for all), oldest first.
    std::vector<Session> sessions(const std::string& sinceDay = "") const;
    std::vector<Session> sessionsOn(const std::string& day) const;
    struct DayTotal {
        std::string day;
        int seconds = 0;
    };
    // Active seconds per day from firstDay to lastDay (inclusive), days without practice left out.
    std::vector<DayTotal> dayTotals(const std::string& firstDay, const std::string& lastDay) const;
    // Every day with practice, oldest first.
    std::vector<std::string> practiceDays() const;
    struct ItemTotal {
        std::string tool, item;
        int seconds = 0;
        int sessions = 0;
    };
    // The items with the most active time, most first.
    std::vector<ItemTotal> topItems(int count) const;
    struct TempoPoint {
        std::string day;
        int bpm = 0;
    };
    // The highest tempo per day for one tool's item, oldest first.
    std::vector<TempoPoint> tempoHistory(const std::string& tool, const std::string& item) const;
    struct ScorePoint {
        std::string day;
        double score = 0;  // 0..1
    };
    // The mean listening score per day of the sessions of these tools that have one, oldest first.
    std::vector<ScorePoint> scoreHistory(const std::vector<std::string>& tools) const;
    // Items of the tools with a tempo, by most recent practice first.
    std::vector<ItemTotal> tempoItems(const std::vector<std::string>& tools) const;
    std::int64_t count() const;

private:
    bool openFile(bool readOnly);
    void closeDb();
    bool migrate();
    bool failWrite(int code, const char* what);
    void written() const;

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    State state_ = State::Unavailable;
    std::string message_;
    std::optional<std::filesystem::path> setAside_;
};

// The log's file: DIR/practice-log.sqlite in the app's documents folder ("documents" below a data
// root given with --data-dir, else $XDG_DATA_HOME/strumora).
std::filesystem::path logFileIn(const std::filesystem::path& documentsFolder);
std::filesystem::path defaultDocumentsFolder(const std::optional<std::filesystem::path>& dataRoot);

// The local day ("YYYY-MM-DD") and local time ("YYYY-MM-DDTHH:MM:SS") of a wall-clock time.
std::string localDay(std::int64_t unixSeconds);
std::string localStart(std::int64_t unixSeconds);
// The day count of "YYYY-MM-DD" (days since 1970-01-01 on the calendar), nothing when malformed.
std::optional<int> dayNumber(const std::string& day);
std::string dayFromNumber(int number);

struct Streaks {
    int current = 0;  // days in a row up to today (or up to yesterday when today has none yet)
    int longest = 0;
};
// Streaks over practice days (any order, duplicates allowed), with today's local day.
Streaks streaks(const std::vector<std::string>& days, const std::string& today);

// The sessions as CSV (header: day,start,tool,item,active seconds,tempo,score; fields with commas,
// quotes or line breaks quoted, quotes doubled) and as a JSON list of
// {"day","start","tool","item","seconds","bpm","score"}.
std::string toCsv(const std::vector<Session>& sessions);
std::string toJson(const std::vector<Session>& sessions);

}  // namespace practice_log
