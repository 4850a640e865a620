// strumora-cli log: the sessions of a data root's practice log as text, CSV and JSON.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/Cli.h"
#include "practicelog/PracticeLog.h"

namespace fs = std::filesystem;

namespace {

// Runs the log command inside the test process and compares its exit status, standard output and
// error output as strings. Each test has its own data root under the temporary folder; seed()
// writes two sessions to the log in its documents folder and closes it, and cli() then reads it as
// a separate opening. Tests that do not seed see a root without a log.
struct CliRun {
    int status;
    std::string out, err;
};

// A function may share its name with the namespace, since a name in front of :: is looked up among
// namespaces and types only.
CliRun cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

class CliLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; clearing the folder
        // first removes what a broken-off run left under the same id.
        root_ = fs::temp_directory_path() / ("strumora-cli-log-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // The log closes when this returns, before the command opens the file. A failed ASSERT here
    // leaves only seed(), not the calling test.
    void seed() {
        practice_log::PracticeLog log(practice_log::logFileIn(root_ / "documents"));
        ASSERT_TRUE(log.writable()) << log.message();
        practice_log::Session a{.tool = "tuner",
                                .item = "standard",
                                .start = "2026-01-04T07:30:00",
                                .day = "2026-01-04",
                                .seconds = 65};
        // Commas and quotes in the item make the CSV output quote the field and double the quotes
        // inside. Of the two tempos, the outputs show bpm, 96.
        practice_log::Session b{.tool = "chordProgressions",
                                .item = "I, V, \"vi\", IV",
                                .start = "2026-01-05T21:10:00",
                                .day = "2026-01-05",
                                .seconds = 300,
                                .bpm = 96,
                                .tempos = "80 96"};
        ASSERT_TRUE(log.record(a));
        ASSERT_TRUE(log.record(b));
    }
    fs::path root_;
};

TEST_F(CliLog, PrintsTheSessionsInEachFormat) {
    seed();
    const std::string d = root_.string();
    const CliRun text = cli({"log", "--data-dir", d});
    EXPECT_EQ(text.status, 0) << text.err;
    // 65 seconds print as 1:05, and a session without a tempo ends there. The sum, 365 seconds,
    // prints as 6 min.
    EXPECT_EQ(text.out,
              "2026-01-04  07:30  tuner  standard  1:05\n"
              "2026-01-05  21:10  chordProgressions  I, V, \"vi\", IV  5:00  96 bpm\n"
              "2 sessions, 6 min\n");
    // The day given to --since is itself included, so the session of the 5th stays and the one of
    // the 4th drops out.
    const CliRun csv = cli({"log", "--csv", "--data-dir", d, "--since", "2026-01-05"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "day,start,tool,item,active seconds,tempo,score\n"
              "2026-01-05,2026-01-05T21:10:00,chordProgressions,\"I, V, \"\"vi\"\", IV\",300,96,\n");
    const CliRun json = cli({"log", "--data-dir", d, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto list = nlohmann::json::parse(json.out);
    ASSERT_EQ(list.size(), 2u);
    // Comparing parsed values leaves key order and spacing out of it. A tempo of 0 and a missing
    // score both come out as null.
    EXPECT_EQ(list[0],
              nlohmann::json::parse(R"({"day":"2026-01-04","start":"2026-01-04T07:30:00","tool":"tuner",
        "item":"standard","seconds":65,"bpm":null,"score":null})"));
    EXPECT_EQ(list[1]["bpm"], 96);
}

TEST_F(CliLog, EmptyOrMissingLogAndBadArguments) {
    const std::string d = root_.string();
    EXPECT_EQ(cli({"log", "--data-dir", d}).out, "No practice yet.\n");
    EXPECT_EQ(cli({"log", "--data-dir", d, "--json"}).out, "[]\n");
    EXPECT_FALSE(fs::exists(practice_log::logFileIn(root_ / "documents")))
        << "reading must not create the log";
    // In turn: a month that does not exist, a day that 2026 does not have, an option without its
    // value, two formats at once, and a stray word. Each must fail with nothing on standard
    // output, so that a reader of that stream gets no half result.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"log", "--since", "2026-13-01"},
                                               {"log", "--since", "2026-02-30"},
                                               {"log", "--since"},
                                               {"log", "--csv", "--json"},
                                               {"log", "extra"}}) {
        const CliRun r = cli(bad);
        EXPECT_EQ(r.status, cli::EXIT_BAD_INPUT) << bad.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("strumora-cli: "), std::string::npos);
    }
}

}  // namespace
