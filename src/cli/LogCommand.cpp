/*
 * Prints practice sessions from the log file as text, CSV or JSON. Arguments are read in one pass,
 * and the first bad one ends the command with a message in error; then the file is located, opened
 * read-only and queried from the given day on. The three formats share that one query and differ
 * only in the last step.
 */
#include "cli/LogCommand.h"

#include <cstdio>
#include <sstream>

#include "practicelog/PracticeLog.h"

namespace cli {

std::optional<std::string> logCommand(std::span<const std::string> args, std::string& error) {
    std::optional<std::filesystem::path> dataDir;
    std::string since;
    enum class Format { Text, Csv, Json } format = Format::Text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--csv" || a == "--json") {
            const Format f = a == "--csv" ? Format::Csv : Format::Json;
            // Repeating the same format is allowed; only a mix of the two is refused.
            if (format != Format::Text && format != f) {
                error = "--csv and --json cannot be given together";
                return std::nullopt;
            }
            format = f;
        } else if (a == "--data-dir" || a == "--since") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value (" + (a == "--since" ? "a day, YYYY-MM-DD" : "a folder") + ")";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            // A day must survive the trip to a number and back unchanged, which refuses text that
            // parses but is not in the standard form.
            if (a == "--data-dir") {
                dataDir = value;
            } else if (!practice_log::dayNumber(value) ||
                       practice_log::dayFromNumber(*practice_log::dayNumber(value)) != value) {
                error = "--since takes a day as YYYY-MM-DD, not '" + value + "'";
                return std::nullopt;
            } else {
                since = value;
            }
        } else {
            error = "unexpected argument '" + a +
                    "'; usage: strumora-cli log [--data-dir D] [--csv|--json] [--since YYYY-MM-DD]";
            return std::nullopt;
        }
    }
    const auto file = practice_log::logFileIn(practice_log::defaultDocumentsFolder(dataDir));
    std::vector<practice_log::Session> sessions;
    // No file yet counts as an empty log, not an error.
    if (std::filesystem::exists(file)) {
        practice_log::PracticeLog log(file, {.readOnly = true});
        if (log.state() == practice_log::State::Unavailable) {
            error = log.message();
            return std::nullopt;
        }
        sessions = log.sessions(since);
    }
    // CSV and JSON go out before the empty check, so they keep their format even with no sessions.
    if (format == Format::Csv) return practice_log::toCsv(sessions);
    if (format == Format::Json) return practice_log::toJson(sessions);
    if (sessions.empty()) return std::string("No practice yet.\n");
    std::ostringstream text;
    int total = 0;
    for (const auto& s : sessions) {
        char line[64];
        // 125 seconds print as 2:05.
        std::snprintf(line, sizeof line, "%d:%02d", s.seconds / 60, s.seconds % 60);
        // The time is taken from characters 11 to 15 of start, after a ten-character day and a
        // separator; substr throws if start is shorter than 11.
        text << s.day << "  " << s.start.substr(11, 5) << "  " << s.tool << "  " << s.item << "  " << line;
        if (s.bpm > 0) text << "  " << s.bpm << " bpm";
        text << "\n";
        total += s.seconds;
    }
    // Seconds are summed before the division: two sessions of 50 s make 100 s, shown as 1 min.
    text << sessions.size() << (sessions.size() == 1 ? " session, " : " sessions, ") << total / 60
         << " min\n";
    return text.str();
}

}  // namespace cli
