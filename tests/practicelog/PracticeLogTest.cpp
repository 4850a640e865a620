/*
 * Takes the practice log's SQLite file through its life: creation, migration from earlier schemas,
 * damage, a second opener, a full disk and a writer killed halfway; then come the day arithmetic
 * and the exports, which need no file. The fixture gives each test its own folder with the log at
 * file_. A test opens a PracticeLog on it, and rawSql, rawVersion and contents reach the same file
 * behind the log's back. Since a second log on an open file is read-only, tests put a log in a
 * block of its own when the file must be closed before the next step.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "practicelog/PracticeLog.h"

namespace fs = std::filesystem;
using practice_log::PracticeLog;
using practice_log::Session;
using practice_log::State;

namespace {

// The members are public because the cases of the corrupt-file test are lambdas that take a
// PracticeLogTest& and reach file_ through it, which protected access would refuse.
class PracticeLogTest : public ::testing::Test {
public:
    void SetUp() override {
        // Process id and test name together keep tests apart even when several processes run them
        // at once.
        dir_ = fs::temp_directory_path() / ("strumora-log-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "practice-log.sqlite";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Builds a chordProgressions session that starts at 18:00 on the given day. A bpm of 0 means
    // no tempo and leaves tempos empty; 96 gives "96".
    static Session session(std::string day, int seconds, std::string item = "C", int bpm = 0) {
        Session s;
        s.tool = "chordProgressions";
        s.item = std::move(item);
        s.day = day;
        s.start = day + "T18:00:00";
        s.seconds = seconds;
        s.bpm = bpm;
        s.tempos = bpm > 0 ? std::to_string(bpm) : "";
        return s;
    }

    // Runs SQL on the file directly, as an older or newer Strumora would have left it.
    void rawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // On success error stays null, and sqlite3_free accepts that, so one path serves both
        // outcomes.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    int rawVersion() {
        sqlite3* db = nullptr;
        // Opened read-only so that looking at the version cannot change the file. If no row comes
        // back the result is -1, which matches no schema version.
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
        const int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return v;
    }
    // Reads the whole file in binary, so two files can be compared byte for byte.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_, file_;
};

TEST_F(PracticeLogTest, RecordsOwnerOnlyInWalAndReadsBack) {
    {
        PracticeLog log(file_);
        ASSERT_TRUE(log.writable()) << log.message();
        EXPECT_EQ(log.message(), "");
        Session s = session("2026-03-01", 125, "Am, \"sad\"", 96);
        s.score = 0.75;
        ASSERT_TRUE(log.record(s));
        ASSERT_TRUE(log.record(session("2026-03-01", 60, "G", 80)));
        // Recorded and removed again: its 30 seconds must show up neither in the sessions nor in
        // the totals read after reopening.
        const auto id = log.record(session("2026-03-02", 30, "G", 100));
        ASSERT_TRUE(id);
        EXPECT_TRUE(log.remove(*id));
    }
    // Masking with all permission bits makes this an exact match: a bit for group or others would
    // fail it too.
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    PracticeLog log(file_);
    const auto all = log.sessions();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].item, "Am, \"sad\"");
    EXPECT_EQ(all[0].bpm, 96);
    EXPECT_EQ(all[0].tempos, "96");
    EXPECT_EQ(all[0].score, 0.75);
    EXPECT_EQ(all[1].score, std::nullopt);
    const auto totals = log.dayTotals("2026-02-01", "2026-03-31");
    // One day remains, with 125 + 60 = 185 seconds; the day of the removed session is gone
    // altogether instead of showing a zero.
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].seconds, 185);
    // The item with the most seconds leads: 125 against the 60 that "G" has left after the
    // removal.
    EXPECT_EQ(log.topItems(5).front().item, "Am, \"sad\"");
    // WAL mode is stored in the database file, so an independent connection can see it.
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_TRUE(log.clear());
    EXPECT_EQ(log.count(), 0);
}

// Scores per day: the mean of the sessions that have one, of the tools asked for only.
TEST_F(PracticeLogTest, ScoreHistoryAveragesScoredSessionsOfTheTools) {
    PracticeLog log(file_);
    const auto scored = [](std::string day, std::string tool, std::optional<double> score) {
        Session s = session(std::move(day), 60);
        s.tool = std::move(tool);
        s.score = score;
        return s;
    };
    // The 2nd is recorded before the 1st, so the ascending days below come from the query, not
    // from the order of insertion.
    for (const Session& s :
         {scored("2026-03-02", "chordProgressions", 0.5), scored("2026-03-02", "strummingPatterns", 1.0),
          scored("2026-03-02", "chordProgressions", std::nullopt),
          scored("2026-03-01", "chordProgressions", 0.25), scored("2026-03-01", "chordLibrary", 0.9),
          scored("2026-03-03", "tuner", std::nullopt)}) {
        ASSERT_TRUE(log.record(s));
    }
    const auto playAlong = log.scoreHistory({"chordProgressions", "strummingPatterns"});
    ASSERT_EQ(playAlong.size(), 2u);
    EXPECT_EQ(playAlong[0].day, "2026-03-01");
    EXPECT_DOUBLE_EQ(playAlong[0].score, 0.25);
    EXPECT_EQ(playAlong[1].day, "2026-03-02");
    // (0.5 + 1.0) / 2 = 0.75. The session without a score is left out of the mean; counted as zero
    // it would pull it down to 0.5.
    EXPECT_DOUBLE_EQ(playAlong[1].score, 0.75);
    EXPECT_EQ(log.scoreHistory({"chordLibrary"}).size(), 1u);
    // A tool whose sessions have no score gives no days at all, and an empty list of tools means
    // none, not all of them.
    EXPECT_TRUE(log.scoreHistory({"tuner"}).empty());
    EXPECT_TRUE(log.scoreHistory({}).empty());
}

// Each earlier schema, as that version of the app left it, with a session in it.
TEST_F(PracticeLogTest, MigratesFromEveryEarlierVersion) {
    // The index in this list is the schema version, and each script sets user_version to match.
    // The scripts stay as those versions wrote them; changing one would test a migration that no
    // real file needs.
    const std::vector<std::string> earlier = {
        "",  // version 0: an empty file
        "CREATE TABLE sessions (id INTEGER PRIMARY KEY, tool TEXT NOT NULL, item TEXT NOT NULL,"
        " start TEXT NOT NULL, day TEXT NOT NULL, seconds INTEGER NOT NULL, bpm INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX sessions_day ON sessions(day);"
        "INSERT INTO sessions (tool, item, start, day, seconds, bpm)"
        " VALUES ('strummingPatterns', 'Island', '2025-12-31T23:50:00', '2025-12-31', 300, 88);"
        "PRAGMA user_version = 1;",
        // version 2: every tempo and the score
        "CREATE TABLE sessions (id INTEGER PRIMARY KEY, tool TEXT NOT NULL, item TEXT NOT NULL,"
        " start TEXT NOT NULL, day TEXT NOT NULL, seconds INTEGER NOT NULL, bpm INTEGER NOT NULL DEFAULT 0,"
        " tempos TEXT NOT NULL DEFAULT '', score REAL);"
        "CREATE INDEX sessions_day ON sessions(day); CREATE INDEX sessions_item ON sessions(tool, item);"
        "INSERT INTO sessions (tool, item, start, day, seconds, bpm, tempos)"
        " VALUES ('strummingPatterns', 'Island', '2025-12-31T23:50:00', '2025-12-31', 300, 88, '88');"
        "PRAGMA user_version = 2;",
        // version 3: the totals per item kept by triggers; a scored session
        "CREATE TABLE sessions (id INTEGER PRIMARY KEY, tool TEXT NOT NULL, item TEXT NOT NULL,"
        " start TEXT NOT NULL, day TEXT NOT NULL, seconds INTEGER NOT NULL, bpm INTEGER NOT NULL DEFAULT 0,"
        " tempos TEXT NOT NULL DEFAULT '', score REAL);"
        "CREATE INDEX sessions_day ON sessions(day); CREATE INDEX sessions_item ON sessions(tool, item);"
        "CREATE TABLE item_totals (tool TEXT NOT NULL, item TEXT NOT NULL, seconds INTEGER NOT NULL,"
        " sessions INTEGER NOT NULL, tempo_sessions INTEGER NOT NULL, last_start TEXT NOT NULL,"
        " PRIMARY KEY (tool, item));"
        "CREATE TRIGGER sessions_added AFTER INSERT ON sessions BEGIN"
        " INSERT INTO item_totals VALUES (NEW.tool, NEW.item, NEW.seconds, 1, NEW.bpm > 0, NEW.start)"
        " ON CONFLICT (tool, item) DO UPDATE SET seconds = seconds + NEW.seconds, sessions = sessions + 1,"
        " tempo_sessions = tempo_sessions + (NEW.bpm > 0), last_start = MAX(last_start, NEW.start); END;"
        "CREATE TRIGGER sessions_removed AFTER DELETE ON sessions BEGIN"
        " UPDATE item_totals SET seconds = seconds - OLD.seconds, sessions = sessions - 1,"
        " tempo_sessions = tempo_sessions - (OLD.bpm > 0), last_start = COALESCE((SELECT MAX(start)"
        " FROM sessions WHERE tool = OLD.tool AND item = OLD.item), '')"
        " WHERE tool = OLD.tool AND item = OLD.item;"
        " DELETE FROM item_totals WHERE tool = OLD.tool AND item = OLD.item AND sessions <= 0; END;"
        "INSERT INTO sessions (tool, item, start, day, seconds, bpm, tempos, score)"
        " VALUES ('strummingPatterns', 'Island', '2025-12-31T23:50:00', '2025-12-31', 300, 88, '88', 0.8);"
        "PRAGMA user_version = 3;",
    };
    // Fails as soon as the schema version rises without a fixture for the version before it, so no
    // migration step goes untested.
    ASSERT_EQ(static_cast<int>(earlier.size()), PracticeLog::schemaVersion())
        << "add the new version's fixture";
    for (std::size_t version = 0; version < earlier.size(); ++version) {
        SCOPED_TRACE(version);
        fs::remove(file_);
        if (version == 0) {
            // A file of zero bytes counts as an empty database for SQLite, and its user_version
            // reads 0.
            std::ofstream(file_).close();
        } else {
            rawSql(earlier[version]);
        }
        {
            // Opening the log is what migrates the file; the checks that follow read the result
            // through the normal methods.
            PracticeLog log(file_);
            ASSERT_TRUE(log.writable()) << log.message();
            const auto all = log.sessions();
            if (version >= 1) {
                ASSERT_EQ(all.size(), 1u);
                EXPECT_EQ(all[0].item, "Island");
                EXPECT_EQ(all[0].day, "2025-12-31");
                EXPECT_EQ(all[0].tempos, "88");
            }
            // Version 3 is the only fixture with a scored session, so only there must a score
            // survive.
            if (version == 3) {
                const auto scores = log.scoreHistory({"strummingPatterns"});
                ASSERT_EQ(scores.size(), 1u);
                EXPECT_DOUBLE_EQ(scores[0].score, 0.8);
            }
            // Same item name but another tool, chordProgressions instead of strummingPatterns.
            // Totals are kept per tool and item, so the 20 seconds form an entry of their own and
            // the earlier 300 stay on top.
            EXPECT_TRUE(log.record(session("2026-01-01", 20, "Island", 96)));
            // The totals per item hold the earlier sessions too.
            const auto top = log.topItems(5);
            ASSERT_FALSE(top.empty());
            EXPECT_EQ(top[0].seconds, version >= 1 ? 300 : 20);
        }
        {
            // Opens the file a second time, now already migrated. Adding and removing a session,
            // then clearing, shows that the totals per item follow each kind of change in a
            // migrated file as well.
            PracticeLog log(file_);
            const auto id = log.record(session("2026-01-02", 40, "Island", 100));
            ASSERT_TRUE(id);
            EXPECT_TRUE(log.remove(*id));
            const auto tempo = log.tempoItems({});
            // The progressions' Island, and strumming's from the earlier version.
            ASSERT_EQ(tempo.size(), version >= 1 ? 2u : 1u);
            // Clearing must empty the totals along with the sessions, and the next session must
            // start them again from nothing.
            EXPECT_TRUE(log.clear());
            EXPECT_TRUE(log.topItems(5).empty());
            EXPECT_TRUE(log.record(session("2026-01-03", 40)));
            EXPECT_EQ(log.topItems(5).size(), 1u);
        }
        // Read after both logs have closed, straight from the file.
        EXPECT_EQ(rawVersion(), PracticeLog::schemaVersion());
    }
}

TEST_F(PracticeLogTest, CorruptFileIsSetAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::function<void(PracticeLogTest&)> make;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](PracticeLogTest& t) { std::ofstream(t.file_) << "these are not the pages of a database"; }},
        {"damaged pages",
         [](PracticeLogTest& t) {
             {
                 PracticeLog log(t.file_);
                 // 200 sessions with items of 200 characters make at least 40 000 bytes, so the
                 // 8192 bytes overwritten below lie well inside the file. The block closes the log
                 // first, so that the sessions are in the main file and not in a WAL beside it.
                 for (int i = 0; i < 200; ++i)
                     ASSERT_TRUE(log.record(session("2026-01-01", i + 10, std::string(200, 'x'))));
             }
             // The header stays, the pages after the first become noise.
             std::fstream f(t.file_, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             // A fixed pattern instead of random bytes, so each run damages the file in the same
             // way.
             for (int i = 0; i < 8192; ++i) f.put(static_cast<char>(i * 37));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, without the file that the case before it had set
        // aside.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(*this);
        // Taken before the log opens the file, so the comparison shows that the damaged data was
        // moved aside byte for byte.
        const std::string before = contents(file_);
        PracticeLog log(file_);
        ASSERT_TRUE(log.writable()) << log.message();
        ASSERT_TRUE(log.setAside());
        EXPECT_EQ(contents(*log.setAside()), before);
        // The message must name the file that was set aside, so the user can find it.
        EXPECT_NE(log.message().find(log.setAside()->filename().string()), std::string::npos)
            << log.message();
        EXPECT_EQ(log.count(), 0);
        EXPECT_TRUE(log.record(session("2026-01-02", 40)));
    }
}

TEST_F(PracticeLogTest, NewerSchemaIsShownReadOnlyAndNeverDowngraded) {
    {
        PracticeLog log(file_);
        ASSERT_TRUE(log.record(session("2026-02-02", 90)));
    }
    // An extra column and a version above the current one stand in for a file from a later
    // release. The block before has closed the log, so the change meets no open writer.
    rawSql("ALTER TABLE sessions ADD COLUMN mood TEXT; PRAGMA user_version = 9;");
    {
        PracticeLog log(file_);
        EXPECT_EQ(log.state(), State::ReadOnly);
        EXPECT_NE(log.message().find("newer"), std::string::npos) << log.message();
        // The unknown column must not get in the way of reading the known ones.
        EXPECT_EQ(log.sessions().size(), 1u);
        EXPECT_FALSE(log.record(session("2026-02-03", 90)));
        EXPECT_FALSE(log.clear());
    }
    // Still 9: opening, and the refused writes, did not put the older version number back.
    EXPECT_EQ(rawVersion(), 9);
}

TEST_F(PracticeLogTest, SecondInstanceReadsButRecordsNothing) {
    PracticeLog first(file_);
    ASSERT_TRUE(first.record(session("2026-02-02", 90)));
    {
        // Opened while the first still holds the file. It may read, but the first stays the single
        // writer.
        PracticeLog second(file_);
        EXPECT_EQ(second.state(), State::ReadOnly);
        EXPECT_NE(second.message().find("open elsewhere"), std::string::npos) << second.message();
        EXPECT_EQ(second.sessions().size(), 1u);
        EXPECT_FALSE(second.record(session("2026-02-03", 90)));
    }
    // The second has come and gone, and the first still writes; the count of 2 shows that the
    // refused session of the 3rd left no trace.
    EXPECT_TRUE(first.record(session("2026-02-04", 90)));
    EXPECT_EQ(first.count(), 2);
}

TEST_F(PracticeLogTest, FullDiskStopsRecordingAndKeepsWhatWasWritten) {
    int recorded = 0;
    {
        // A cap of 8 pages stands in for the full disk, since SQLite reports a reached page limit
        // with the same error.
        PracticeLog log(file_, {.maxPageCount = 8});
        ASSERT_TRUE(log.writable()) << log.message();
        while (recorded < 10000 && log.record(session("2026-01-01", 30, std::string(500, 'n')))) ++recorded;
        // The loop's bound ends it even if the cap has no effect; this check then reports that
        // instead of letting the test pass.
        ASSERT_LT(recorded, 10000);
        EXPECT_EQ(log.state(), State::ReadOnly);
        EXPECT_NE(log.message().find("disk is full"), std::string::npos) << log.message();
        // After the first failure the log stays read-only, so even this much shorter session is
        // refused.
        EXPECT_FALSE(log.record(session("2026-01-01", 30)));
        // The session that did not fit must be gone entirely; what is left matches the number of
        // successful calls.
        EXPECT_EQ(log.sessions().size(), static_cast<std::size_t>(recorded));
    }
    // Reopened without the cap, the same file is writable again, so the read-only state belonged
    // to that opening and not to the file.
    PracticeLog log(file_);
    EXPECT_TRUE(log.writable());
    EXPECT_EQ(log.count(), recorded);
}

TEST_F(PracticeLogTest, ReadOnlyFileIsShownButNotWritten) {
    // Root is not bound by permission bits, so the file would open for writing and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    {
        PracticeLog log(file_);
        ASSERT_TRUE(log.record(session("2026-02-02", 90)));
    }
    // Set after the log has closed, and it takes away the owner's write bit, so the next opening
    // can only read.
    fs::permissions(file_, fs::perms::owner_read);
    PracticeLog log(file_);
    EXPECT_EQ(log.state(), State::ReadOnly);
    EXPECT_NE(log.message().find("read-only"), std::string::npos) << log.message();
    EXPECT_EQ(log.sessions().size(), 1u);
    EXPECT_FALSE(log.record(session("2026-02-03", 90)));
}

// A process killed in the middle of a write loses that write alone.
// In both journals. The uncommitted pages spill into the file (a one-page cache), so the rollback
// journal left behind must undo them on the next opening.
TEST_F(PracticeLogTest, KillDuringWriteLosesOnlyThatSession) {
    for (const auto journal : {practice_log::Journal::Wal, practice_log::Journal::Rollback}) {
        SCOPED_TRACE(journal == practice_log::Journal::Wal ? "wal" : "rollback");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A real second process is needed: it can vanish without running destructors, as after a
        // kill, while the test lives on to open the file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PracticeLog log(file_, {.journal = journal});
            // The child reports through its exit status instead of an ASSERT, which would return
            // into the child's copy of the test runner and go on with the tests there.
            if (!log.record(session("2026-02-02", 90, "kept"))) ::_exit(1);
            // A plain connection beside the log, so the transaction can be left open; the log's
            // own record() commits before it returns.
            sqlite3* db = nullptr;
            sqlite3_open(file_.c_str(), &db);
            sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (int i = 0; i < 500; ++i) {
                sqlite3_exec(db,
                             "INSERT INTO sessions (tool, item, start, day, seconds) VALUES "
                             "('tuner', 'lost', '2026-02-02T19:00:00', '2026-02-02', 60)",
                             nullptr, nullptr, nullptr);
            }
            ::_exit(0);  // no commit, no close
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Status 1 would mean that the first session was never stored, and the checks below would
        // then say nothing about the kill.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (journal == practice_log::Journal::Rollback) {
            // The journal still being there shows that the transaction really was cut off. With it
            // gone, the next opening would have nothing to undo.
            EXPECT_TRUE(fs::exists(file_.string() + "-journal"));
        }
        PracticeLog log(file_, {.journal = journal});
        ASSERT_TRUE(log.writable()) << log.message();
        const auto all = log.sessions();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].item, "kept");
        // The per-item totals must be undone along with the sessions, or the "lost" item would
        // appear here as a second entry.
        EXPECT_EQ(log.topItems(5).size(), 1u);
    }
}

// The browser's log: a rollback journal (a file a WAL build left comes back to one, its sessions
// kept), and the hook that stores the page's files runs once after each committed change only.
TEST_F(PracticeLogTest, RollbackJournalAndTheHookAfterEachWrite) {
    {
        // Leaves behind a file in WAL mode, which the opening below has to bring back to a
        // rollback journal.
        PracticeLog wal(file_, {.journal = practice_log::Journal::Wal});
        ASSERT_TRUE(wal.record(session("2026-03-01", 60, "from wal")));
    }
    int writes = 0;
    const auto counting = [&] { ++writes; };
    PracticeLog log(file_, {.journal = practice_log::Journal::Rollback, .afterWrite = counting});
    ASSERT_TRUE(log.writable()) << log.message();
    EXPECT_EQ(writes, 0);  // up to date: nothing written on opening
    EXPECT_FALSE(fs::exists(file_.string() + "-wal"));
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // "delete" is SQLite's name for its default rollback journal, which is deleted when a
        // transaction ends.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "delete");
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    const auto id = log.record(session("2026-03-02", 60, "new"));
    ASSERT_TRUE(id);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(log.remove(*id + 100));  // no such session: nothing changed
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(log.remove(*id));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(log.sessions().size(), 1u);
    EXPECT_TRUE(log.clear());
    EXPECT_EQ(writes, 3);

    // A second instance records nothing, so it never stores; a new file's migration does.
    int otherWrites = 0;
    // The first log is still open here, so this one is read-only.
    PracticeLog other(file_,
                      {.journal = practice_log::Journal::Rollback, .afterWrite = [&] { ++otherWrites; }});
    EXPECT_FALSE(other.record(session("2026-03-03", 60)));
    EXPECT_EQ(otherWrites, 0);
    int freshWrites = 0;
    // Creating the schema in a new file calls the hook once, however many migration steps that
    // takes.
    PracticeLog fresh(dir_ / "fresh.sqlite", {.afterWrite = [&] { ++freshWrites; }});
    EXPECT_EQ(freshWrites, 1);
}

TEST(PracticeDays, StreaksAcrossMonthAndYearEnds) {
    using practice_log::streaks;
    struct Case {
        std::vector<std::string> days;
        std::string today;
        int current, longest;
    };
    // The current streak may end today or yesterday, so a day not yet practised does not break it.
    // In the sixth case the last day, the 5th, lies two days before the 7th, so the current streak
    // is 0, and the doubled 2nd counts once, which makes the longest 2.
    const std::vector<Case> cases = {
        {{}, "2026-03-01", 0, 0},
        {{"2026-01-30", "2026-01-31", "2026-02-01"}, "2026-02-01", 3, 3},
        {{"2024-02-28", "2024-02-29", "2024-03-01"}, "2024-03-01", 3, 3},  // leap day
        {{"2023-02-28", "2023-03-01"}, "2023-03-01", 2, 2},                // no 29th
        {{"2025-12-30", "2025-12-31", "2026-01-01"}, "2026-01-02", 3, 3},  // today not yet practised
        {{"2026-01-01", "2026-01-02", "2026-01-02", "2026-01-05"}, "2026-01-07", 0, 2},
        {{"2026-04-30", "2026-05-01", "2026-06-01"}, "2026-06-01", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        const auto s = streaks(c.days, c.today);
        EXPECT_EQ(s.current, c.current);
        EXPECT_EQ(s.longest, c.longest);
    }
}

// Practice every evening at 23:30 local time across a daylight-saving change gives one local day per
// evening, in a row, whatever the zone.
TEST(PracticeDays, LocalDaysAcrossDaylightSavingChanges) {
    const char* old = std::getenv("TZ");
    // Copied right away, because setenv may invalidate the pointer that getenv returned.
    // Afterwards old serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    struct Case {
        const char* zone;
        int year, month, firstDay;
    };
    // Each run of ten evenings spans the change of its zone: 29 March in Berlin, 1 November in New
    // York, 5 April in Sydney. UTC has none and serves as the control.
    for (const Case& c : {Case{"Europe/Berlin", 2026, 3, 25}, Case{"America/New_York", 2026, 10, 29},
                          Case{"Australia/Sydney", 2026, 4, 1}, Case{"UTC", 2026, 3, 25}}) {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        std::vector<std::string> days;
        for (int i = 0; i < 10; ++i) {
            std::tm tm{};
            tm.tm_year = c.year - 1900;
            tm.tm_mon = c.month - 1;
            // Days past the end of the month are fine, since mktime normalises them: 32 March
            // becomes 1 April.
            tm.tm_mday = c.firstDay + i;
            tm.tm_hour = 23;
            tm.tm_min = 30;
            // -1 lets mktime work out whether daylight saving applies; a fixed value would shift
            // the evenings on one side of the change by an hour.
            tm.tm_isdst = -1;
            const std::time_t t = std::mktime(&tm);
            days.push_back(practice_log::localDay(t));
            // Skips the 11 characters of the date and the T, leaving the time of day.
            EXPECT_EQ(practice_log::localStart(t).substr(11), "23:30:00");
        }
        for (int i = 1; i < 10; ++i) {
            // Counting in steps of 24 hours would fail here: in Berlin, 23:30 on 28 March plus 24
            // hours is 00:30 on the 30th, and the 29th would be missing.
            EXPECT_EQ(*practice_log::dayNumber(days[i]), *practice_log::dayNumber(days[i - 1]) + 1)
                << days[i];
        }
        const auto s = practice_log::streaks(days, days.back());
        EXPECT_EQ(s.current, 10);
        EXPECT_EQ(s.longest, 10);
    }
    // The zone is global to the process, so it is put back for the tests that follow; a variable
    // that was not set before is removed, not left empty.
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(PracticeExport, CsvQuotesAndJsonFields) {
    // Has neither tempo nor score, so its CSV line ends in two empty fields instead of zeros.
    Session plain;
    plain.day = "2026-01-05";
    plain.start = "2026-01-05T08:00:00";
    plain.tool = "tuner";
    plain.item = "GCEA";
    plain.seconds = 42;
    Session odd = plain;
    odd.tool = "chordProgressions";
    odd.item = "I, V, \"vi\", IV";
    odd.bpm = 90;
    odd.score = 0.5;
    EXPECT_EQ(practice_log::toCsv({plain, odd}),
              "day,start,tool,item,active seconds,tempo,score\n"
              "2026-01-05,2026-01-05T08:00:00,tuner,GCEA,42,,\n"
              "2026-01-05,2026-01-05T08:00:00,chordProgressions,\"I, V, \"\"vi\"\", IV\",42,90,0.5\n");
    // The whole text is compared, so key order, indentation and the final newline are part of the
    // format; changing any of them fails here.
    EXPECT_EQ(
        practice_log::toJson({odd}),
        "[\n  {\n    \"bpm\": 90,\n    \"day\": \"2026-01-05\",\n    \"item\": \"I, V, \\\"vi\\\", IV\",\n"
        "    \"score\": 0.5,\n    \"seconds\": 42,\n    \"start\": \"2026-01-05T08:00:00\",\n"
        "    \"tool\": \"chordProgressions\"\n  }\n]\n");
    // No sessions still give a valid JSON document, an empty list.
    EXPECT_EQ(practice_log::toJson({}), "[]\n");
}

}  // namespace
